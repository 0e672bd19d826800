#pragma once
// A body the physics world moves. Its shape is made of the colliders on its object and on its
// children; its pose is written back to its transform after every step.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace engine
{

namespace physics_detail
{
class PhysicsWorld;
struct BodyRecord;
} // namespace physics_detail

/// How AddForce and friends read their vector.
enum class ForceMode
{
    Force,         ///< newtons, applied over the step (scaled by mass)
    Acceleration,  ///< m/s², applied over the step, mass ignored
    Impulse,       ///< N·s, applied at once
    VelocityChange ///< m/s, applied at once, mass ignored
};

class Rigidbody : public Behaviour
{
public:
    // Settings; any of them may be written at any time and take effect at the next step.
    float mass = 1.0f;         ///< kg; values <= 0 or not finite are refused
    float drag = 0.0f;         ///< 1/s; each step v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f; ///< 1/s; each step w *= 1 / (1 + angularDrag * dt)
    bool useGravity = true;
    bool isKinematic = false; ///< moved only by its transform (or MovePosition/MoveRotation); pushes others
    float maxAngularVelocity = 7.0f; ///< rad/s, the spin is clamped to this after every step

    Vec3 velocity() const; ///< m/s, world
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const; ///< rad/s, world axis
    void SetAngularVelocity(Vec3 w);

    /// Centre of mass in the body's local space (metres); defaults to the object's origin.
    Vec3 centerOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;
    /// Restores the automatic centre of mass (the object's origin).
    void ResetCenterOfMass();

    Vec3 position() const; ///< world position of the object, metres
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force); ///< at the centre of mass
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force); ///< N·m (world axis)
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    /// Velocity of a world point moving with the body, m/s.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    /// Moves the body to a world position at the next step (kinematic bodies sweep there and push).
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::PhysicsWorld* World() const;

    physics_detail::BodyRecord* m_record = nullptr; ///< set while the body is in its world
    Vec3 m_velocity{0.0f}; ///< kept while out of the world, handed over when it enters
    Vec3 m_angularVelocity{0.0f};
    Vec3 m_centerOfMass{0.0f};
    bool m_customCenterOfMass = false;
};

} // namespace engine
