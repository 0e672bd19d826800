// The world's bodies: a rigid body rebuilt into one Bullet body with a compound of its colliders,
// and before each step the game's settings, poses and moved statics brought over to Bullet.
#include "engine/physics/PhysicsWorldShared.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail
{

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord& b)
{
    if (b.inWorld)
    {
        m_world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void PhysicsWorld::RebuildBody(BodyRecord& b)
{
    Rigidbody& rb = *b.rb;
    Vec3 linear = rb.m_velocity;
    Vec3 angular = rb.m_angularVelocity;
    if (b.inWorld)
    {
        linear = FromBt(b.body->getLinearVelocity());
        angular = FromBt(b.body->getAngularVelocity());
    }
    RemoveBodyFromWorld(b);
    const Vec3 com = BuildCompound(b);
    CreateBulletBody(b, com);
    AddBodyToWorld(b, linear, angular);
}

Vec3 PhysicsWorld::BuildCompound(BodyRecord& b)
{
    Rigidbody& rb = *b.rb;
    const Transform& bt = rb.transform();
    const Vec3 bodyPos = bt.Position();
    const Quat invRot = glm::inverse(bt.Rotation());

    // Child poses in the body's unscaled frame, then the automatic centre of mass: the volume
    // weighted centre of the solid shapes, as a designer expects a body to balance.
    struct Child
    {
        Vec3 pos;
        Quat rot;
    };
    std::vector<Child> children;
    Vec3 weighted{0.0f};
    float volume = 0.0f;
    for (ShapeRecord* s : b.shapes)
    {
        const Transform& ct = s->collider->transform();
        BuildShape(*s, ct.LossyScale());
        Child child{invRot * (ct.TransformPoint(s->collider->center) - bodyPos), invRot * ct.Rotation()};
        children.push_back(child);
        if (s->shape)
        {
            btVector3 lo, hi;
            s->shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            const float v = std::max(float(e.x() * e.y() * e.z()), 1e-9f);
            weighted += child.pos * v;
            volume += v;
        }
    }
    const Vec3 com =
        rb.m_customCenterOfMass ? rb.m_centerOfMass : (volume > 0.0f ? weighted / volume : Vec3(0.0f));
    if (!rb.m_customCenterOfMass)
        rb.m_centerOfMass = com;
    b.appliedCom = com;

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapes.size()));
    int index = 0;
    for (size_t i = 0; i < b.shapes.size(); ++i)
    {
        ShapeRecord* s = b.shapes[i];
        if (!s->shape)
            continue;
        btTransform local(ToBt(children[i].rot), ToBt(children[i].pos - com));
        b.compound->addChildShape(local, s->shape.get());
        s->childIndex = index++;
    }
    // A body with no solid shape still falls; it gets a speck that touches nothing (the pair filter
    // skips bodies without solid shapes).
    if (index == 0)
    {
        if (!b.speck)
            b.speck = std::make_unique<btSphereShape>(0.01f);
        b.compound->addChildShape(btTransform::getIdentity(), b.speck.get());
    }
    return com;
}

void PhysicsWorld::CreateBulletBody(BodyRecord& b, const Vec3& com)
{
    Rigidbody& rb = *b.rb;
    const float mass = std::isfinite(rb.mass) && rb.mass > 0.0f ? rb.mass : 1.0f;
    const bool kinematic = rb.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic)
        b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, b.compound.get(),
                                                  inertia);
    const Quat bodyRot = rb.transform().Rotation();
    info.m_startWorldTransform = btTransform(ToBt(bodyRot), ToBt(rb.transform().Position() + bodyRot * com));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    if (!b.shapes.empty() && b.shapes[0]->collider)
    {
        info.m_friction = b.shapes[0]->collider->friction;
        info.m_restitution = b.shapes[0]->collider->bounciness;
    }
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    if (b.shapes.size() > 1)
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.body->setSleepingThresholds(0.05f, 0.05f);
    if (kinematic)
    {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Continuous collision for fast bodies: sweep a sphere that fits inside the body.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = (hi - lo) * 0.5f;
    const float minHalf = std::max(0.005f, float(std::min({extent.x(), extent.y(), extent.z()})));
    b.body->setCcdMotionThreshold(minHalf * 0.5f);
    b.body->setCcdSweptSphereRadius(minHalf * 0.8f);
    b.fastMotion = minHalf * 0.5f;
    b.appliedMass = mass;
}

