// The world's shapes: Bullet shapes built from colliders, static colliders placed and moved, and
// colliders joined to or parted from the body they ride on.
#include "engine/physics/PhysicsWorldShared.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics_detail
{

// ---------------------------------------------------------------------------------------------
// Shapes

void PhysicsWorld::BuildShape(ShapeRecord& s, const Vec3& scaleIn)
{
    // Box, sphere and capsule are symmetric, so a mirrored scale only matters by its size. The
    // mesh branch uses the signed scaleIn, so that a mirrored mesh really is mirrored.
    const Vec3 scale = glm::abs(scaleIn);
    Collider& c = *s.collider;
    // The old triangle shape points into the mesh array, so it goes first. If no branch below
    // builds a shape, s.shape stays null and Place adds no object.
    s.shape.reset();
    s.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(&c))
    {
        // Bullet takes half extents: a size of 2 at scale 3 gives 3. The floor keeps a flat box
        // from having no thickness.
        Vec3 half = glm::max(glm::abs(box->size * scale) * 0.5f, Vec3(0.001f));
        s.shape = std::make_unique<btBoxShape>(ToBt(half));
    }
    else if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
    {
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        float r = std::max(std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z}), 0.001f);
        s.shape = std::make_unique<btSphereShape>(r);
    }
    else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c))
    {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float along = scale[axis];
        // The modulo picks the two axes other than the capsule's own: axis 2 gives 0 and 1.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(std::abs(capsule->radius) * across, 0.001f);
        // The collider's height runs from tip to tip, while Bullet wants only the part between the
        // cap centres. Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0,
        // which is a sphere.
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
        // A trailing incomplete triangle is dropped: 8 indices give 6 usable ones.
        const size_t usable = mesh->indices.size() - mesh->indices.size() % 3;
        for (size_t i = 0; i < usable; ++i)
        {
            if (mesh->indices[i] >= mesh->vertices.size())
            {
                Log::Warning(kTag,
                             "mesh collider on \"" + c.gameObject().name + "\" has an index out of range");
                // One bad index discards the whole mesh, because the empty list makes the function
                // return without a shape.
                s.meshIndices.clear();
                break;
            }
            s.meshIndices.push_back(static_cast<int>(mesh->indices[i]));
        }
        if (s.meshIndices.empty())
            return;
        // Bullet keeps pointers to these vectors and does not copy them, so they must stay
        // unchanged for as long as the shape lives. Taking element 0 is valid here, since an index
        // that passed the range check proves there is a vertex.
        auto* array = new btTriangleIndexVertexArray(
            static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(s.meshVertices.size()), &s.meshVertices[0].x, sizeof(Vec3));
        s.mesh.reset(array);
        s.shape = std::make_unique<btBvhTriangleMeshShape>(array, true);
    }
}

void PhysicsWorld::SnapshotChain(ShapeRecord& s)
{
    // Holds the collider's transform first, then each parent up to the root; StaticMoved walks the
    // live chain in the same order.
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
        // The pointer comparison comes first: it catches a changed parent, and stops a null t from
        // being dereferenced when the live chain has become shorter.
        if (t != snap.transform || t->LocalPosition() != snap.position ||
            t->LocalRotation() != snap.rotation || t->LocalScale() != snap.scale)
            return true;
        t = t->Parent();
    }
    // Anything left over means a new parent was put above the old root.
    return t != nullptr;
}

void PhysicsWorld::PlaceStaticObject(ShapeRecord& s)
{
    const Transform& t = s.collider->transform();
    btTransform pose;
    // The centre is in the collider's local space, so it passes through the full transform, while
    // the object itself takes only position and rotation. Scale is already built into the shape.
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
    // The search starts at the collider's own object, so the nearest registered body wins over one
    // further up.
    for (const Transform* t = &c.transform(); t; t = t->Parent())
    {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->m_record)
        {
            s.body = rb->m_record;
            break;
        }
    }
    // Set before the early returns, so a collider that yields no shape still counts as placed.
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
        // A solid collider on a body gets no collision object of its own. It joins the body's
        // list, and the flag asks for the body's shape to be rebuilt.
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
    // ShapeAt uses this index and pointer to get from a Bullet object back to its record.
    s.object->setUserIndex(kShapeObject);
    s.object->setUserPointer(&s);
    s.object->setFriction(c.friction);
    s.object->setRestitution(c.bounciness);
    int flags = 0;
    // Contacts are still found, which the trigger events depend on, but the solver does not push
    // anything apart.
    if (s.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.body)
    {
        // A trigger riding on a body: moved with it after every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        s.body->triggers.push_back(&s);
        // The world updates the boxes of active objects only, so a trigger that fell asleep would
        // leave its box behind as the body moves.
        s.object->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        s.object->setActivationState(ISLAND_SLEEPING);
        SnapshotChain(s);
    }
    s.object->setCollisionFlags(flags);
    // The pose must be set before the object is added, because Bullet computes the broadphase box
    // from it at that moment.
    PlaceStaticObject(s);
    // The filter groups let everything through; layers and triggers are decided by the pair filter
    // and the query callbacks.
    m_world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Unplace(ShapeRecord& s)
{
    if (s.object)
    {
        // The world holds a plain pointer, so the object must leave it before being destroyed.
        m_world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body)
    {
        // Uses the trigger flag stored by Place, as the collider's isTrigger may have changed
        // since and would point to the wrong list.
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
    // The exits are made from m_previous, so erasing comes after queueing them. Without the erase,
    // QueueEvents would find the pairs missing from the new contacts and report a second exit.
    m_previous.erase(std::remove_if(m_previous.begin(), m_previous.end(),
                                    [&](const PairContact& p) { return p.a == &s || p.b == &s; }),
                     m_previous.end());
    s.body = nullptr;
    s.childIndex = -1;
    s.placed = false;
    m_structureDirty = true;
    m_watchDirty = true;
}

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

} // namespace engine::physics_detail
