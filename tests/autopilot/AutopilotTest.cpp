// The autopilot as a driver: what it reads off the real car, how it judges the bay, that it works
// the player's controls (gear lever, pedals, steering axis) and that it gives up honestly.
#include "autopilot/Autopilot.h"
#include "autopilot/CourseRun.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "scenes/CourseBuilder.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace kerbside::autopilot
{
namespace
{

// A failed load is recorded as a test failure, yet the function still returns default tuning, so
// the caller can go on building its scene and no empty optional is read.
CarTuning Civic()
{
    std::optional<CarTuning> carTuning = LoadCarTuning(std::string(KERBSIDE_ASSET_DIR) + "/cars/civic.json");
    EXPECT_TRUE(carTuning.has_value());
    return carTuning.value_or(CarTuning{});
}

// Builds a 40 by 40 m lot without obstacles, with the bay at yaw 0; a test adds its own obstacles
// to the returned copy. The y of a Vec2 is the world's Z, so {0, 12} puts the bay 12 m ahead of a
// car that starts at the origin with yaw 0.
CourseData Lot(engine::Vec2 start, float startYaw, engine::Vec2 bay)
{
    CourseData course;
    course.level = 1;
    course.ground.size = {40.0f, 40.0f};
    course.start = {start, startYaw};
    course.spot.pose = {bay, 0.0f};
    return course;
}

// A scene with the course, the real car and, unless told otherwise, the driving controls.
struct World
{
    // The build list keeps the lambda, so it holds its own copy of the course. It also captures
    // this and writes to the members, so a World must stay where it was constructed.
    explicit World(const CourseData& course, bool withControls = true)
    {
        engine::InstallPhysics(engine);
        engine.scenes.SetBuildList(
            {{"Gameplay new", [&, course, withControls](engine::Scene& scene)
              {
                  BuildCourse(scene, course);
                  CarBuildOptions build;
                  build.position = {course.start.position.x, 0.05f, course.start.position.y};
                  build.rotation = engine::QuatFromEuler({0.0f, course.start.yaw, 0.0f});
                  car = BuildCar(scene, Civic(), build);
                  // The controls have to be in the scene before AttachAutopilot runs, because
                  // attaching fails without them.
                  if (withControls)
                      scene.CreateObject("UserInput").AddComponent<UserInput>();
                  attached = AttachAutopilot(scene, course, {}, &pilot);
              }}});
        // Loading in the constructor body means the default member initialisers have already run,
        // so they can't wipe what the lambda stores in car, pilot and attached. Tests can use
        // those members as soon as the constructor returns.
        engine.scenes.LoadSceneNow(0);
    }

    // Declared before the engine, which takes the raw pointer: members are built in this order and
    // destroyed in reverse, so the store outlives the engine.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarParts car;
    Autopilot* pilot = nullptr;
    bool attached = false;
};

TEST(Autopilot, MeasuresTheRealCar)
{
    World world(Lot({0.0f, 0.0f}, 0.0f, {0.0f, 12.0f}));
    const CarGeometry car = MeasureCar(*world.car.body, *world.car.controller);
    EXPECT_NEAR(car.wheelbase, 2.66f, 0.02f);
    EXPECT_NEAR(car.rearAxleZ, -1.33f, 0.02f);
    EXPECT_NEAR(car.halfWidth, 0.89f, 0.02f);
    EXPECT_NEAR(car.frontZ, 2.25f, 0.02f);
    EXPECT_NEAR(car.rearZ, -2.25f, 0.02f);
    EXPECT_FLOAT_EQ(car.maxSteerDegrees, 30.0f);
    // The radius follows from wheelbase and steering lock: 2.66 / tan(30°) = 2.66 / 0.577, about
    // 4.61 m.
    EXPECT_NEAR(car.MinTurningRadius(), 4.61f, 0.05f);
}

TEST(Autopilot, JudgesTheBayByTheWholeBody)
{
    World world(Lot({0.0f, 0.0f}, 0.0f, {0.0f, 12.0f}));
    ParkingBay bay;
    bay.width = 2.8f;
    bay.length = 5.5f;
    struct Case
    {
        engine::Vec2 at;
        float yaw;
        bool inside;
    };
    // The car is 0.89 m to each side and 2.25 m to each end, against a bay of 1.4 m and 2.75 m.
    // That leaves 0.51 m sideways and 0.5 m lengthways before any allowance for lines, so an
    // offset of 0.3 fits and 0.6 does not. At 12 degrees the corners reach 0.89 cos 12 + 2.25 sin
    // 12, about 1.34 m across, so a test against the bare rectangle would wrongly accept that row.
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.0f, true},   {{0.0f, 0.0f}, 180.0f, true}, {{0.3f, 0.0f}, 0.0f, true},
        {{0.6f, 0.0f}, 0.0f, false},  {{0.0f, 0.6f}, 0.0f, false},  {{0.0f, 0.0f}, 90.0f, false},
        {{0.0f, 0.0f}, 12.0f, false},
    };
    for (const Case& c : cases)
    {
        // The body is placed directly and judged without running a frame, so neither physics nor
        // the autopilot can shift it in between.
        world.car.body->transform().SetPosition({c.at.x, 0.3f, c.at.y});
        world.car.body->transform().SetRotation(engine::QuatFromEuler({0.0f, c.yaw, 0.0f}));
        EXPECT_EQ(InsideBay(*world.car.body, bay), c.inside) << c.at.x << ", " << c.at.y << " at " << c.yaw;
    }
}

