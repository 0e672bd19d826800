/*
 * Runs one car's physics step through Move, which clamps the inputs, then steers, drives, caps the
 * speed, brakes, estimates revs and gear, and adds downforce. Traction control comes last and
 * adjusts m_CurrentTorque, which the next Move hands to the driven wheels, so wheel slip acts one
 * step later. Start has to run before the first Move, because it finds the Rigidbody and sets the
 * starting torque. Null wheel slots are skipped throughout, though a single one switches the steer
 * helper off.
 */
#include "vehicle/CarController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

namespace kerbside
{

namespace
{
// Inputs come from touch controls and axes; a NaN would poison every torque it reaches, so it
// counts as no input.
float ClampInput(float v, float lo, float hi)
{
    return std::isnan(v) ? 0.0f : engine::math::Clamp(v, lo, hi);
}

// Ease-out curve from 0 to 1 that rises fastest at the start: 0.4 gives 1 - 0.6 * 0.6 = 0.64.
float CurveFactor(float x)
{
    return 1.0f - (1.0f - x) * (1.0f - x);
}

// Unclamped, as the rev estimate is written; its t values stay within 0..1 on their own.
float ULerp(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}
} // namespace

// ---- Lifecycle -------------------------------------------------------------------------------------

void CarController::Awake()
{
    // With several controllers, the last one to wake holds the slot.
    instance = this;
}

void CarController::Start()
{
    if (m_WheelColliders[0])
    {
        if (engine::Rigidbody* body = m_WheelColliders[0]->attachedRigidbody())
            body->SetCenterOfMass(m_CentreOfMassOffset);
    }
    // Replaces whatever was set before Start.
    m_MaxHandbrakeTorque = kHandbrakeTorque;
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // Traction control holds back its share at first: 2000 N·m at strength 0.5 starts at 1000 and
    // AdjustTorque builds it up. At strength 0 the full torque is there at once and never changes.
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
}

void CarController::OnDestroy()
{
    // Another controller may have taken the slot since, and its pointer must survive this one's
    // end.
    if (instance == this)
        instance = nullptr;
}

// ---- Outputs ---------------------------------------------------------------------------------------

float CarController::CurrentSpeed() const
{
    return m_Rigidbody ? glm::length(m_Rigidbody->velocity()) * kMetresPerSecondToMph : 0.0f;
}

float CarController::VectorAngle(const engine::Vec3& a, const engine::Vec3& b)
{
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    const float cosine = engine::math::Clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * engine::math::kRadToDeg;
}

// ---- The step --------------------------------------------------------------------------------------

void CarController::Move(float steering, float accel, float footbrake, float handbrake)
{
    // The body does not turn during the step's own work, so its rotation is read once.
    m_bodyRotation = transform().Rotation();
    UpdateWheelPoses();

    steering = ClampInput(steering, -1.0f, 1.0f);
    m_accelInput = accel = ClampInput(accel, 0.0f, 1.0f);
    // The foot brake arrives as -1..0 and is a positive amount from here on: -0.3 becomes 0.3, and
    // a positive input counts as none.
    m_brakeInput = footbrake = -ClampInput(footbrake, -1.0f, 0.0f);
    handbrake = ClampInput(handbrake, 0.0f, 1.0f);

    // Only the front pair steers; the rear wheels follow.
    m_SteerAngle = steering * m_MaximumSteerAngle;
    for (int i = 0; i < 2; ++i)
    {
        if (m_WheelColliders[i])
            m_WheelColliders[i]->steerAngle = m_SteerAngle;
    }

    SteerHelper();
    ApplyDrive(accel, footbrake);
    CapSpeed();
    // Has to follow ApplyDrive, which writes the same brake torques: a pulled handbrake replaces
    // the foot brake's value, while a released one leaves it standing.
    ApplyHandbrake(handbrake);
    CalculateRevs();
    GearChanging();
    AddDownForce();
    TractionControl();
}

// Brake torque stays on a wheel until it is overwritten, and Move writes none while the car is not
// rolling forwards and both brakes are released. This clears it directly.
void CarController::ResetTiresTorque()
{
    for (engine::WheelCollider* wheel : m_WheelColliders)
    {
        if (wheel)
            wheel->brakeTorque = 0.0f;
    }
}

void CarController::UpdateWheelPoses()
{
    // Visual wheels usually hang under the body: placing those in the body's frame directly spares
    // a matrix inverse per wheel every step. Any other parent takes the general route.
    const engine::Transform& body = transform();
    const engine::Vec3 bodyPosition = body.Position();
    const engine::Quat toBody = glm::inverse(m_bodyRotation);
    const engine::Vec3 bodyScale = body.LossyScale();
    // The direct route divides by the scale, so a zero on any axis must go the general way.
    const bool plainScale = bodyScale.x != 0.0f && bodyScale.y != 0.0f && bodyScale.z != 0.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        engine::GameObject* mesh = m_WheelMeshes[i];
        if (!m_WheelColliders[i] || !mesh)
            continue;
        engine::Vec3 position;
        engine::Quat rotation;
        m_WheelColliders[i]->GetWorldPose(position, rotation);
        engine::Transform& t = mesh->transform();
        if (t.Parent() == &body && plainScale)
        {
            // Undoes the body's position, rotation and scale in that order: for an unturned body
            // at x = 10 with scale 2, a wheel at x = 11 gets local x = 0.5.
            t.SetLocalPosition(toBody * (position - bodyPosition) / bodyScale);
            t.SetLocalRotation(toBody * rotation);
        }
        else
        {
            t.SetPosition(position);
            t.SetRotation(rotation);
        }
    }
}

