#pragma once
// Shapes. A collider on an object with a Rigidbody (or below one) is part of that body; one with no
// Rigidbody above it is static. Shape fields are read when the collider enters the world (when it is
// enabled); disable and enable it to apply a new size.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Rigidbody;

namespace physics_detail
{
class PhysicsWorld;
struct ShapeRecord;
} // namespace physics_detail

/// An axis-aligned box in world space, metres.
struct Bounds
{
    Vec3 center{0.0f};
    Vec3 extents{0.0f}; ///< half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const;
};

class Collider : public Behaviour
{
public:
    bool isTrigger = false;  ///< reports overlaps, never pushes; may change at any time
    Vec3 center{0.0f};       ///< offset in the object's local space, metres
    float friction = 0.6f;   ///< Coulomb coefficient, 0..1 typical
    float bounciness = 0.0f; ///< restitution, 0..1

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape as placed now.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;

private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::ShapeRecord* m_record = nullptr; ///< set while the collider is in its world
};

class BoxCollider : public Collider
{
public:
    Vec3 size{1.0f}; ///< metres, local axes (the object's scale applies)
};

class SphereCollider : public Collider
{
public:
    float radius = 0.5f; ///< metres (the largest scale axis applies)
};

class CapsuleCollider : public Collider
{
public:
    float radius = 0.5f; ///< metres
    float height = 2.0f; ///< metres, end to end including the caps
    int direction = 1;   ///< axis of the capsule: 0 x, 1 y, 2 z
};

/// A triangle mesh; static only (on a Rigidbody it is ignored with a warning).
class MeshCollider : public Collider
{
public:
    std::vector<Vec3> vertices;    ///< local space, metres
    std::vector<uint32_t> indices; ///< three per triangle
};

} // namespace engine
