// The world's step: wheels, the Bullet step, sweeps for fast bodies, poses written back, and the
// step's contacts compared with the last step's to make enter, stay and exit events.
#include "engine/physics/PhysicsWorldShared.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail
{

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float dt)
{
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    m_lastDt = dt;
    Sync(dt);
    for (auto& b : m_bodies)
    {
        if (b->inWorld && !b->appliedKinematic && !b->wheels.empty())
            SimulateWheels(*this, *b, dt);
    }
    // The sweep needs the pose and velocity from before the Bullet step, and leaves its limits in
    // the body records for ClampSweptBodies.
    SweepFastBodies(dt);
    // Zero substeps makes Bullet take a single step of exactly dt, without splitting it or
    // interpolating poses.
    m_world->stepSimulation(dt, 0, dt);
    // Must run before WriteBack, or the scene would be given the pose beyond the surface.
    ClampSweptBodies();
    WriteBack(dt);
    // Fills m_current, which QueueEvents then compares with m_previous and turns into the next
    // step's baseline.
    GatherContacts();
    QueueEvents();
}

void PhysicsWorld::WriteBack(float dt)
{
    for (auto& bp : m_bodies)
    {
        BodyRecord& b = *bp;
        // A sleeping body has not moved, so its transform is left alone.
        if (!b.inWorld || !b.body->isActive())
            continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (!b.appliedKinematic)
        {
            // Damping as designers tune it: v *= 1 / (1 + drag dt) each step.
            btVector3 v = body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt));
            // This form slows but cannot reverse the motion, however large the drag. With drag 100
            // and dt 0.02 the factor is 1/3, where 1 - drag * dt would give -1.
            btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt));
            const float spin = w.length();
            // Scaling the whole vector limits the speed and keeps the axis: a spin of 14 with a
            // limit of 7 is halved. The second test prevents a division by zero.
            if (spin > rb.maxAngularVelocity && spin > 0.0f)
                w *= rb.maxAngularVelocity / spin;
            // A single sum is enough, since a NaN or infinity in one component carries through to
            // the total, and opposite infinities add up to NaN.
            if (!std::isfinite(v.x() + v.y() + v.z() + w.x() + w.y() + w.z()))
            {
                Log::Warning(kTag, "stopped a runaway body on \"" + rb.gameObject().name + "\"");
                v.setZero();
                w.setZero();
                // The record stores the object's pose but Bullet places a body by its centre of
                // mass, so the rotated offset is added here and taken off again on the way out.
                btTransform back(ToBt(b.lastRotation), ToBt(b.lastPosition + b.lastRotation * b.appliedCom));
                body.setWorldTransform(back);
            }
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            // Read after the check above, so a body that was just put back writes its restored
            // pose to the scene.
            const btTransform& pose = body.getWorldTransform();
            const Quat rot = glm::normalize(FromBt(pose.getRotation()));
            // With no rotation and a centre of mass at (0, -0.5, 0), a Bullet origin at height 1
            // puts the object at 1.5.
            const Vec3 pos = FromBt(pose.getOrigin()) - rot * b.appliedCom;
            rb.transform().SetPosition(pos);
            rb.transform().SetRotation(rot);
            // Kept as the pose a runaway body returns to in a later step.
            b.lastPosition = rb.transform().Position();
            b.lastRotation = rb.transform().Rotation();
        }
        // PlaceStaticObject reads the scene transform, so triggers follow only after the body's
        // pose has been written. Kinematic bodies skip the writing but still bring their triggers
        // along.
        for (ShapeRecord* s : b.triggers)
        {
            if (s->object)
                PlaceStaticObject(*s);
        }
    }
}

