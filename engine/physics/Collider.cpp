// Colliders register with their scene's world while enabled; the world decides at the next step
// whether each is part of a body or static.
#include "engine/physics/Collider.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine
{

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;

// Connects colliders to the physics world of their scene and works out their shape in world space
// from the live transforms rather than from Bullet. Enabling adds a collider to the world,
// disabling removes it, and destruction also wipes it from events still waiting for delivery.
// These calls do nothing when the scene has no PhysicsWorld. Bounds are computed afresh on each
// call, so they follow a moved object even before the next step.
Transform* Collision::transform() const
{
    if (rigidbody)
        return &rigidbody->transform();
    return gameObject ? &gameObject->transform() : nullptr;
}

bool Bounds::Contains(Vec3 p) const
{
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Rigidbody* Collider::attachedRigidbody() const
{
    // The walk starts at the collider's own object, so the nearest active body wins. A disabled
    // Rigidbody is passed over and one further up can take the collider.
    for (const Transform* t = &transform(); t; t = t->Parent())
    {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
            return rb;
    }
    return nullptr;
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->AddCollider(*this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
    {
        // RemoveCollider comes first because it queues exit events that still name this collider;
        // ForgetCollider then nulls those names. The other way round, the queue would keep a
        // pointer to a deleted object.
        world->RemoveCollider(*this);
        world->ForgetCollider(*this);
    }
}

namespace
{

/// Corners of a local box, transformed, folded into world bounds.
Bounds BoxBounds(const Transform& t, Vec3 localCenter, Vec3 localHalf)
{
    const Mat4 m = t.LocalToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 (binary 101) gives the corner +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i)
    {
        const Vec3 corner =
            localCenter + Vec3(i & 1 ? localHalf.x : -localHalf.x, i & 2 ? localHalf.y : -localHalf.y,
                               i & 4 ? localHalf.z : -localHalf.z);
        const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace

Bounds Collider::bounds() const
{
    const Transform& t = transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(this))
        return BoxBounds(t, center, glm::abs(box->size) * 0.5f);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(this))
    {
        const Vec3 s = glm::abs(t.LossyScale());
        const float r = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
        return {t.TransformPoint(center), Vec3(r)};
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(this))
    {
        Vec3 half(std::abs(capsule->radius));
        // The height includes the caps, so radius 0.5 and height 2 along y give half extents (0.5,
        // 1, 0.5). A height below the diameter leaves the extents of a sphere.
        half[std::clamp(capsule->direction, 0, 2)] = std::max(std::abs(capsule->height) * 0.5f, half.x);
        return BoxBounds(t, center, half);
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(this); mesh && !mesh->vertices.empty())
    {
        const Mat4 m = t.LocalToWorldMatrix();
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& v : mesh->vertices)
        {
            const Vec3 w = Vec3(m * Vec4(v, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    return {t.TransformPoint(center), Vec3(0.0f)};
}

} // namespace engine
