// The Bullet world behind a scene. The scene's objects are the truth: before each step the world
// picks up what the game changed (new components, settings, kinematic and moved static poses); after
// it, dynamic bodies write their poses back and the step's contacts are compared with the last
// step's to make enter, stay and exit events, which DispatchContacts delivers.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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

constexpr const char* kTag = "physics";
/// A manifold point counts as touching within this gap (m); Bullet keeps points a little apart.
constexpr float kTouchDistance = 0.01f;
constexpr int kBodyObject = 1;
constexpr int kShapeObject = 2;

// The game's materials combine by averaging, as designers tune them, not by Bullet's product.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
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
    cp.m_combinedFriction = (a->collider->friction + b->collider->friction) * 0.5f;
    cp.m_combinedRestitution = (a->collider->bounciness + b->collider->bounciness) * 0.5f;
    return true;
}

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// What the pair filter needs to know about one side.
struct Side
{
    BodyRecord* body = nullptr;
    bool trigger = false;
    int layer = 0;
    bool solidBody = false; ///< a body with at least one solid collider
};

Side SideOf(const btCollisionObject* o)
{
    Side s;
    if (o->getUserIndex() == kBodyObject)
    {
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        s.body = b;
        s.layer = b->rb->gameObject().layer;
        s.solidBody = !b->shapes.empty();
    }
    else if (o->getUserIndex() == kShapeObject)
    {
        auto* r = static_cast<ShapeRecord*>(o->getUserPointer());
        s.body = r->body;
        s.trigger = r->trigger;
        s.layer = r->layer;
        s.solidBody = true;
    }
    return s;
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
        if (a.body && a.body == b.body)
            return false;
        if (!m_world.LayersCollide(a.layer, b.layer))
            return false;
        if (a.trigger || b.trigger)
            return a.body || b.body;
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
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &ContactAdded;
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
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
    return dynamic_cast<PhysicsWorld*>(scene.Physics());
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rb)
{
    if (rb.m_record)
        return;
    auto record = std::make_unique<BodyRecord>();
    record->rb = &rb;
    rb.m_record = record.get();
    m_bodies.push_back(std::move(record));
    // Colliders below the new body that were static until now join it.
    for (auto& s : m_shapes)
    {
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
        rb.m_velocity = FromBt(b->body->getLinearVelocity());
        rb.m_angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    // Its colliders stay and become static (or join a body further up) at the next step.
    std::vector<ShapeRecord*> owned = b->shapes;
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
        for (auto& e : *list)
        {
            if (e.receiver == &collider)
                e.receiver = nullptr;
            if (e.collision.collider == &collider)
            {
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
        auto it = std::find(b->wheels.begin(), b->wheels.end(), &wheel);
        if (it != b->wheels.end())
            b->wheels.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes

void PhysicsWorld::BuildShape(ShapeRecord& s, const Vec3& scaleIn)
{
    const Vec3 scale = glm::abs(scaleIn);
    Collider& c = *s.collider;
    s.shape.reset();
    s.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(&c))
    {
        Vec3 half = glm::max(glm::abs(box->size * scale) * 0.5f, Vec3(0.001f));
        s.shape = std::make_unique<btBoxShape>(ToBt(half));
    }
    else if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
    {
        float r = std::max(std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z}), 0.001f);
        s.shape = std::make_unique<btSphereShape>(r);
    }
    else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c))
    {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float along = scale[axis];
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(std::abs(capsule->radius) * across, 0.001f);
        const float cylinder = std::max(std::abs(capsule->height) * along - 2.0f * r, 0.0f);
        if (axis == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    }
    else if (auto* mesh = dynamic_cast<MeshCollider*>(&c))
    {
        s.meshVertices.clear();
        s.meshIndices.clear();
        for (const Vec3& v : mesh->vertices)
            s.meshVertices.push_back(v * scaleIn);
        const size_t usable = mesh->indices.size() - mesh->indices.size() % 3;
        for (size_t i = 0; i < usable; ++i)
        {
            if (mesh->indices[i] >= mesh->vertices.size())
            {
                Log::Warning(kTag,
                             "mesh collider on \"" + c.gameObject().name + "\" has an index out of range");
                s.meshIndices.clear();
                break;
            }
            s.meshIndices.push_back(static_cast<int>(mesh->indices[i]));
        }
        if (s.meshIndices.empty())
            return;
        auto* array = new btTriangleIndexVertexArray(
            static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(s.meshVertices.size()), &s.meshVertices[0].x, sizeof(Vec3));
        s.mesh.reset(array);
        s.shape = std::make_unique<btBvhTriangleMeshShape>(array, true);
    }
}

