#pragma once
// A car wheel: a suspension ray along the body's down axis with a spring and a damper, and a tyre
// whose forward and sideways grip follow friction curves. The game writes motor torque, brake torque
// and steer angle; the world applies the forces to the car's Rigidbody every step. A little rolling
// resistance (1.5 % of the load) always acts like a light brake, which is what keeps a parked car
// from creeping; a sleeping car stays asleep until a wheel gets motor torque.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace engine
{

class Collider;
class Rigidbody;

namespace physics_detail
{
class PhysicsWorld;
struct WheelState;
struct BodyRecord;
void SimulateWheels(PhysicsWorld& world, BodyRecord& body, float dt);
} // namespace physics_detail

/// Suspension spring. The spring rests at targetPosition of the travel.
struct JointSpring
{
    float spring = 35000.0f; ///< N/m
    float damper = 4500.0f;  ///< N·s/m
    float targetPosition =
        0.5f; ///< where the unloaded spring rests along the travel: 1 fully extended .. 0 fully compressed
};

/// Grip against slip: rises to the extremum, falls to the asymptote, flat after. Values are
/// multiples of the wheel's load; stiffness scales the whole curve.
struct WheelFrictionCurve
{
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

struct WheelHit
{
    Vec3 point{0.0f};       ///< contact on the ground, world, metres
    Vec3 normal{0.0f};      ///< ground normal; zero when off the ground
    Vec3 forwardDir{0.0f};  ///< the tyre's rolling direction on the ground
    Vec3 sidewaysDir{0.0f}; ///< the tyre's right on the ground
    float force = 0.0f;     ///< suspension force, N
    /// (tyre surface speed - ground speed) / max(|ground speed|, 0.5 m/s): positive when the tyre
    /// spins faster than the road (wheelspin), -1 for a locked wheel sliding
    float forwardSlip = 0.0f;
    /// sideways speed / max(|forward speed|, 0.5 m/s), positive when sliding to the right
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Behaviour
{
public:
    float radius = 0.5f;                ///< metres
    float mass = 20.0f;                 ///< kg, for the wheel's spin inertia (0.5 m r²)
    float wheelDampingRate = 0.25f;     ///< N·m·s/rad, spin damping
    float suspensionDistance = 0.3f;    ///< metres of travel
    float forceAppPointDistance = 0.0f; ///< metres above the wheel's lowest point where tyre forces apply
    Vec3 center{0.0f}; ///< wheel centre at full compression (the mount), object space, metres
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Written by the game at any time; NaN is refused (the old value stays) with a warning.
    float motorTorque = 0.0f; ///< N·m on the wheel's axle; negative drives backwards
    float brakeTorque = 0.0f; ///< N·m, >= 0; any size up to infinity (infinity locks the wheel)
    float steerAngle = 0.0f;  ///< degrees about the body's up axis, positive to the right

    float rpm() const; ///< spin, revolutions per minute, positive rolling forwards
    bool isGrounded() const;
    Rigidbody* attachedRigidbody() const;
    /// Wheel centre and rotation, including suspension travel, steer and spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// The ground contact of the last step; false and a zeroed hit when off the ground.
    bool GetGroundHit(WheelHit& hit) const;
    /// Current compression of the suspension, metres (0 fully extended).
    float compression() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    WheelCollider();
    ~WheelCollider() override;

private:
    friend class physics_detail::PhysicsWorld;
    friend void physics_detail::SimulateWheels(physics_detail::PhysicsWorld&, physics_detail::BodyRecord&,
                                               float);
    physics_detail::WheelState* m_state; ///< the running state, owned here
    bool m_inWorld = false;
};

} // namespace engine
