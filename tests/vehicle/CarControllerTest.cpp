// The controller's rules, step by step: Move is called directly on a settled car whose body
// nothing else drives, and the wheel colliders' fields are read back.
#include "CarWorld.h"

#include <cmath>
#include <limits>

namespace kerbside::test
{
namespace
{
using engine::Vec3;

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kUnwritten = 7.0f; // a torque no rule writes, to see which wheels a step touched

class CarControllerTest : public ::testing::Test
{
protected:
    CarControllerTest() : world(LoadAssetCar("civic.json"))
    {
        world.Seconds(1.0f); // start, land and settle
        c().m_BrakeTorque = 1500.0f;
        c().m_ReverseTorque = 1000.0f;
    }

    CarController& c() { return world.controller(); }
    void MarkWheels()
    {
        for (int i = 0; i < 4; ++i)
        {
            world.wheel(i).motorTorque = kUnwritten;
            world.wheel(i).brakeTorque = kUnwritten;
        }
    }
    /// A velocity along the car's heading, turned by yawDegrees.
    void SetVelocity(float metresPerSecond, float yawDegrees = 0.0f)
    {
        const Vec3 forward = world.car.body->transform().Forward();
        world.body().SetVelocity(engine::AngleAxis(yawDegrees, Vec3(0, 1, 0)) * forward * metresPerSecond);
    }