void PhysicsWorld::SnapshotChain(ShapeRecord& s)
{
    s.chain.clear();
    for (const Transform* t = &s.collider->transform(); t; t = t->Parent())
        s.chain.push_back({t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
}

bool PhysicsWorld::StaticMoved(const ShapeRecord& s) const
{
    // Local values only: comparing them up the chain is far cheaper than world matrices.
    const Transform* t = &s.collider->transform();
    for (const TransformSnapshot& snap : s.chain)
    {
        if (t != snap.transform || t->LocalPosition() != snap.position ||
            t->LocalRotation() != snap.rotation || t->LocalScale() != snap.scale)
            return true;
        t = t->Parent();
    }
    return t != nullptr;
}

void PhysicsWorld::PlaceStaticObject(ShapeRecord& s)
{
    const Transform& t = s.collider->transform();
    btTransform pose;
    pose.setOrigin(ToBt(t.TransformPoint(s.collider->center)));
    pose.setRotation(ToBt(t.Rotation()));
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::Place(ShapeRecord& s)
{
    Collider& c = *s.collider;
    s.trigger = c.isTrigger;
    s.layer = c.gameObject().layer;
    s.body = nullptr;
    for (const Transform* t = &c.transform(); t; t = t->Parent())
    {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->m_record)
        {
            s.body = rb->m_record;
            break;
        }
    }
    s.placed = true;
    m_watchDirty = true;
    if (s.body && !s.trigger)
    {
        if (dynamic_cast<MeshCollider*>(&c))
        {
            Log::Warning(kTag, "mesh collider on \"" + c.gameObject().name +
                                   "\" is static only; ignored on a rigid body");
            s.body = nullptr;
            return;
        }
        s.body->shapes.push_back(&s);
        s.body->rebuild = true;
        return;
    }
    s.builtScale = c.transform().LossyScale();
    BuildShape(s, s.builtScale);
    if (!s.shape)
        return;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserIndex(kShapeObject);
    s.object->setUserPointer(&s);
    s.object->setFriction(c.friction);
    s.object->setRestitution(c.bounciness);
    int flags = 0;
    if (s.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.body)
    {
        // A trigger riding on a body: moved with it after every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        s.body->triggers.push_back(&s);
        s.object->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        s.object->setActivationState(ISLAND_SLEEPING);
        SnapshotChain(s);
    }
    s.object->setCollisionFlags(flags);
    PlaceStaticObject(s);
    m_world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Unplace(ShapeRecord& s)
{
    if (s.object)
    {
        m_world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body)
    {
        auto& list = s.trigger ? s.body->triggers : s.body->shapes;
        auto it = std::find(list.begin(), list.end(), &s);
        if (it != list.end())
        {
            list.erase(it);
            if (!s.trigger)
                s.body->rebuild = true;
        }
    }
    // Pairs that named this shape end now; the survivors hear of it at the next dispatch.
    QueueRemovalExits(s);
    m_previous.erase(std::remove_if(m_previous.begin(), m_previous.end(),
                                    [&](const PairContact& p) { return p.a == &s || p.b == &s; }),
                     m_previous.end());
    s.body = nullptr;
    s.childIndex = -1;
    s.placed = false;
    m_structureDirty = true;
    m_watchDirty = true;
}

namespace
{

ContactEvent MakeEvent(ContactEvent::Kind kind, const PairContact& p, bool forA)
{
    const ShapeRecord& me = forA ? *p.a : *p.b;
    const ShapeRecord& other = forA ? *p.b : *p.a;
    ContactEvent e;
    e.kind = kind;
    e.trigger = p.trigger;
    e.receiver = me.collider;
    e.receiverBody = me.body ? me.body->rb : nullptr;
    Collision& c = e.collision;
    c.collider = other.collider;
    c.gameObject = &other.collider->gameObject();
    c.rigidbody = other.body ? other.body->rb : nullptr;
    const float sign = forA ? 1.0f : -1.0f;
    c.relativeVelocity = p.relativeVelocity * sign;
    c.impulse = p.impulseOnA * sign;
    c.contactCount = p.count;
    for (int i = 0; i < p.count; ++i)
        c.contacts[i] = {p.points[i].point, p.points[i].normal * sign, p.points[i].separation};
    return e;
}

} // namespace

void PhysicsWorld::QueueRemovalExits(ShapeRecord& s)
{
    for (const PairContact& p : m_previous)
    {
        if (p.a != &s && p.b != &s)
            continue;
        // Both sides hear of it; a side that is inactive or destroyed by then is skipped at delivery.
        m_events.push_back(MakeEvent(ContactEvent::Exit, p, true));
        m_events.push_back(MakeEvent(ContactEvent::Exit, p, false));
    }
}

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
    const Transform& bt = rb.transform();
    const Vec3 bodyPos = bt.Position();
    const Quat bodyRot = bt.Rotation();
    const Quat invRot = glm::inverse(bodyRot);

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
        const Vec3 scale = ct.LossyScale();
        BuildShape(*s, scale);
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

    const float mass = std::isfinite(rb.mass) && rb.mass > 0.0f ? rb.mass : 1.0f;
    const bool kinematic = rb.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic)
        b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, b.compound.get(),
                                                  inertia);
    info.m_startWorldTransform = btTransform(ToBt(bodyRot), ToBt(bodyPos + bodyRot * com));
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
    b.appliedMass = mass;
    b.appliedGravity = rb.useGravity;
    b.lastPosition = bodyPos;
    b.lastRotation = bodyRot;
}