void PhysicsWorld::AddBodyToWorld(BodyRecord& b, const Vec3& linear, const Vec3& angular)
{
    Rigidbody& rb = *b.rb;
    const bool kinematic = rb.isKinematic;
    // The pair filter reads these while Bullet forms the new body's pairs inside addRigidBody, and
    // Bullet never filters a pair again once formed: set them first, or every kinematic cone keeps a
    // pair with the floor and a narrow-phase test runs for it every step.
    b.appliedKinematic = kinematic;
    b.appliedLayer = rb.gameObject().layer;
    m_world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb.useGravity)
    {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    if (!kinematic)
    {
        b.body->setLinearVelocity(ToBt(linear));
        b.body->setAngularVelocity(ToBt(angular));
    }
    b.inWorld = true;
    b.rebuild = false;
    b.appliedGravity = rb.useGravity;
    b.lastPosition = rb.transform().Position();
    b.lastRotation = rb.transform().Rotation();
}

void PhysicsWorld::ApplySettings(BodyRecord& b, float dt)
{
    (void)dt;
    RefuseBadSettings(b);
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.appliedKinematic ||
        (rb.m_customCenterOfMass && rb.m_centerOfMass != b.appliedCom))
        b.rebuild = true;
    if (b.rebuild)
    {
        RebuildBody(b);
        return;
    }
    ApplyMassAndGravity(b);
    if (rb.gameObject().layer != b.appliedLayer)
    {
        // Pairs are filtered by layer when they form: let them form again.
        b.appliedLayer = rb.gameObject().layer;
        m_world->refreshBroadphaseProxy(b.body.get());
        b.body->activate(true);
    }
    ApplyPose(b);
}

void PhysicsWorld::RefuseBadSettings(BodyRecord& b)
{
    Rigidbody& rb = *b.rb;
    // Refuse values no body can have; the old one stays so the car keeps driving.
    auto refuse = [&](float& field, float keep, const char* name, bool ok)
    {
        if (ok)
            return;
        Log::Warning(kTag, std::string("refused ") + name + " " + std::to_string(field) + " on \"" +
                               rb.gameObject().name + "\"");
        field = keep;
    };
    refuse(rb.mass, b.appliedMass, "mass", std::isfinite(rb.mass) && rb.mass > 0.0f);
    refuse(rb.drag, 0.0f, "drag", std::isfinite(rb.drag) && rb.drag >= 0.0f);
    refuse(rb.angularDrag, 0.05f, "angularDrag", std::isfinite(rb.angularDrag) && rb.angularDrag >= 0.0f);
    refuse(rb.maxAngularVelocity, 7.0f, "maxAngularVelocity",
           !std::isnan(rb.maxAngularVelocity) && rb.maxAngularVelocity >= 0.0f);
}

void PhysicsWorld::ApplyMassAndGravity(BodyRecord& b)
{
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.mass != b.appliedMass && !b.appliedKinematic)
    {
        btVector3 inertia;
        b.compound->calculateLocalInertia(rb.mass, inertia);
        body.setMassProps(rb.mass, inertia);
        body.updateInertiaTensor();
        b.appliedMass = rb.mass;
    }
    if (rb.useGravity != b.appliedGravity)
    {
        if (rb.useGravity)
        {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(m_gravity));
        }
        else
        {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate(true);
        b.appliedGravity = rb.useGravity;
    }
}

void PhysicsWorld::ApplyPose(BodyRecord& b)
{
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    Vec3 pos = t.Position();
    Quat rot = t.Rotation();
    if (b.hasMoveTarget)
        pos = b.movePosition;
    if (b.hasMoveRotation)
        rot = b.moveRotation;
    const bool targeted = b.hasMoveTarget || b.hasMoveRotation;
    const bool moved = targeted || pos != b.lastPosition || rot != b.lastRotation;
    b.hasMoveTarget = b.hasMoveRotation = false;
    if (!moved)
        return;
    if (targeted)
    {
        // The transform stays the truth for where the body is.
        rb.transform().SetPosition(pos);
        rb.transform().SetRotation(rot);
        pos = rb.transform().Position();
        rot = rb.transform().Rotation();
    }
    // The game placed the body (a teleport for a dynamic body, the path of a kinematic one, which
    // Bullet turns into a velocity so it pushes what it meets).
    btTransform pose(ToBt(rot), ToBt(pos + rot * b.appliedCom));
    body.setWorldTransform(pose);
    if (!b.appliedKinematic)
        body.setInterpolationWorldTransform(pose);
    body.activate(true);
    b.lastPosition = pos;
    b.lastRotation = rot;
}