    CarWorld world;
};

TEST_F(CarControllerTest, StartSetsHandbrakeCentreOfMassAndStartingTorque)
{
    EXPECT_EQ(CarController::instance, &c());
    EXPECT_EQ(c().m_Rigidbody, &world.body());
    EXPECT_EQ(c().m_MaxHandbrakeTorque, kMax);
    EXPECT_EQ(world.body().centerOfMass(), c().m_CentreOfMassOffset);

    CarWorld fresh(LoadAssetCar("civic.json"));
    fresh.controller().m_TractionControl = 0.25f;
    fresh.controller().m_FullTorqueOverAllWheels = 1600.0f;
    fresh.Steps(1);
    // Start gives 1600 - 0.25 * 1600; nothing has called Move since.
    EXPECT_FLOAT_EQ(fresh.controller().m_CurrentTorque, 1200.0f);
}

TEST_F(CarControllerTest, InputsAreClampedAndFrontWheelsSteer)
{
    struct Case
    {
        float steering, accel, footbrake, handbrake;
        float steer, accelInput, brakeInput;
        bool handbrakeWritten;
    };
    const Case cases[] = {
        {2.0f, 1.5f, 0.5f, -3.0f, 30.0f, 1.0f, 0.0f, false},
        {-2.0f, -1.0f, -2.0f, 2.0f, -30.0f, 0.0f, 1.0f, true},
        {0.5f, 0.25f, -0.35f, 0.0f, 15.0f, 0.25f, 0.35f, false},
        {NAN, NAN, NAN, NAN, 0.0f, 0.0f, 0.0f, false},
    };
    c().m_MaximumSteerAngle = 30.0f;
    for (const Case& k : cases)
    {
        MarkWheels();
        world.wheel(2).steerAngle = 3.0f;
        c().Move(k.steering, k.accel, k.footbrake, k.handbrake);
        EXPECT_FLOAT_EQ(c().CurrentSteerAngle(), k.steer) << k.steering;
        EXPECT_FLOAT_EQ(world.wheel(0).steerAngle, k.steer);
        EXPECT_FLOAT_EQ(world.wheel(1).steerAngle, k.steer);
        EXPECT_EQ(world.wheel(2).steerAngle, 3.0f) << "rear wheels never steer";
        EXPECT_FLOAT_EQ(c().AccelInput(), k.accelInput);
        EXPECT_FLOAT_EQ(c().BrakeInput(), k.brakeInput);
        EXPECT_EQ(world.wheel(3).brakeTorque == kMax, k.handbrakeWritten);
    }
}

TEST_F(CarControllerTest, DriveTorqueGoesToTheDrivenWheelsOnly)
{
    struct Case
    {
        CarDriveType type;
        float share[4]; // of m_CurrentTorque; NAN: not written
    };
    const Case cases[] = {
        {CarDriveType::FourWheelDrive, {0.25f, 0.25f, 0.25f, 0.25f}},
        {CarDriveType::FrontWheelDrive, {0.5f, 0.5f, NAN, NAN}},
        {CarDriveType::RearWheelDrive, {NAN, NAN, 0.5f, 0.5f}},
    };
    for (const Case& k : cases)
    {
        c().m_CarDriveType = k.type;
        c().m_CurrentTorque = 1800.0f;
        c().m_TractionControl = 0.0f;
        MarkWheels();
        // A stationary car with the foot brake at 1: it clamps to 0, so the brakes stay as they were.
        c().Move(0.0f, 1.0f, 1.0f, 0.0f);
        for (int i = 0; i < 4; ++i)
        {
            const float expected = std::isnan(k.share[i]) ? kUnwritten : 1800.0f * k.share[i];
            EXPECT_FLOAT_EQ(world.wheel(i).motorTorque, expected)
                << static_cast<int>(k.type) << " wheel " << i;
            EXPECT_EQ(world.wheel(i).brakeTorque, kUnwritten);
        }
    }
}

TEST_F(CarControllerTest, FootBrakeReversesAtRestAndBrakesWhileRollingForwards)
{
    MarkWheels();
    c().Move(0.0f, 0.0f, -0.35f, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(world.wheel(i).brakeTorque, 0.0f);
        EXPECT_FLOAT_EQ(world.wheel(i).motorTorque, -0.35f * 1000.0f);
    }

    SetVelocity(6.0f / CarController::kMetresPerSecondToMph);
    MarkWheels();
    c().Move(0.0f, 0.0f, -0.35f, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(world.wheel(i).brakeTorque, 0.35f * 1500.0f);
        EXPECT_EQ(world.wheel(i).motorTorque, 0.0f) << "accel 0 on a four-wheel-drive car";
    }

    // Rolling forwards with no foot brake releases the brakes.
    c().Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(world.wheel(0).brakeTorque, 0.0f);
}

// Both tests of "rolling forwards" are strict: exactly 5 mph, or exactly 50 degrees off the heading,
// already counts as not rolling forwards, so the foot brake reverses.
TEST_F(CarControllerTest, RollingForwardsBoundariesAreStrict)
{
    // Straight along +Z with no helper turning it, so the body's speed is exactly the one set.
    world.car.body->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    c().m_SteerHelper = 0.0f;
    // The speed whose miles per hour come out as exactly 5 in the controller's own arithmetic.
    float speed = 5.0f / CarController::kMetresPerSecondToMph;
    for (int i = 0; i < 8 && speed * CarController::kMetresPerSecondToMph != 5.0f; ++i)
        speed = std::nextafter(speed, speed * CarController::kMetresPerSecondToMph < 5.0f ? 1e9f : 0.0f);
    SetVelocity(speed);
    ASSERT_EQ(c().CurrentSpeed(), 5.0f);
    MarkWheels();
    c().Move(0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(world.wheel(0).brakeTorque, 0.0f);
    EXPECT_EQ(world.wheel(0).motorTorque, -1000.0f);

    // A velocity exactly 50 degrees off the heading, as the controller measures the angle: not every
    // float direction hits 50 exactly, so look around a few speeds for one that does.
    const Vec3 forward(0.0f, 0.0f, 1.0f);
    Vec3 velocity(0.0f);
    bool found = false;
    for (float magnitude = 3.0f; magnitude < 6.0f && !found; magnitude += 0.01f)
    {
        velocity =
            Vec3(std::sin(50.0f * engine::math::kDegToRad), 0.0f, std::cos(50.0f * engine::math::kDegToRad)) *
            magnitude;
        for (int i = 0; i < 16 && !found; ++i)
        {
            found = CarController::VectorAngle(forward, velocity) == 50.0f;
            if (!found)
                velocity.x = std::nextafter(
                    velocity.x, CarController::VectorAngle(forward, velocity) < 50.0f ? 1e9f : -1e9f);
        }
    }
    ASSERT_TRUE(found);
    world.body().SetVelocity(velocity);
    ASSERT_EQ(CarController::VectorAngle(world.car.body->transform().Forward(), world.body().velocity()),
              50.0f);
    MarkWheels();
    c().Move(0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(world.wheel(0).brakeTorque, 0.0f);

    SetVelocity(4.0f, 49.0f);
    MarkWheels();
    c().Move(0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(world.wheel(0).brakeTorque, 1500.0f);
}

TEST_F(CarControllerTest, HandbrakeHoldsAllWheelsUntilReleasedOrReversed)
{
    c().Move(0.4f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.wheel(i).brakeTorque, kMax) << i;

    // Letting go of the handbrake and pressing the accelerator leaves the wheels braked...
    c().Move(0.0f, 1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.wheel(i).brakeTorque, kMax) << i;
    // ...until the tyres are reset, which touches nothing but the brakes.
    const float motor = world.wheel(0).motorTorque;
    c().ResetTiresTorque();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.wheel(i).brakeTorque, 0.0f) << i;
    EXPECT_EQ(world.wheel(0).motorTorque, motor);

    // A reverse step frees the wheels as well.
    c().Move(0.0f, 0.0f, 0.0f, 1.0f);
    c().Move(0.0f, 0.0f, -0.35f, 0.0f);
    EXPECT_EQ(world.wheel(3).brakeTorque, 0.0f);
}

TEST_F(CarControllerTest, FrontDriveKeepsReverseTorqueOnRearWheelsAfterShiftingBack)
{
    c().m_CarDriveType = CarDriveType::FrontWheelDrive;
    c().m_TractionControl = 0.0f;
    c().Move(0.0f, 0.0f, -1.0f, 0.0f);
    c().Move(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(world.wheel(0).motorTorque, c().m_CurrentTorque * 0.5f);
    EXPECT_EQ(world.wheel(2).motorTorque, -1000.0f);
    EXPECT_EQ(world.wheel(3).motorTorque, -1000.0f);
}

TEST_F(CarControllerTest, SteerHelperTurnsVelocityWithSmallHeadingChangesOnly)
{
    struct Case
    {
        float oldHeading, heading, expectedTurn;
    };
    const Case cases[] = {
        {10.0f, 15.0f, 2.5f}, // half of the change with a helper of 0.5
        {20.0f, 10.5f, -4.75f}, {0.0f, 9.5f, 4.75f},
        {0.0f, 10.5f, 0.0f},  // 10 degrees or more is a jump, not steering
        {359.0f, 1.0f, 0.0f}, // the wrap is a jump of 358
    };
    c().m_SteerHelper = 0.5f;
    for (const Case& k : cases)
    {
        world.car.body->transform().SetRotation(engine::QuatFromEuler({0.0f, k.heading, 0.0f}));
        c().m_OldRotation = k.oldHeading;
        const Vec3 before(3.0f, 0.0f, 4.0f);
        world.body().SetVelocity(before);
        c().Move(0.0f, 0.0f, 0.0f, 0.0f);
        const Vec3 expected = engine::AngleAxis(k.expectedTurn, Vec3(0, 1, 0)) * before;
        const Vec3 after = world.body().velocity();
        EXPECT_NEAR(after.x, expected.x, 1e-4f) << k.oldHeading << " to " << k.heading;
        EXPECT_NEAR(after.z, expected.z, 1e-4f) << k.oldHeading << " to " << k.heading;
        EXPECT_NEAR(c().m_OldRotation, k.heading, 1e-3f);
    }
}

TEST(CarControllerAirborne, SteerHelperWaitsForAllFourWheels)
{
    CarWorldOptions options;
    options.withGround = false;
    options.position = {0.0f, 50.0f, 0.0f};
    CarWorld world(LoadAssetCar("civic.json"), options);
    world.Steps(2);
    CarController& c = world.controller();
    c.m_SteerHelper = 1.0f;
    c.m_OldRotation = 3.0f;
    world.car.body->transform().SetRotation(engine::QuatFromEuler({0.0f, 8.0f, 0.0f}));
    world.body().SetVelocity({0.0f, 0.0f, 5.0f});
    c.Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(c.m_OldRotation, 3.0f);
    EXPECT_NEAR(world.body().velocity().x, 0.0f, 1e-6f);
}

TEST_F(CarControllerTest, SpeedCapUsesItsUnitButGearsUseMilesPerHour)
{
    c().m_SpeedType = SpeedType::KPH;
    c().m_Topspeed = 200.0f;
    c().m_GearNum = 0;
    SetVelocity(100.0f);
    for (int i = 0; i < 6; ++i)
        c().Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(glm::length(world.body().velocity()), 200.0f / 3.6f, 1e-3f);
    // 55.6 m/s is 124 mph, 0.62 of "200": gear 3 (band 0.6 to 0.8), not the top gear.
    EXPECT_EQ(c().m_GearNum, 3);

    c().m_SpeedType = SpeedType::MPH;
    SetVelocity(100.0f);
    c().Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(c().CurrentSpeed(), 200.0f, 1e-2f);
}

TEST_F(CarControllerTest, GearsClimbOneStepAtATimeAndRevsFollowTheBand)
{
    c().m_Topspeed = 200.0f;
    std::vector<int> gears;
    for (int i = 0; i < 4; ++i)
    {
        SetVelocity(100.0f / CarController::kMetresPerSecondToMph);
        c().Move(0.0f, 0.0f, 0.0f, 0.0f);
        gears.push_back(c().m_GearNum);
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 2, 2}));

    for (int i = 0; i < 300; ++i)
    {
        SetVelocity(100.0f / CarController::kMetresPerSecondToMph);
        c().Move(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Halfway through gear 2's band: the factor settles at 0.5, between the low end
    // CurveFactor(0.4) = 0.64 and the high end 1.
    EXPECT_NEAR(c().m_GearFactor, 0.5f, 1e-3f);
    EXPECT_NEAR(c().Revs(), 0.82f, 1e-3f);

    // Stopping drops at most one gear per step.
    world.body().SetVelocity(Vec3(0.0f));
    c().Move(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(c().m_GearNum, 1);
}

TEST_F(CarControllerTest, TractionControlMovesTorqueTowardsTheCeiling)
{
    struct Case
    {
        CarDriveType type;
        float traction, slipLimit, start, ceiling, expected;
    };
    const Case cases[] = {
        {CarDriveType::FourWheelDrive, 0.5f, 0.3f, 1000.0f, 2000.0f, 1020.0f}, // 4 wheels without slip
        {CarDriveType::RearWheelDrive, 0.5f, 0.3f, 1000.0f, 2000.0f, 1010.0f}, // 2 wheels checked
        {CarDriveType::FourWheelDrive, 0.5f, 0.3f, 1995.0f, 2000.0f, 2000.0f}, // capped
        {CarDriveType::FourWheelDrive, 0.0f, 0.3f, 2000.0f, 1500.0f,
         1500.0f}, // a lowered ceiling cuts at once
        {CarDriveType::FourWheelDrive, 0.5f, -1.0f, 1000.0f, 2000.0f, 980.0f}, // every wheel "slipping"
        {CarDriveType::FrontWheelDrive, 0.5f, -1.0f, -1.0f, 2000.0f,
         -1.0f}, // below zero it climbs, then is cut again
    };
    for (const Case& k : cases)
    {
        c().m_CarDriveType = k.type;
        c().m_TractionControl = k.traction;
        c().m_SlipLimit = k.slipLimit;
        c().m_CurrentTorque = k.start;
        c().m_FullTorqueOverAllWheels = k.ceiling;
        c().Move(0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(c().m_CurrentTorque, k.expected) << k.start << " " << k.slipLimit;
    }
}

TEST_F(CarControllerTest, VisualWheelsFollowTheirColliders)
{
    // Poses are taken before the step steers, so the second step shows the first one's lock.
    c().Move(1.0f, 0.0f, 0.0f, 0.0f);
    c().Move(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        Vec3 position;
        engine::Quat rotation;
        world.wheel(i).GetWorldPose(position, rotation);
        const engine::Transform& mesh = world.car.wheelVisuals[static_cast<size_t>(i)]->transform();
        EXPECT_NEAR(glm::distance(mesh.Position(), position), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(engine::Angle(mesh.Rotation(), rotation), 0.0f, 0.1f) << i;
    }
}

TEST(CarControllerLifetime, InstanceIsClearedWithItsObject)
{
    {
        CarWorld world(LoadAssetCar("civic.json"));
        world.Steps(1);
        ASSERT_NE(CarController::instance, nullptr);
    }
    EXPECT_EQ(CarController::instance, nullptr);
}

} // namespace
} // namespace kerbside::test