TEST(Autopilot, WorksTheGearLeverPedalsAndSteering)
{
    // The bay lies behind and to the right: the car must reverse and steer to get there.
    World world(Lot({0.0f, 0.0f}, 0.0f, {4.0f, -9.0f}));
    ASSERT_TRUE(world.attached);
    bool reversed = false, accelerated = false, braked = false;
    float steered = 0.0f;
    // Stops at the first parked frame, or after 2400 frames, which is 40 simulated seconds.
    for (int frame = 0; frame < 60 * 40 && world.pilot->State() != AutopilotState::Parked; ++frame)
    {
        world.engine.Frame(1.0f / 60.0f);
        const CarUserControl& driver = *world.car.userControl;
        // The flags latch, since the gear and pedals change during the drive and one frame of use
        // is enough to prove each was worked.
        reversed |= driver.gear == CarUserControl::kReverseGear;
        accelerated |= driver.canMove;
        braked |= driver.handBreak;
        // Read from the engine's input axis, not from the wheels, so it shows that steering passes
        // through the player's control. The absolute value lets either direction count.
        steered = std::max(steered, std::abs(world.engine.input.GetAxis("Horizontal")));
    }
    EXPECT_EQ(world.pilot->State(), AutopilotState::Parked) << world.pilot->Failure();
    EXPECT_TRUE(reversed);
    EXPECT_TRUE(accelerated);
    EXPECT_TRUE(braked);
    EXPECT_GT(steered, 0.3f);
    // Parked: brake held, accelerator up, standing still.
    EXPECT_TRUE(world.car.userControl->handBreak);
    EXPECT_FALSE(world.car.userControl->canMove);
    EXPECT_LT(glm::length(world.car.rigidbody->velocity()), 0.1f);
}

TEST(Autopilot, NeedsTheSceneControls)
{
    World world(Lot({0.0f, 0.0f}, 0.0f, {0.0f, 12.0f}), false);
    EXPECT_FALSE(world.attached);
    // The member starts out null, so this shows that a refused attach hands out no pilot.
    EXPECT_EQ(world.pilot, nullptr);
}

TEST(Autopilot, GivesUpWithTheBrakeOnWhenTheBayIsWalledOff)
{
    CourseData course = Lot({0.0f, -5.0f}, 0.0f, {0.0f, 10.0f});
    Obstacle wall;
    wall.kind = ObstacleKind::Wall;
    wall.pose = {{0.0f, 5.0f}, 0.0f};
    // As wide as the 40 m lot and standing between start and bay, so there is no way round it.
    wall.size = {40.0f, 1.0f, 0.4f};
    course.obstacles.push_back(wall);
    RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    options.timeLimit = 3.0f;
    const RunResult result = RunCourse(course, options);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.parked);
    EXPECT_NE(result.reason.find("no free ground"), std::string::npos) << result.reason;
    EXPECT_EQ(result.hits, 0);
}

TEST(Autopilot, RunnerFailsATimedLevelParkedAfterItsClock)
{
    CourseData course = Lot({0.0f, -8.0f}, 0.0f, {0.0f, 10.0f});
    course.level = kFirstTimedLevel;
    RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    course.timeToComplete = 60.0f;
    const RunResult inTime = RunCourse(course, options);
    EXPECT_TRUE(inTime.Ok()) << inTime.reason;
    // Half of the time just measured is too short however fast the car is: a run of 20 s would get
    // a clock of 10 s. The late run must therefore still park, but fail on time.
    course.timeToComplete = inTime.seconds * 0.5f;
    const RunResult late = RunCourse(course, options);
    EXPECT_TRUE(late.parked);
    EXPECT_FALSE(late.inTime);
    EXPECT_FALSE(late.Ok());
    EXPECT_NE(late.reason.find("after the level's"), std::string::npos) << late.reason;
}