void PhysicsWorld::RebuildWatch()
{
    m_watchDirty = false;
    m_staticWatch.clear();
    m_otherShapes.clear();
    for (auto& sp : m_shapes)
    {
        ShapeRecord& s = *sp;
        const Transform& t = s.collider->transform();
        if (s.placed && !s.body && s.object && !t.Parent())
        {
            m_staticWatch.push_back({&s, &t, &s.collider->isTrigger, &s.collider->gameObject().layer,
                                     t.LocalPosition(), t.LocalRotation(), t.LocalScale(), s.trigger,
                                     s.layer});
        }
        else
        {
            m_otherShapes.push_back(&s);
        }
    }
}

void PhysicsWorld::MoveStatic(ShapeRecord& s)
{
    if (s.collider->transform().LossyScale() != s.builtScale)
    {
        // A new scale needs a new shape.
        Unplace(s);
        Place(s);
        return;
    }
    PlaceStaticObject(s);
    m_world->updateSingleAabb(s.object.get());
    SnapshotChain(s);
    m_watchDirty = true;
    // Bodies resting on it must notice.
    for (auto& b : m_bodies)
    {
        if (b->inWorld)
            b->body->activate(true);
    }
}

void PhysicsWorld::PushStatics()
{
    // Root statics: one pass over a compact array.
    m_changed.clear();
    for (const StaticWatch& w : m_staticWatch)
    {
        const Transform& t = *w.transform;
        if (*w.trigger != w.wasTrigger || *w.layer != w.wasLayer || t.Parent() ||
            t.LocalPosition() != w.position || t.LocalRotation() != w.rotation || t.LocalScale() != w.scale)
            m_changed.push_back(w.record);
    }
    for (ShapeRecord* s : m_otherShapes)
    {
        if (!s->placed)
            continue;
        if (s->trigger != s->collider->isTrigger || s->layer != s->collider->gameObject().layer)
            m_changed.push_back(s);
        else if (!s->body && s->object && StaticMoved(*s))
            m_changed.push_back(s);
    }
    for (ShapeRecord* s : m_changed)
    {
        if (s->trigger != s->collider->isTrigger || s->layer != s->collider->gameObject().layer)
        {
            // Settings the game may flip at any time: the collider is placed anew.
            Unplace(*s);
            Place(*s);
        }
        else
        {
            MoveStatic(*s);
        }
    }
}

void PhysicsWorld::SyncStructure()
{
    if (m_structureDirty)
        Resolve();
    for (auto& b : m_bodies)
    {
        if (b->rebuild)
            RebuildBody(*b);
    }
    if (m_watchDirty)
        RebuildWatch();
}

void PhysicsWorld::Sync(float dt)
{
    if (m_watchDirty)
        RebuildWatch();
    PushStatics();
    const bool restructured = m_structureDirty;
    if (m_structureDirty)
        Resolve();
    for (auto& b : m_bodies)
        ApplySettings(*b, dt);
    if (m_watchDirty)
        RebuildWatch();
    if (restructured)
    {
        // The broadphase moves objects that stay put into its fixed tree over its next few passes,
        // allocating as it goes; letting it do so now keeps the steps that follow allocation-free.
        for (int pass = 0; pass < 3; ++pass)
            m_broadphase->calculateOverlappingPairs(m_dispatcher.get());
    }
}

void PhysicsWorld::Resolve()
{
    m_structureDirty = false;
    for (auto& s : m_shapes)
    {
        if (!s->placed)
            Place(*s);
    }
    for (auto& b : m_bodies)
        b->wheels.clear();
    for (WheelCollider* w : m_wheels)
    {
        if (Rigidbody* rb = w->attachedRigidbody(); rb && rb->m_record)
            rb->m_record->wheels.push_back(w);
    }
}

} // namespace engine::physics_detail
