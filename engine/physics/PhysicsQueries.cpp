// The world's queries and settings: the game's ray casts, the layer matrix and gravity. The wheels'
// ray is the wheel's own (WheelCollider.cpp).
#include "engine/physics/PhysicsWorldShared.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail
{

// ---------------------------------------------------------------------------------------------
// Queries and settings

namespace
{

// Bullet asks needsCollision about a candidate before testing its shape and reports hits through
// addSingleResult. The base class keeps the nearest hit; this one also keeps the child shape that
// was hit, which ShapeAt needs to tell a body's colliders apart.
struct QueryRay final : btCollisionWorld::ClosestRayResultCallback
{
    QueryRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    uint32_t layerMask = ~0u;
    bool hitTriggers = false;
    const BodyRecord* skipBody = nullptr;
    const PhysicsWorld* world = nullptr;
    int layer = -1; ///< when set, the layer matrix decides instead of the mask
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!s.solidBody || (s.trigger && !hitTriggers))
            return false;
        // The null check matters: a collider without a body has a null s.body too, so a ray with
        // no skipBody would otherwise miss all static colliders.
        if (skipBody && s.body == skipBody)
            return false;
        if (layer >= 0)
            return world->LayersCollide(layer, s.layer);
        // With a mask of binary 101, layer 2 shifts down to 1 and is hit, while layer 1 gives 0
        // and is passed over. The & 31 keeps the shift inside the 32-bit mask.
        return (layerMask >> (s.layer & 31)) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // This must come before the base call, which lowers m_closestHitFraction to this hit. A
        // hit without local shape info has no child, hence -1.
        if (r.m_hitFraction <= m_closestHitFraction)
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers)
{
    // NaN fails every comparison, so maxDistance < 0 alone would let it through. Infinity is
    // accepted and capped below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    const float length = glm::length(direction);
    if (length <= 0.0f)
        return false;
    // Colliders added since the last step are found; poses are those of the last step.
    SyncStructure();
    const Vec3 dir = direction / length;
    // An infinite reach would give Bullet an end point that is not finite.
    const float reach = std::min(maxDistance, 1.0e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    QueryRay ray(from, to);
    ray.layerMask = layerMask;
    ray.hitTriggers = hitTriggers;
    m_world->rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    ShapeRecord* s = ShapeAt(ray.m_collisionObject, ray.childIndex);
    if (!s)
        return false;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(ray.m_hitNormalWorld));
    // The fraction is of the capped reach, not of maxDistance: 0.25 of a reach of 200 is 50.
    hit.distance = ray.m_closestHitFraction * reach;
    hit.collider = s->collider;
    return true;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (a < 0 || a > 31 || b < 0 || b > 31)
    {
        Log::Warning(kTag, "layer out of range 0..31 in IgnoreLayerCollision");
        return;
    }
    // The matrix is kept symmetric, so a lookup gives the same answer in either order. For layers
    // 3 and 5, row 3 changes bit 5 and row 5 changes bit 3.
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide)
    {
        m_layerMatrix[a] |= bitB;
        m_layerMatrix[b] |= bitA;
    }
    else
    {
        m_layerMatrix[a] &= ~bitB;
        m_layerMatrix[b] &= ~bitA;
    }
    // Existing pairs are filtered again once their objects re-enter the broadphase.
    for (auto& s : m_shapes)
    {
        if (s->object)
            m_world->refreshBroadphaseProxy(s->object.get());
    }
    for (auto& body : m_bodies)
    {
        if (body->inWorld)
        {
            m_world->refreshBroadphaseProxy(body->body.get());
            // A sleeping body would not notice that the floor it rests on has stopped colliding
            // with it.
            body->body->activate(true);
        }
    }
}

void PhysicsWorld::SetGravity(Vec3 g)
{
    if (!Finite(g))
    {
        Log::Warning(kTag, "refused a gravity that is not finite");
        return;
    }
    m_gravity = g;
    m_world->setGravity(ToBt(g));
    for (auto& b : m_bodies)
    {
        if (b->inWorld)
            b->body->activate(true);
    }
}

} // namespace engine::physics_detail