TEST(Autopilot, RunnerCountsTouchesOfObstaclesOnly)
{
    // The car rolled into a kerb (an obstacle) and, on the other side, a building (decoration).
    CourseData course = Lot({0.0f, 0.0f}, 0.0f, {10.0f, 12.0f});
    Obstacle kerb;
    kerb.kind = ObstacleKind::Wall;
    kerb.pose = {{0.0f, 4.0f}, 0.0f};
    kerb.size = {4.0f, 1.0f, 0.3f};
    course.obstacles.push_back(kerb);
    Decoration building;
    building.kind = DecorationKind::Building;
    building.solid = true;
    building.pose = {{0.0f, -4.5f}, 0.0f};
    building.size = {4.0f, 3.0f, 1.0f};
    course.decoration.push_back(building);
    struct Case
    {
        float speed; ///< m/s along +Z
        int hits;
    };
    // Forwards, the front at 2.25 m has 1.6 m to go to the kerb's face at 3.85 m, about 0.53 s at
    // 3 m/s. Backwards, the rear has 1.75 m to the building's face at -4 m, about 0.58 s. Both
    // contacts fall well within the 90 frames, which last 1.5 s.
    for (const Case c : {Case{3.0f, 1}, Case{-3.0f, 0}})
    {
        // A fresh world for each roll keeps the position and hit count of the last one out.
        // Without controls no autopilot attaches, so nothing drives the car against the speed it
        // is given.
        World world(course, false);
        ObstacleWatch& watch = world.car.body->AddComponent<ObstacleWatch>();
        world.car.rigidbody->SetVelocity({0.0f, 0.0f, c.speed});
        world.engine.RunFrames(90, 1.0f / 60.0f);
        EXPECT_EQ(watch.hits, c.hits) << "rolling at " << c.speed;
        EXPECT_EQ(watch.first.empty(), c.hits == 0);
    }
}

// A boom across the way: the car waits short of it until it is up for long enough to cross, then
// parks without touching it. Driving on regardless would strike the shut arm.
TEST(Autopilot, WaitsForABoomToOpenLongEnough)
{
    struct Case
    {
        const char* what;
        ObstacleMotion motion;
        float notBefore; ///< seconds: the boom is not open long enough to cross before this
    };
    // Starts to rise at 15 s and takes 2 s, so it is fully up at 17 s, the bound for the first
    // case.
    ObstacleMotion once;
    once.lift = 85.0f;
    once.delay = 15.0f;
    once.travel = 2.0f;
    // Up from 2 to 12 s and from 30 to 40 s: the first opening runs out before the car could cross.
    ObstacleMotion cycle = once;
    // Up at 2 s, held until 12 s, down at 14 s, at rest until 28 s and up again at 30 s, which
    // gives the second bound.
    cycle.delay = 0.0f;
    cycle.hold = 10.0f;
    cycle.rest = 14.0f;
    for (const Case& c :
         {Case{"opens once, late", once, 17.0f}, Case{"opens for too short at first", cycle, 30.0f}})
    {
        CourseData course = Lot({0.0f, -12.0f}, 0.0f, {0.0f, 12.0f});
        Obstacle boom;
        boom.kind = ObstacleKind::Boom;
        boom.pose = {{0.0f, 0.0f}, 0.0f};
        boom.size = {5.0f, 1.0f, 0.15f};
        boom.motion = c.motion;
        course.obstacles.push_back(boom);
        RunOptions options;
        options.assetsDir = KERBSIDE_ASSET_DIR;
        const RunResult result = RunCourse(course, options);
        EXPECT_TRUE(result.parked) << c.what << ": " << result.reason;
        EXPECT_EQ(result.hits, 0) << c.what << ": " << result.firstHit;
        // Having no hits would not prove that the car waited, as it could have slipped through
        // early or gone round the 5 m boom. Finishing before the bound fails the test.
        EXPECT_GT(result.seconds, c.notBefore) << c.what;
    }
}

// An unreadable car file must come back as a failed result whose reason names the file, so the
// caller can tell it from a parking failure.
TEST(Autopilot, RunnerReportsAnUnreadableCar)
{
    RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    options.carFile = "cars/no-such-car.json";
    const RunResult result = RunCourse(Lot({0.0f, 0.0f}, 0.0f, {0.0f, 12.0f}), options);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.reason.find("no-such-car.json"), std::string::npos) << result.reason;
}

} // namespace
} // namespace kerbside::autopilot