namespace
{

// Sweeps one solid child of a body against static and kinematic shapes it collides with.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback
{
    SweepCallback(const btVector3& from, const btVector3& to, const BodyRecord& own,
                  const PhysicsWorld& world)
        : ClosestConvexResultCallback(from, to), m_own(own), m_world(world)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const Side s = SideOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Without the own-body test the sweep would hit the body's other shapes, which travel with
        // it.
        if (!s.solidBody || s.trigger || s.body == &m_own)
            return false;
        if (s.body && !s.body->appliedKinematic)
            return false; // moving bodies meet through the solver
        return m_world.LayersCollide(m_own.rb->gameObject().layer, s.layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // Surfaces the body slides along (the ground under a car) do not stop it; only those it
        // drives into do.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 direction = (m_convexToWorld - m_convexFromWorld).normalized();
        // The dot product is the cosine between path and normal, so paths within about 17 degrees
        // of the surface are ignored. Moving along (0.995, -0.1, 0) over level ground gives 0.1
        // and passes; driving straight into a wall gives 1. Returning the current fraction leaves
        // the nearest hit so far in place.
        if (std::abs(normal.dot(direction)) < btScalar(0.3))
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const BodyRecord& m_own;
    const PhysicsWorld& m_world;
};

} // namespace

// Bullet's own continuous collision sweeps a sphere about the centre of mass, which lets a long
// body (a car) push its nose deep into a thin wall before the sphere arrives. So a fast body's
// solid shapes are swept along the step's motion, and the step is not let carry it further.
void PhysicsWorld::SweepFastBodies(float dt)
{
    for (auto& bp : m_bodies)
    {
        BodyRecord& b = *bp;
        // Cleared before any skip, so that ClampSweptBodies cannot act on an earlier step's sweep.
        b.sweepHit = false;
        if (!b.inWorld || b.appliedKinematic || b.shapes.empty() || !b.body->isActive())
            continue;
        // Adds this step's gravity, because Bullet applies it to the velocity before moving the
        // body. At 50 units per second and a dt of 0.02, the motion to sweep is about 1 unit.
        const btVector3 v = b.body->getLinearVelocity() + b.body->getGravity() * dt;
        const btVector3 motion = v * dt;
        const float length = motion.length();
        // Slow bodies are left to ordinary contacts. The negated test also skips a length that is
        // NaN.
        if (!(length > b.fastMotion))
            continue;
        const btTransform& xf = b.body->getWorldTransform();
        float best = 1.0f;
        btVector3 normal(0, 0, 0);
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
        {
            auto* convex = dynamic_cast<const btConvexShape*>(b.compound->getChildShape(i));
            if (!convex)
                continue;
            // Each child starts at its own world pose and is only translated; turning during the
            // step is not part of the sweep.
            const btTransform from = xf * b.compound->getChildTransform(i);
            btTransform to = from;
            to.setOrigin(from.getOrigin() + motion);
            SweepCallback sweep(from.getOrigin(), to.getOrigin(), b, *this);
            m_world->convexSweepTest(convex, from, to, sweep);
            // The earliest hit among the children limits the whole body, since they all move
            // together.
            if (sweep.hasHit() && sweep.m_closestHitFraction < best)
            {
                best = sweep.m_closestHitFraction;
                normal = sweep.m_hitNormalWorld;
            }
        }
        if (best >= 1.0f)
            continue;
        // These fields tell ClampSweptBodies how far the centre of mass may go along the path. For
        // a motion of 1 with the nearest hit at 0.4, the allowed distance is 0.405.
        b.sweepHit = true;
        b.sweepStart = xf.getOrigin();
        b.sweepDir = motion / length;
        // Arrive just touching (a few millimetres in, so the next step's contact is certain).
        b.sweepAllowed = best * length + 0.005f;
        // Whichever way Bullet reports it, the surface faces the oncoming body.
        b.sweepNormal = normal.length2() > 0 ? normal.normalized() : -b.sweepDir;
        // ClampSweptBodies relies on this direction: a negative dot product with the normal must
        // mean moving into the surface.
        if (b.sweepNormal.dot(b.sweepDir) > 0)
            b.sweepNormal = -b.sweepNormal;
    }
}

// Runs after the Bullet step and pulls back bodies that went further than their sweep allowed.
void PhysicsWorld::ClampSweptBodies()
{
    for (auto& bp : m_bodies)
    {
        BodyRecord& b = *bp;
        if (!b.sweepHit || !b.inWorld)
            continue;
        btTransform xf = b.body->getWorldTransform();
        const btVector3 travelled = xf.getOrigin() - b.sweepStart;
        // Only progress along the swept path counts, so sideways movement given by the solver is
        // kept.
        const float along = travelled.dot(b.sweepDir);
        // The solver may already have stopped the body short of the limit, and then nothing is
        // corrected.
        if (along <= b.sweepAllowed)
            continue;
        // Having gone 1 where 0.405 was allowed, the body moves back by 0.595.
        xf.setOrigin(xf.getOrigin() - b.sweepDir * (along - b.sweepAllowed));
        b.body->setWorldTransform(xf);
        b.body->setInterpolationWorldTransform(xf);
        // The impact takes the speed into the surface, as a contact would.
        btVector3 v = b.body->getLinearVelocity();
        const float into = v.dot(b.sweepNormal);
        // Only the part going into the surface is removed. A velocity of (10, 0, 3) against a
        // normal of (-1, 0, 0) has into = -10 and becomes (0, 0, 3), so the body slides on along
        // the wall.
        if (into < 0.0f)
            v -= b.sweepNormal * into;
        b.body->setLinearVelocity(v);
    }
}

// Turns a Bullet object into a collider's record. An object made by Place belongs to one shape, so
// the child index is ignored; a body's object stands for several, and the index selects among
// them.
ShapeRecord* PhysicsWorld::ShapeAt(const btCollisionObject* object, int childIndex)
{
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kShapeObject)
        return static_cast<ShapeRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject)
        return nullptr;
    auto* b = static_cast<BodyRecord*>(object->getUserPointer());
    for (ShapeRecord* s : b->shapes)
    {
        // A negative index names no child, so the body's first shape stands in for it.
        if (s->childIndex == childIndex || childIndex < 0)
            return s;
    }
    // An index that matches no shape also falls back to the first one; a body without shapes gives
    // null, which callers must check.
    return b->shapes.empty() ? nullptr : b->shapes.front();
}