// Turns the velocity along with part of the body's heading change, which makes the car follow its
// nose instead of sliding. The early returns leave m_OldRotation as it was, so the first step with
// all wheels down again compares against the heading from before the jump.
void CarController::SteerHelper()
{
    // With a wheel in the air the heading is not the tyres' doing, so the velocity keeps its own.
    for (engine::WheelCollider* wheel : m_WheelColliders)
    {
        if (!wheel)
            return;
        engine::WheelHit hit;
        wheel->GetGroundHit(hit);
        if (hit.normal == engine::Vec3(0.0f))
            return;
    }
    const float heading = engine::EulerFromQuat(m_bodyRotation).y;
    // A jump of 10 degrees or more is the 0/360 wrap or a teleport, not steering.
    if (std::abs(m_OldRotation - heading) < 10.0f && m_Rigidbody)
    {
        // With a helper of 0.5, a heading going from 30 to 32 degrees turns the velocity by 1
        // degree.
        const float turn = (heading - m_OldRotation) * m_SteerHelper;
        const engine::Quat velocityTurn = engine::AngleAxis(turn, engine::Vec3(0, 1, 0));
        m_Rigidbody->SetVelocity(velocityTurn * m_Rigidbody->velocity());
    }
    // Stored even when the jump was ignored, so passing from 359 to 1 degree costs one step of
    // help and the next step compares against 1.
    m_OldRotation = heading;
}

// True above 5 mph with the velocity within 50 degrees of the nose. A car that is slow, sliding
// sideways or rolling back fails this, and the foot brake then means reverse.
bool CarController::IsRollingForwards() const
{
    return CurrentSpeed() > 5.0f && m_Rigidbody &&
           VectorAngle(m_bodyRotation * engine::Vec3(0, 0, 1), m_Rigidbody->velocity()) < 50.0f;
}

void CarController::ApplyDrive(float accel, float footbrake)
{
    auto drive = [this](int index, float torque)
    {
        if (m_WheelColliders[index])
            m_WheelColliders[index]->motorTorque = torque;
    };
    switch (m_CarDriveType)
    {
    case CarDriveType::FourWheelDrive:
        // The shares add up to m_CurrentTorque in every layout: four quarters here, two halves
        // below.
        for (int i = 0; i < 4; ++i)
            drive(i, accel * m_CurrentTorque * 0.25f);
        break;
    case CarDriveType::FrontWheelDrive:
        drive(1, accel * m_CurrentTorque * 0.5f);
        drive(0, accel * m_CurrentTorque * 0.5f);
        break;
    case CarDriveType::RearWheelDrive:
        drive(3, accel * m_CurrentTorque * 0.5f);
        drive(2, accel * m_CurrentTorque * 0.5f);
        break;
    }

    // The foot brake brakes a car rolling forwards and reverses one that is not, on every wheel.
    const bool rollingForwards = IsRollingForwards();
    for (engine::WheelCollider* wheel : m_WheelColliders)
    {
        if (!wheel)
            continue;
        // Also runs with the pedal released, when it writes 0 and so lifts an earlier brake
        // torque.
        if (rollingForwards)
            wheel->brakeTorque = m_BrakeTorque * footbrake;
        else if (footbrake > 0.0f)
        {
            // Torque left from braking would hold the car against the reverse drive. The motor
            // torque replaces the accelerator's, so with both pedals down the car reverses.
            wheel->brakeTorque = 0.0f;
            wheel->motorTorque = -m_ReverseTorque * footbrake;
        }
    }
}