void PhysicsWorld::ApplySettings(BodyRecord& b, float dt)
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

    if (rb.isKinematic != b.appliedKinematic ||
        (rb.m_customCenterOfMass && rb.m_centerOfMass != b.appliedCom))
        b.rebuild = true;
    if (b.rebuild)
    {
        RebuildBody(b);
        return;
    }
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
    if (rb.gameObject().layer != b.appliedLayer)
    {
        // Pairs are filtered by layer when they form: let them form again.
        b.appliedLayer = rb.gameObject().layer;
        m_world->refreshBroadphaseProxy(&body);
        body.activate(true);
    }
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
    (void)dt;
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

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float dt)
{
    if (!(dt > 0.0f))
        return;
    m_lastDt = dt;
    Sync(dt);
    for (auto& b : m_bodies)
    {
        if (b->inWorld && !b->appliedKinematic && !b->wheels.empty())
            SimulateWheels(*this, *b, dt);
    }
    SweepFastBodies(dt);
    m_world->stepSimulation(dt, 0, dt);
    ClampSweptBodies();
    WriteBack(dt);
    GatherContacts();
    QueueEvents();
}

void PhysicsWorld::WriteBack(float dt)
{
    for (auto& bp : m_bodies)
    {
        BodyRecord& b = *bp;
        if (!b.inWorld || !b.body->isActive())
            continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (!b.appliedKinematic)
        {
            // Damping as designers tune it: v *= 1 / (1 + drag dt) each step.
            btVector3 v = body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt));
            btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt));
            const float spin = w.length();
            if (spin > rb.maxAngularVelocity && spin > 0.0f)
                w *= rb.maxAngularVelocity / spin;
            if (!std::isfinite(v.x() + v.y() + v.z() + w.x() + w.y() + w.z()))
            {
                Log::Warning(kTag, "stopped a runaway body on \"" + rb.gameObject().name + "\"");
                v.setZero();
                w.setZero();
                btTransform back(ToBt(b.lastRotation), ToBt(b.lastPosition + b.lastRotation * b.appliedCom));
                body.setWorldTransform(back);
            }
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            const btTransform& pose = body.getWorldTransform();
            const Quat rot = glm::normalize(FromBt(pose.getRotation()));
            const Vec3 pos = FromBt(pose.getOrigin()) - rot * b.appliedCom;
            rb.transform().SetPosition(pos);
            rb.transform().SetRotation(rot);
            b.lastPosition = rb.transform().Position();
            b.lastRotation = rb.transform().Rotation();
        }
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
        b.sweepHit = false;
        if (!b.inWorld || b.appliedKinematic || b.shapes.empty() || !b.body->isActive())
            continue;
        const btVector3 v = b.body->getLinearVelocity() + b.body->getGravity() * dt;
        const btVector3 motion = v * dt;
        const float length = motion.length();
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
            const btTransform from = xf * b.compound->getChildTransform(i);
            btTransform to = from;
            to.setOrigin(from.getOrigin() + motion);
            SweepCallback sweep(from.getOrigin(), to.getOrigin(), b, *this);
            m_world->convexSweepTest(convex, from, to, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < best)
            {
                best = sweep.m_closestHitFraction;
                normal = sweep.m_hitNormalWorld;
            }
        }
        if (best >= 1.0f)
            continue;
        b.sweepHit = true;
        b.sweepStart = xf.getOrigin();
        b.sweepDir = motion / length;
        // Arrive just touching (a few millimetres in, so the next step's contact is certain).
        b.sweepAllowed = best * length + 0.005f;
        // Whichever way Bullet reports it, the surface faces the oncoming body.
        b.sweepNormal = normal.length2() > 0 ? normal.normalized() : -b.sweepDir;
        if (b.sweepNormal.dot(b.sweepDir) > 0)
            b.sweepNormal = -b.sweepNormal;
    }
}