namespace
{

// Velocity of the surface at a world point, with the body's spin included. A collider that is not
// on a body in the world counts as standing still.
Vec3 VelocityAt(const ShapeRecord& s, const btVector3& point)
{
    if (!s.body || !s.body->inWorld)
        return Vec3(0.0f);
    const btRigidBody& body = *s.body->body;
    // Bullet expects the offset from the centre of mass, not the world point itself.
    return FromBt(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

// Orders pairs by address through std::less, which is defined for unrelated pointers where a plain
// < is not. GatherContacts sorts with it and QueueEvents merges with it, so both must use the same
// order.
bool PairLess(const PairContact& x, const PairContact& y)
{
    return x.a != y.a ? std::less<ShapeRecord*>()(x.a, y.a) : std::less<ShapeRecord*>()(x.b, y.b);
}

} // namespace

void PhysicsWorld::GatherContacts()
{
    m_current.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j)
        {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points whose surfaces are still slightly apart; those beyond the
            // limit are not reported as touching.
            if (pt.getDistance() > kTouchDistance)
                continue;
            ShapeRecord* s0 = ShapeAt(m->getBody0(), pt.m_index0);
            ShapeRecord* s1 = ShapeAt(m->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0 == s1)
                continue;
            // Bullet's normal points from body 1 to body 0 and its impulse pushes body 0 along it.
            PairContact p;
            Vec3 normal = FromBt(pt.m_normalWorldOnB);
            Vec3 impulse = normal * pt.getAppliedImpulse();
            // The lower address always becomes a, so a pair has the same key whichever way round
            // Bullet lists it. Without this, a swapped pair would look like an exit and an enter.
            // Normal and impulse are turned with it, so they keep acting on a.
            if (std::less<ShapeRecord*>()(s1, s0))
            {
                std::swap(s0, s1);
                normal = -normal;
                impulse = -impulse;
            }
            p.a = s0;
            p.b = s1;
            p.trigger = s0->trigger || s1->trigger;
            p.count = 1;
            p.points[0] = {FromBt(pt.getPositionWorldOnB()), normal, pt.getDistance()};
            p.impulseOnA = impulse;
            // The velocity of b as seen from a: if a moves at 5 towards a static b, the result is
            // 5 in the opposite direction.
            p.relativeVelocity =
                VelocityAt(*s1, pt.getPositionWorldOnB()) - VelocityAt(*s0, pt.getPositionWorldOnB());
            m_current.push_back(p);
        }
    }
    // Sorting puts all points of a pair next to each other, even when they come from different
    // manifolds, so the merge only has to look at the last entry written.
    std::sort(m_current.begin(), m_current.end(), PairLess);
    // Merge the points of one pair into one entry.
    size_t out = 0;
    for (size_t i = 0; i < m_current.size(); ++i)
    {
        if (out > 0 && m_current[out - 1].a == m_current[i].a && m_current[out - 1].b == m_current[i].b)
        {
            PairContact& into = m_current[out - 1];
            // Further points have no slot and are dropped, but their impulse still counts in the
            // total below. The relative velocity stays that of the first point.
            if (into.count < 4)
                into.points[into.count++] = m_current[i].points[0];
            into.impulseOnA += m_current[i].impulseOnA;
            continue;
        }
        // Writing in place is possible because out never gets ahead of i.
        m_current[out++] = m_current[i];
    }
    m_current.resize(out);
}

