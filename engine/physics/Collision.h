#pragma once
// What contact callbacks and ray casts report.
#include "engine/base/Math.h"

#include <array>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint
{
    Vec3 point{0.0f};        ///< world, metres
    Vec3 normal{0.0f};       ///< unit, pointing from the other side towards the receiver
    float separation = 0.0f; ///< metres, negative when penetrating
};

/// A contact as one side sees it: every field describes the OTHER side. In an exit caused by the
/// other side being destroyed, collider, gameObject and rigidbody are null.
struct Collision
{
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr; ///< null when the other side is static
    Vec3 relativeVelocity{0.0f};    ///< m/s, other's velocity minus ours at the first contact point
    Vec3 impulse{0.0f};             ///< N·s, total impulse of the step applied to the receiver
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};

    /// The object that was hit as a whole: the other rigid body's transform, or the collider's when
    /// it is static; null when the other side is gone.
    Transform* transform() const;
};

struct RaycastHit
{
    Vec3 point{0.0f};      ///< world, metres
    Vec3 normal{0.0f};     ///< unit surface normal
    float distance = 0.0f; ///< metres from the ray's origin
    Collider* collider = nullptr;
};

} // namespace engine