void PhysicsWorld::ClampSweptBodies()
{
    for (auto& bp : m_bodies)
    {
        BodyRecord& b = *bp;
        if (!b.sweepHit || !b.inWorld)
            continue;
        btTransform xf = b.body->getWorldTransform();
        const btVector3 travelled = xf.getOrigin() - b.sweepStart;
        const float along = travelled.dot(b.sweepDir);
        if (along <= b.sweepAllowed)
            continue;
        xf.setOrigin(xf.getOrigin() - b.sweepDir * (along - b.sweepAllowed));
        b.body->setWorldTransform(xf);
        b.body->setInterpolationWorldTransform(xf);
        // The impact takes the speed into the surface, as a contact would.
        btVector3 v = b.body->getLinearVelocity();
        const float into = v.dot(b.sweepNormal);
        if (into < 0.0f)
            v -= b.sweepNormal * into;
        b.body->setLinearVelocity(v);
    }
}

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
        if (s->childIndex == childIndex || childIndex < 0)
            return s;
    }
    return b->shapes.empty() ? nullptr : b->shapes.front();
}

namespace
{

Vec3 VelocityAt(const ShapeRecord& s, const btVector3& point)
{
    if (!s.body || !s.body->inWorld)
        return Vec3(0.0f);
    const btRigidBody& body = *s.body->body;
    return FromBt(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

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
            p.relativeVelocity =
                VelocityAt(*s1, pt.getPositionWorldOnB()) - VelocityAt(*s0, pt.getPositionWorldOnB());
            m_current.push_back(p);
        }
    }
    std::sort(m_current.begin(), m_current.end(), PairLess);
    // Merge the points of one pair into one entry.
    size_t out = 0;
    for (size_t i = 0; i < m_current.size(); ++i)
    {
        if (out > 0 && m_current[out - 1].a == m_current[i].a && m_current[out - 1].b == m_current[i].b)
        {
            PairContact& into = m_current[out - 1];
            if (into.count < 4)
                into.points[into.count++] = m_current[i].points[0];
            into.impulseOnA += m_current[i].impulseOnA;
            continue;
        }
        m_current[out++] = m_current[i];
    }
    m_current.resize(out);
}

void PhysicsWorld::QueueEvents()
{
    // Enters first, then stays, then exits, each in a stable pair order.
    auto walk = [&](auto&& onPair)
    {
        size_t i = 0, j = 0;
        while (i < m_current.size() || j < m_previous.size())
        {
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
    std::swap(m_previous, m_current);
    m_current.clear();
}

void PhysicsWorld::DispatchContacts()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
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
        if (!object.activeInHierarchy())
            return;
    }
}

} // namespace

void PhysicsWorld::Deliver(const ContactEvent& e)
{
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
    if (&bodyObject != &object && !bodyObject.IsDestroyed() && bodyObject.activeInHierarchy())
        CallOn(bodyObject, e);
}

// ---------------------------------------------------------------------------------------------
// Queries and settings

namespace
{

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
        if (skipBody && s.body == skipBody)
            return false;
        if (layer >= 0)
            return world->LayersCollide(layer, s.layer);
        return (layerMask >> (s.layer & 31)) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        if (r.m_hitFraction <= m_closestHitFraction)
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers)
{
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    const float length = glm::length(direction);
    if (length <= 0.0f)
        return false;
    // Colliders added since the last step are found; poses are those of the last step.
    SyncStructure();
    const Vec3 dir = direction / length;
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
    hit.distance = ray.m_closestHitFraction * reach;
    hit.collider = s->collider;
    return true;
}

bool PhysicsWorld::WheelRaycast(const btVector3& from, const btVector3& to, const BodyRecord* own, int layer,
                                btVector3& point, btVector3& normal, float& fraction, ShapeRecord*& hitShape)
{
    QueryRay ray(from, to);
    ray.skipBody = own;
    ray.world = this;
    ray.layer = layer;
    // The default sub-simplex cast against boxes is off by centimetres from step to step, which
    // makes a car standing on a box ground shake on its springs; the GJK cast is exact enough.
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_world->rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    point = ray.m_hitPointWorld;
    normal = ray.m_hitNormalWorld.normalized();
    fraction = ray.m_closestHitFraction;
    hitShape = ShapeAt(ray.m_collisionObject, ray.childIndex);
    return true;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (a < 0 || a > 31 || b < 0 || b > 31)
    {
        Log::Warning(kTag, "layer out of range 0..31 in IgnoreLayerCollision");
        return;
    }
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
