// Each shipped car driven headless through its real controls on flat ground, with the torques a
// level grants: it must pull away, turn, reverse, stop and stand as a car of its kind would.
#include "CarWorld.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace kerbside::test
{
namespace
{
using engine::Vec3;

class Driving : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { Make(); }

    void Make(std::function<void(engine::Scene&, CarParts&)> extra = {})
    {
        CarWorldOptions options;
        options.withDriverInput = true;
        options.wire = std::move(extra);
        world = std::make_unique<CarWorld>(LoadAssetCar(GetParam()), options);
        world->Steps(1);
        // What the level controller grants when a level starts.
        world->controller().m_FullTorqueOverAllWheels = 2000.0f;
        world->controller().m_ReverseTorque = 1000.0f;
        world->Seconds(1.5f); // land and settle
    }

    CarUserControl& driver() { return *world->car.userControl; }
    engine::Transform& car() { return world->car.body->transform(); }
    Vec3 LocalVelocity() { return car().InverseTransformDirection(world->body().velocity()); }
    float HeadingDegrees() { return car().EulerAngles().y; }
    float Uprightness() { return car().Up().y; }

    /// Holds the car near a target speed by tapping the accelerator, as a player does when parking.
    void Crawl(float targetMph, float seconds, float& minUp)
    {
        const int steps = static_cast<int>(seconds / CarWorld::kStep);
        for (int i = 0; i < steps; ++i)
        {
            const bool press = world->SpeedMph() < targetMph;
            if (press != driver().canMove)
                driver().Foward(press);
            world->Steps(1);
            minUp = std::min(minUp, Uprightness());
        }
    }

    std::unique_ptr<CarWorld> world;
};

TEST_P(Driving, PedalForThreeSecondsReachesTownSpeed)
{
    const Vec3 start = world->Position();
    const float heading = HeadingDegrees();
    driver().Foward(true);
    world->Seconds(3.0f);
    const float mph = world->SpeedMph();
    EXPECT_GE(mph, 10.0f);
    EXPECT_LE(mph, 40.0f);
    // Straight ahead: no pull to one side.
    const Vec3 travelled = world->Position() - start;
    EXPECT_GT(travelled.z, 5.0f);
    EXPECT_LT(std::abs(travelled.x), 0.2f);
    EXPECT_LT(std::abs(engine::math::DeltaAngle(heading, HeadingDegrees())), 0.3f);
    EXPECT_GT(Uprightness(), 0.99f);
}

TEST_P(Driving, TappedPedalGivesAGentleCrawl)
{
    driver().Foward(true);
    world->Seconds(0.3f);
    driver().Foward(false);
    const float afterTap = world->SpeedMph();
    EXPECT_GT(afterTap, 0.5f);
    EXPECT_LT(afterTap, 6.0f);
    world->Seconds(6.0f);
    EXPECT_LT(world->SpeedMph(), 0.3f) << "a released pedal lets the car roll to a stop";
}

TEST_P(Driving, FullLockCircleAtLowSpeedIsTight)
{
    driver().Digitialinput = true;
    driver().Steer(1);
    float minUp = 1.0f;
    Crawl(5.0f, 4.0f, minUp); // into the circle
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    const float startHeading = HeadingDegrees();
    float turned = 0.0f;
    float last = startHeading;
    while (turned < 360.0f && world->engine.time.fixedTime < 60.0)
    {
        Crawl(5.0f, CarWorld::kStep, minUp);
        const Vec3 p = world->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
        turned += engine::math::DeltaAngle(last, HeadingDegrees());
        last = HeadingDegrees();
    }
    ASSERT_GE(turned, 360.0f) << "full lock to the right turns the car right";
    const float radius = ((maxX - minX) + (maxZ - minZ)) / 4.0f;
    EXPECT_GE(radius, 3.0f);
    EXPECT_LE(radius, 8.0f);
    EXPECT_GT(minUp, 0.95f);
}

TEST_P(Driving, ReverseBacksUpStraight)
{
    const Vec3 start = world->Position();
    const float heading = HeadingDegrees();
    driver().ShiftGear();
    driver().Foward(true);
    world->Seconds(3.0f);
    const Vec3 moved = world->Position() - start;
    EXPECT_LT(moved.z, -2.0f);
    EXPECT_LT(std::abs(moved.x), 0.15f);
    EXPECT_LT(std::abs(engine::math::DeltaAngle(heading, HeadingDegrees())), 2.0f);
    EXPECT_LT(LocalVelocity().z, -1.0f);
    EXPECT_LT(world->SpeedMph(), 15.0f) << "reverse is slower than drive";
}

TEST_P(Driving, BrakePedalStopsTheCarFromTwentyMph)
{
    world->body().SetVelocity(car().Forward() * (20.0f / CarController::kMetresPerSecondToMph));
    world->Steps(1);
    const Vec3 start = world->Position();
    driver().HandBreak(true);
    float minUp = 1.0f;
    for (int i = 0; i < 150; ++i)
    {
        world->Steps(1);
        minUp = std::min(minUp, Uprightness());
    }
    EXPECT_LT(world->SpeedMph(), 0.1f);
    EXPECT_LT(glm::length(world->Position() - start), 12.0f);
    EXPECT_GT(minUp, 0.95f) << "no nose-over under the brake";
    // Held: it stays where it stopped.
    const Vec3 stopped = world->Position();
    world->Seconds(2.0f);
    EXPECT_LT(glm::length(world->Position() - stopped), 0.02f);
}

// The driver input makes a braked car fifteen times heavier and light again on release: the car
// may squat onto its sill, but it must not leap when the weight goes.
TEST_P(Driving, BrakeSquatAndReleaseStayCalm)
{
    const float restHeight = world->Position().y;
    driver().HandBreak(true);
    world->Seconds(2.0f);
    EXPECT_GT(world->Position().y, restHeight - 0.15f);
    driver().HandBreak(false);
    driver().ResetTireTorques();
    float highest = -1e9f;
    for (int i = 0; i < 150; ++i)
    {
        world->Steps(1);
        highest = std::max(highest, world->Position().y);
    }
    EXPECT_LT(highest, restHeight + 0.03f);
    EXPECT_NEAR(world->Position().y, restHeight, 0.01f);
}

TEST_P(Driving, StandsStillWithoutJitterOrCreep)
{
    const Vec3 start = world->Position();
    float maxVertical = 0.0f;
    float maxSpin = 0.0f;
    for (int i = 0; i < 250; ++i)
    {
        world->Steps(1);
        maxVertical = std::max(maxVertical, std::abs(world->body().velocity().y));
        maxSpin = std::max(maxSpin, glm::length(world->body().angularVelocity()));
    }
    EXPECT_LT(glm::length(world->Position() - start), 0.01f);
    EXPECT_LT(maxVertical, 0.02f);
    EXPECT_LT(maxSpin, 0.02f);
}

TEST_P(Driving, OrdinaryTurnAtSpeedDoesNotFlip)
{
    driver().Digitialinput = true;
    driver().Foward(true);
    world->Seconds(3.0f);
    driver().Steer(1);
    float minUp = 1.0f;
    for (int i = 0; i < 200; ++i)
    {
        world->Steps(1);
        minUp = std::min(minUp, Uprightness());
    }
    driver().Steer(-1);
    for (int i = 0; i < 100; ++i)
    {
        world->Steps(1);
        minUp = std::min(minUp, Uprightness());
    }
    EXPECT_GT(minUp, 0.9f);
}

// Counts the car's touches of obstacles, as the level's hit counter would see them.
struct ObstacleHits : engine::Behaviour
{
    void OnCollisionEnter(const engine::Collision& c) override
    {
        if (c.gameObject && c.gameObject->CompareTag("Obstacles"))
            ++hits;
    }
    int hits = 0;
};

TEST_P(Driving, ConeAndKerbAreHitAtTopSpeed)
{
    struct Obstacle
    {
        const char* name;
        Vec3 position, size;
        bool mayMount; // lower than the wheels: a car may bounce over it once it has touched it
    };
    // A course's cone and kerb as the course loader sizes them, well beyond where three seconds of
    // pedal take the car, so it meets them at its top speed.
    for (const Obstacle& o : {Obstacle{"Cone", {0.0f, 0.375f, 40.0f}, {0.4f, 0.75f, 0.4f}, false},
                              Obstacle{"Kerb", {0.0f, 0.075f, 40.0f}, {6.0f, 0.15f, 0.3f}, true}})
    {
        ObstacleHits* hits = nullptr;
        Make(
            [&](engine::Scene& scene, CarParts& parts)
            {
                engine::GameObject& obstacle = scene.CreateObject(o.name);
                obstacle.tag = "Obstacles";
                obstacle.transform().SetPosition(o.position);
                obstacle.AddComponent<engine::BoxCollider>().size = o.size;
                hits = &parts.body->AddComponent<ObstacleHits>();
            });
        driver().Foward(true);
        float maxZ = -1e9f;
        float minUp = 1.0f;
        for (int i = 0; i < 600; ++i)
        {
            world->Steps(1);
            maxZ = std::max(maxZ, world->Position().z);
            minUp = std::min(minUp, Uprightness());
        }
        EXPECT_GE(hits->hits, 1) << o.name << ": the touch must be seen";
        // The body's origin sits mid-wheelbase, so a car that never got through stays short of it.
        if (!o.mayMount)
        {
            EXPECT_LT(maxZ, o.position.z) << o.name;
        }
        EXPECT_GT(minUp, 0.7f) << o.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, Driving,
                         ::testing::Values("civic.json", "tesla.json", "truck.json", "prado.json"),
                         [](const ::testing::TestParamInfo<const char*>& test)
                         {
                             std::string name = test.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
} // namespace kerbside::test