void CarController::CapSpeed()
{
    if (!m_Rigidbody)
        return;
    float unitsPerMetrePerSecond = 0.0f;
    switch (m_SpeedType)
    {
    case SpeedType::MPH:
        unitsPerMetrePerSecond = kMetresPerSecondToMph;
        break;
    case SpeedType::KPH:
        unitsPerMetrePerSecond = kMetresPerSecondToKph;
        break;
    default:
        return;
    }
    const engine::Vec3 velocity = m_Rigidbody->velocity();
    const float speed = glm::length(velocity);
    // Shortens the velocity without changing its direction: a 180 km/h limit is 50 m/s, so 55 m/s
    // is cut to 50. The whole vector counts, falling included.
    if (speed * unitsPerMetrePerSecond > m_Topspeed)
        m_Rigidbody->SetVelocity(velocity / speed * (m_Topspeed / unitsPerMetrePerSecond));
}

void CarController::ApplyHandbrake(float handbrake)
{
    if (handbrake <= 0.0f)
        return;
    const float torque = handbrake * m_MaxHandbrakeTorque;
    for (engine::WheelCollider* wheel : m_WheelColliders)
    {
        if (wheel)
            wheel->brakeTorque = torque;
    }
}

// ---- Revs and gears --------------------------------------------------------------------------------

float CarController::SpeedRatio() const
{
    return std::abs(CurrentSpeed() / MaxSpeed());
}

// Places the speed within the current gear's band, then maps that to the gear's rev range. In gear
// 2 of 5 at ratio 0.5 the band is 0.4..0.6 and the target 0.5; with a boundary of 1 the range is
// 0.64..1, so the revs settle at 0.82.
void CarController::CalculateRevs()
{
    const float gears = static_cast<float>(NoOfGears);
    const float gear = static_cast<float>(m_GearNum);
    const float target = engine::math::InverseLerp(gear / gears, (gear + 1.0f) / gears, SpeedRatio());
    // Eases towards the target so the revs do not jump on a gear change: a step of 0.02 s covers a
    // tenth of the gap.
    m_GearFactor = engine::math::Lerp(m_GearFactor, target, GetTime().DeltaTime() * 5.0f);

    const float gearShare = gear / gears;
    const float low = ULerp(0.0f, m_RevRangeBoundary, CurveFactor(gearShare));
    const float high = ULerp(m_RevRangeBoundary, 1.0f, gearShare);
    m_revs = ULerp(low, high, m_GearFactor);
}

// Shifts at most one gear per step, since a ratio low enough to shift down cannot pass the test
// for shifting back up. A ratio exactly on a band's edge keeps the gear: in gear 1 of 5, 0.4 stays
// and 0.5 goes to gear 2.
void CarController::GearChanging()
{
    const float ratio = SpeedRatio();
    const float gears = static_cast<float>(NoOfGears);
    if (m_GearNum > 0 && ratio < static_cast<float>(m_GearNum) / gears)
        --m_GearNum;
    if (ratio > static_cast<float>(m_GearNum + 1) / gears && m_GearNum < NoOfGears - 1)
        ++m_GearNum;
}

// ---- Downforce and traction ------------------------------------------------------------------------

void CarController::AddDownForce()
{
    if (!m_WheelColliders[0])
        return;
    engine::Rigidbody* body = m_WheelColliders[0]->attachedRigidbody();
    if (!body)
        return;
    // Pushes along the body's own down axis, not the world's, so a tilted car is pressed towards
    // its wheels. At 100 N per m/s, 20 m/s gives 2000 N.
    body->AddForce(-(m_bodyRotation * engine::Vec3(0, 1, 0)) * m_Downforce * glm::length(body->velocity()));
}

// Each driven wheel adjusts the one shared torque in turn, so at strength 1 four-wheel drive can
// move it by 40 N·m per step and two-wheel drive by 20.
void CarController::TractionControl()
{
    auto check = [this](int index)
    {
        if (!m_WheelColliders[index])
            return;
        engine::WheelHit hit;
        m_WheelColliders[index]->GetGroundHit(hit);
        AdjustTorque(hit.forwardSlip);
    };
    switch (m_CarDriveType)
    {
    case CarDriveType::FourWheelDrive:
        for (int i = 0; i < 4; ++i)
            check(i);
        break;
    case CarDriveType::RearWheelDrive:
        check(2);
        check(3);
        break;
    case CarDriveType::FrontWheelDrive:
        check(0);
        check(1);
        break;
    }
}

void CarController::AdjustTorque(float forwardSlip)
{
    // The torque test stops the cuts once the value is below zero: at strength 1, 5 drops to -5,
    // and the next call raises it to 5 again even if the wheel still slips.
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f)
    {
        m_CurrentTorque -= 10.0f * m_TractionControl;
    }
    else
    {
        m_CurrentTorque += 10.0f * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels)
            m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}

} // namespace kerbside
