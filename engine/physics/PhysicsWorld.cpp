// The Bullet world behind a scene. The scene's objects are the truth: before each step the world
// picks up what the game changed (new components, settings, kinematic and moved static poses); after
// it, dynamic bodies write their poses back and the step's contacts are compared with the last
// step's to make enter, stay and exit events, which DispatchContacts delivers.
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/PooledAllocator.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail
{

namespace
{

// The game's materials combine by averaging, as designers tune them, not by Bullet's product.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    // Values of 0.2 and 0.8 give 0.5, where a product would give 0.16.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// A body's colliders keep their own friction and bounciness: Bullet knows one material per body,
// so each new contact point on a body takes the values of the collider it touches with.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1)
{
    const ShapeRecord* a = PhysicsWorld::ShapeAt(w0->getCollisionObject(), index0);
    const ShapeRecord* b = PhysicsWorld::ShapeAt(w1->getCollisionObject(), index1);
    if (!a || !b)
        return false;
    // Overwrites the averages Bullet has just taken from the two whole objects. Bullet calls this
    // hook only when one side carries CF_CUSTOM_MATERIAL_CALLBACK, which RebuildBody sets on
    // bodies with more than one solid shape.
    cp.m_combinedFriction = (a->collider->friction + b->collider->friction) * 0.5f;
    cp.m_combinedRestitution = (a->collider->bounciness + b->collider->bounciness) * 0.5f;
    return true;
}

// Decides in the broadphase which pairs the narrowphase looks at: the layer matrix, never a body
// against itself, triggers only where a rigid body takes part, solids only where one side moves.
class PairFilter final : public btOverlapFilterCallback
{
public:
    explicit PairFilter(const PhysicsWorld& world) : m_world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a.solidBody || !b.solidBody)
            return false;
        // A body's triggers are separate Bullet objects that overlap its own solid shapes, so
        // without this test a body would keep triggering itself.
        if (a.body && a.body == b.body)
            return false;
        if (!m_world.LayersCollide(a.layer, b.layer))
            return false;
        // A kinematic body is enough here, so a moving platform that enters a static trigger is
        // reported although neither side is dynamic.
        if (a.trigger || b.trigger)
            return a.body || b.body;
        // appliedKinematic is what Bullet was last told. The component's own flag may have been
        // changed since and takes effect only at the next rebuild.
        const bool aMoves = a.body && !a.body->appliedKinematic;
        const bool bMoves = b.body && !b.body->appliedKinematic;
        return aMoves || bMoves;
    }

private:
    const PhysicsWorld& m_world;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(&scene)
{
    InstallPooledAllocator();
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &ContactAdded;
    // Bullet's default pools hold 4096 manifolds and collision algorithms, several megabytes zeroed
    // for every scene, menus included: most of a headless start. A course meets a few hundred pairs
    // at most; beyond the pools Bullet takes blocks from its allocator, which pools them too.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = 256;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    m_config = std::make_unique<btDefaultCollisionConfiguration>(construction);
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get());
    m_world->setGravity(ToBt(m_gravity));
    // Sleeping and static objects keep their boxes: the broadphase only hears of what moves.
    m_world->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<PairFilter>(*this);
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_layerMatrix.fill(~0u);
    m_current.reserve(256);
    m_previous.reserve(256);
    m_events.reserve(256);
    m_delivering.reserve(256);
    m_changed.reserve(64);
}

PhysicsWorld::~PhysicsWorld()
{
    // Components may outlive the world (a scene tears down its world before its objects' records
    // are gone); they must not reach back into it.
    for (auto& s : m_shapes)
    {
        // Bullet holds only raw pointers, so the objects leave it while the records that own them
        // still exist.
        if (s->object)
            m_world->removeCollisionObject(s->object.get());
        s->collider->m_record = nullptr;
    }
    for (auto& b : m_bodies)
    {
        if (b->inWorld)
            m_world->removeRigidBody(b->body.get());
        b->rb->m_record = nullptr;
    }
    for (WheelCollider* w : m_wheels)
        w->m_inWorld = false;
}

