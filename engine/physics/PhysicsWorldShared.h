#pragma once
// Internal to the physics module: what the world's source files share (the log tag, how Bullet
// objects point back at our records, and the contact event a pair makes). Never included by game
// code.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine::physics_detail
{

inline constexpr const char* kTag = "physics";
/// A manifold point counts as touching within this gap (m); Bullet keeps points a little apart.
inline constexpr float kTouchDistance = 0.01f;
/// Bullet user indices: which record a collision object's user pointer holds.
inline constexpr int kBodyObject = 1;
inline constexpr int kShapeObject = 2;

inline bool Finite(const Vec3& v)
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

inline Side SideOf(const btCollisionObject* o)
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

/// The event one side of a pair hears.
inline ContactEvent MakeEvent(ContactEvent::Kind kind, const PairContact& p, bool forA)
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

} // namespace engine::physics_detail
