#pragma once
// The car's physics controller: turns the driver's four inputs into steer angles, drive torques and
// brake torques on the car's four wheel colliders, once per physics step, and keeps the visual
// wheels, the speed cap, the steer helper, downforce, traction control and a rev estimate around it.
// It reads no input itself: the driver input calls Move every physics step.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <limits>

namespace engine
{
class GameObject;
class Rigidbody;
class WheelCollider;
} // namespace engine

namespace kerbside
{

enum class CarDriveType
{
    FrontWheelDrive = 0,
    RearWheelDrive = 1,
    FourWheelDrive = 2
};

enum class SpeedType
{
    MPH = 0,
    KPH = 1
};

class CarController : public engine::Behaviour
{
public:
    // ---- Settings of one car (the builder sets them from the car's data) --------------------------
    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive; ///< which wheels get drive torque
    /// Front pair (the steered wheels) at 0 and 1, rear pair at 2 and 3.
    std::array<engine::WheelCollider*, 4> m_WheelColliders{};
    std::array<engine::GameObject*, 4> m_WheelMeshes{}; ///< visual wheels, same order; may be null
    engine::Vec3 m_CentreOfMassOffset{0.0f};            ///< body's centre of mass, body-local metres
    float m_MaximumSteerAngle = 30.0f;                  ///< steer angle at full lock, degrees
    float m_SteerHelper = 0.0f;             ///< 0..1 share of each heading change given to the velocity
    float m_TractionControl = 0.0f;         ///< 0..1 strength of traction control; 0 is off
    float m_FullTorqueOverAllWheels = 0.0f; ///< ceiling of the drive torque shared by the driven wheels, N·m
    float m_ReverseTorque = 0.0f;           ///< reverse torque per wheel at full reverse input, N·m
    float m_MaxHandbrakeTorque = 0.0f;      ///< brake torque per wheel at full handbrake, N·m (set at start)
    float m_Downforce = 100.0f;             ///< downforce, N per m/s of body speed
    SpeedType m_SpeedType = SpeedType::MPH; ///< unit of m_Topspeed
    float m_Topspeed = 200.0f;              ///< top speed in m_SpeedType units
    static inline int NoOfGears = 5;        ///< gears of the rev estimate, shared by every car
    float m_RevRangeBoundary = 1.0f;        ///< upper end of each gear's low rev range, 0..1
    float m_SlipLimit = 0.0f;               ///< forward slip at which traction control cuts torque
    float m_BrakeTorque = 0.0f;             ///< foot-brake torque per wheel at full foot brake, N·m

    // ---- Running state (written only by this controller) -----------------------------------------
    float m_SteerAngle = 0.0f;                ///< steer angle applied in the last step, degrees
    int m_GearNum = 0;                        ///< current gear, 0..NoOfGears-1
    float m_GearFactor = 0.0f;                ///< smoothed position of the speed within the gear's band, 0..1
    float m_OldRotation = 0.0f;               ///< heading at the end of the last steer-helper pass, degrees
    float m_CurrentTorque = 0.0f;             ///< drive torque now shared by the driven wheels, N·m
    engine::Rigidbody* m_Rigidbody = nullptr; ///< the body on this object (found at start)

    /// The player's car controller, while its object exists.
    static inline CarController* instance = nullptr;

    /// Brake torque of a full handbrake: the largest finite float, N·m.
    static constexpr float kHandbrakeTorque = std::numeric_limits<float>::max();
    static constexpr float kMetresPerSecondToMph = 2.23693629f;
    static constexpr float kMetresPerSecondToKph = 3.6f;

    // ---- Outputs ---------------------------------------------------------------------------------
    float CurrentSpeed() const;                   ///< body speed in miles per hour, whatever the unit
    float MaxSpeed() const { return m_Topspeed; } ///< m_Topspeed, in m_SpeedType units
    float CurrentSteerAngle() const { return m_SteerAngle; } ///< degrees
    float AccelInput() const { return m_accelInput; }        ///< clamped accelerator of the last Move, 0..1
    float BrakeInput() const { return m_brakeInput; }        ///< foot-brake amount of the last Move, 0..1
    float Revs() const { return m_revs; }                    ///< engine-rev estimate, 0..1

    /// One physics step of the car. steering -1 (left)..1 (right); accel 0..1; footbrake -1..0 whose
    /// magnitude is the foot brake, or reverse while not rolling forwards; handbrake 0..1. Inputs
    /// outside these ranges are clamped. Allocates nothing.
    void Move(float steering, float accel, float footbrake, float handbrake);
    /// Releases the brakes of all four wheels (brake torque 0); nothing else changes.
    void ResetTiresTorque();

    /// Angle between two directions, degrees 0..180; 0 when either is zero.
    static float VectorAngle(const engine::Vec3& a, const engine::Vec3& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateWheelPoses();
    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void ApplyHandbrake(float handbrake);
    void CalculateRevs();
    void GearChanging();
    void AddDownForce();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    bool IsRollingForwards() const;
    float SpeedRatio() const;

    engine::Quat m_bodyRotation{1, 0, 0, 0}; ///< the body's world rotation during the current Move
    float m_accelInput = 0.0f;
    float m_brakeInput = 0.0f;
    float m_revs = 0.0f;
};

} // namespace kerbside