PhysicsWorld* PhysicsWorld::Of(Scene& scene)
{
    // scene.Physics() may be null or another implementation of the interface. The cast gives null
    // for both, which is why callers test the result.
    return dynamic_cast<PhysicsWorld*>(scene.Physics());
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rb)
{
    // The record is the mark of membership, so a second call changes nothing.
    if (rb.m_record)
        return;
    auto record = std::make_unique<BodyRecord>();
    record->rb = &rb;
    rb.m_record = record.get();
    m_bodies.push_back(std::move(record));
    // Colliders below the new body that were static until now join it.
    for (auto& s : m_shapes)
    {
        // attachedRigidbody stops at the nearest active body, so a collider with a closer body of
        // its own is left alone, while one held by a body further up moves over. Unplaced shapes
        // are placed again by the next Resolve.
        if (s->placed && s->collider->attachedRigidbody() == &rb)
            Unplace(*s);
    }
    m_structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb)
{
    BodyRecord* b = rb.m_record;
    auto it = std::find_if(m_bodies.begin(), m_bodies.end(), [&](const auto& p) { return p.get() == b; });
    if (!b || it == m_bodies.end())
        return; // not ours (an object moved to another scene keeps its old world's record)
    if (b->inWorld)
    {
        // The speed is saved in the component, from which RebuildBody takes it if the body is
        // enabled again later.
        rb.m_velocity = FromBt(b->body->getLinearVelocity());
        rb.m_angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    // Its colliders stay and become static (or join a body further up) at the next step.
    std::vector<ShapeRecord*> owned = b->shapes;
    // The loop works on a copy of both lists because Unplace erases from the body's own lists as
    // it goes.
    owned.insert(owned.end(), b->triggers.begin(), b->triggers.end());
    for (ShapeRecord* s : owned)
        Unplace(*s);
    RemoveBodyFromWorld(*b);
    for (auto& e : m_events)
    {
        if (e.receiverBody == &rb)
            e.receiverBody = nullptr;
    }
    rb.m_record = nullptr;
    m_bodies.erase(it);
    m_structureDirty = true;
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.m_record)
        return;
    auto record = std::make_unique<ShapeRecord>();
    record->collider = &collider;
    collider.m_record = record.get();
    m_shapes.push_back(std::move(record));
    m_structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    ShapeRecord* s = collider.m_record;
    auto it = std::find_if(m_shapes.begin(), m_shapes.end(), [&](const auto& p) { return p.get() == s; });
    if (!s || it == m_shapes.end())
        return;
    // Unplace needs the whole record: it takes the object out of Bullet, leaves the body's list
    // and turns the pairs of the last step into exits. Only then may the record be erased.
    Unplace(*s);
    collider.m_record = nullptr;
    m_shapes.erase(it);
    m_structureDirty = true;
}

void PhysicsWorld::ForgetCollider(Collider& collider)
{
    // Queued events may still name this collider; it is about to be deleted.
    for (auto* list : {&m_events, &m_delivering})
    {
        // Both lists are searched because a callback may destroy a collider while DispatchContacts
        // is still walking m_delivering. The names are nulled in place, since erasing entries
        // would shift the ones not yet delivered.
        for (auto& e : *list)
        {
            if (e.receiver == &collider)
                e.receiver = nullptr;
            if (e.collision.collider == &collider)
            {
                // A solid contact is still delivered with its other side empty. A trigger event is
                // then dropped by CallOn, because the OnTrigger callbacks take the other collider
                // by reference.
                e.collision.collider = nullptr;
                e.collision.gameObject = nullptr;
                e.collision.rigidbody = nullptr;
            }
        }
    }
}

void PhysicsWorld::AddWheel(WheelCollider& wheel)
{
    if (wheel.m_inWorld)
        return;
    wheel.m_inWorld = true;
    m_wheels.push_back(&wheel);
    m_structureDirty = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel)
{
    auto it = std::find(m_wheels.begin(), m_wheels.end(), &wheel);
    if (!wheel.m_inWorld || it == m_wheels.end())
        return;
    wheel.m_inWorld = false;
    m_wheels.erase(it);
    for (auto& b : m_bodies)
    {
        auto onBody = std::find(b->wheels.begin(), b->wheels.end(), &wheel);
        if (onBody != b->wheels.end())
            b->wheels.erase(onBody);
    }
}

} // namespace engine::physics_detail