void PhysicsWorld::QueueEvents()
{
    // Enters first, then stays, then exits, each in a stable pair order.
    auto walk = [&](auto&& onPair)
    {
        // Merges two sorted lists. If the last step had pairs A and B and this one has B and C,
        // then A arrives with no current entry, B with both, and C with no previous one.
        size_t i = 0, j = 0;
        while (i < m_current.size() || j < m_previous.size())
        {
            // The bounds are tested before PairLess, so neither list is read past its end.
            if (j >= m_previous.size() || (i < m_current.size() && PairLess(m_current[i], m_previous[j])))
                onPair(&m_current[i++], nullptr);
            else if (i >= m_current.size() || PairLess(m_previous[j], m_current[i]))
                onPair(nullptr, &m_previous[j++]);
            else
                onPair(&m_current[i++], &m_previous[j++]);
        }
    };
    auto push = [&](ContactEvent::Kind kind, const PairContact& p)
    {
        // Each pair gives two events, one for each side as the receiver.
        m_events.push_back(MakeEvent(kind, p, true));
        m_events.push_back(MakeEvent(kind, p, false));
    };
    walk(
        [&](const PairContact* now, const PairContact* before)
        {
            if (now && !before)
                push(ContactEvent::Enter, *now);
        });
    walk(
        [&](const PairContact* now, const PairContact* before)
        {
            if (now && before)
                push(ContactEvent::Stay, *now);
        });
    walk(
        [&](const PairContact* now, const PairContact* before)
        {
            if (!now && before)
            {
                // The exit reports the last contact the pair had.
                push(ContactEvent::Exit, *before);
            }
        });
    // This step's contacts become the next one's baseline; swapping lets both vectors keep their
    // memory.
    std::swap(m_previous, m_current);
    m_current.clear();
}

void PhysicsWorld::DispatchContacts()
{
    // A callback that ends up here again returns at once; otherwise it would swap the list that is
    // being delivered.
    if (m_dispatching)
        return;
    m_dispatching = true;
    // m_delivering was emptied by the last dispatch, so after the swap m_events is empty and can
    // collect what callbacks cause. Entries in m_delivering stay in place meanwhile, and
    // ForgetCollider clears their pointers to deleted colliders.
    std::swap(m_delivering, m_events);
    // Callbacks may disable or destroy anything; events they cause wait for the next dispatch.
    for (size_t i = 0; i < m_delivering.size(); ++i)
        Deliver(m_delivering[i]);
    m_delivering.clear();
    m_dispatching = false;
}

namespace
{

void CallOn(GameObject& object, const ContactEvent& e)
{
    const auto& components = object.Components();
    // By index: a callback may add components.
    for (size_t i = 0; i < components.size(); ++i)
    {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b || !b->IsAwake())
            continue;
        if (e.trigger)
        {
            // ForgetCollider nulls this once the other collider is deleted. The trigger callbacks
            // take a reference, so they cannot be called without it.
            if (!e.collision.collider)
                continue;
            Collider& other = *e.collision.collider;
            switch (e.kind)
            {
            case ContactEvent::Enter:
                b->OnTriggerEnter(other);
                break;
            case ContactEvent::Stay:
                b->OnTriggerStay(other);
                break;
            case ContactEvent::Exit:
                b->OnTriggerExit(other);
                break;
            }
        }
        else
        {
            switch (e.kind)
            {
            case ContactEvent::Enter:
                b->OnCollisionEnter(e.collision);
                break;
            case ContactEvent::Stay:
                b->OnCollisionStay(e.collision);
                break;
            case ContactEvent::Exit:
                b->OnCollisionExit(e.collision);
                break;
            }
        }
        // The callback may have switched the object off, and then its remaining components do not
        // hear of the event.
        if (!object.activeInHierarchy())
            return;
    }
}

} // namespace

void PhysicsWorld::Deliver(const ContactEvent& e)
{
    // ForgetCollider clears the receiver when its collider is deleted while the event waits.
    if (!e.receiver)
        return;
    GameObject& object = e.receiver->gameObject();
    if (object.IsDestroyed() || !object.activeInHierarchy())
        return;
    CallOn(object, e);
    // The event may have been cut short (the receiver destroyed by its own callback).
    if (!e.receiver || !e.receiverBody)
        return;
    GameObject& bodyObject = e.receiverBody->gameObject();
    // The body's object hears of contacts on its child colliders too. When collider and body share
    // an object, the first test keeps the callbacks from running twice.
    if (&bodyObject != &object && !bodyObject.IsDestroyed() && bodyObject.activeInHierarchy())
        CallOn(bodyObject, e);
}

} // namespace engine::physics_detail
