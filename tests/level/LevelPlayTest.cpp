// What a player meets in a level, through the game's own scene and its on-screen controls: the brake
// pedal, a level whose course is missing, every HOME, the last level's NEXT, a level that has ended,
// one touch of an obstacle, the car the level drives and the steering wheel's display.
#include "LevelWorld.h"

#include "engine/base/Log.h"
#include "engine/ui/SteeringWheel.h"

namespace kerbside::test
{
namespace
{

constexpr engine::Vec2 kSpot{0.0f, 14.0f};

/// A level whose control-layout choice was made before, so nothing covers the driving controls.
void Start(LevelWorld& world, int level = 1, int mode = 1)
{
    world.Set(keys::FirstTimeControls, 1);
    world.Set(keys::CurrentLevel, level);
    world.Set(keys::Mode, mode);
    world.Load();
    world.Seconds(0.5f);           // the car settles on its springs
    world.Tap("EngineButtonLeft"); // a level starts with the engine off
}

LevelWorldOptions WithBarrierAhead()
{
    LevelWorldOptions options;
    Obstacle barrier;
    barrier.kind = ObstacleKind::Barrier;
    barrier.pose.position = {0.0f, 6.0f};
    barrier.size = {2.4f, 1.0f, 0.4f};
    barrier.animation = TouchAnimation::Wobble;
    options.obstacles.push_back(barrier);
    return options;
}

TEST(BrakePedal, HoldsTheCarWhilePressedAndFreesItWhenLetGo)
{
    LevelWorld world;
    Start(world);
    world.Touch("Brake", true, 2);
    world.Touch("Accelerator", true, 1);
    world.Seconds(1.0f);
    EXPECT_LT(world.Speed(), 0.05f) << "the brake held with the accelerator is a full handbrake";
    world.Touch("Brake", false, 2);
    world.Seconds(3.0f);
    EXPECT_GT(world.Speed(), 1.0f) << "the car drives off once the brake is let go";

    // A brake press and release with no accelerator, then the accelerator on its own.
    world.Touch("Accelerator", false, 1);
    world.Touch("Brake", true, 2);
    world.Seconds(2.0f);
    world.Touch("Brake", false, 2);
    EXPECT_LT(world.Speed(), 0.05f);
    world.Touch("Accelerator", true, 1);
    world.Seconds(3.0f);
    EXPECT_GT(world.Speed(), 1.0f);
}

TEST(MissingCourse, EveryModeShowsAPlayableGroundWithABayAndSaysSo)
{
    for (int mode : {1, 3, 4, 5})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        LevelWorldOptions options;
        options.brokenCourse = true;
        LevelWorld world(options);
        engine::LogCapture log;
        Start(world, mode == 1 ? 10 : mode == 3 ? 25 : mode == 4 ? 45 : 75, mode);
        engine::GameObject* spot = world.Find("ParkingSpot");
        ASSERT_NE(spot, nullptr) << "a bay to park in";
        EXPECT_NE(world.Find("Floor"), nullptr);
        EXPECT_TRUE(world.Shown("Notice"));
        EXPECT_NE(world.Label("NoticeText").find("could not be loaded"), std::string::npos);
        EXPECT_TRUE(log.Contains("cannot be played"));
        // The ground carries the car.
        EXPECT_GT(world.refs.car.body->transform().Position().y, -0.5f);
    }
}

TEST(HomeButtons, EveryHomeLeavesTheLevel)
{
    struct Case
    {
        const char* panel;
        void (*open)(LevelWorld&);
        int level = 5;
    };
    const Case cases[] = {
        {"PausePanel", [](LevelWorld& w) { w.refs.level->Pause(); }},
        {"GameWinPanel",
         [](LevelWorld& w)
         {
             w.PlaceCar(kSpot);
             w.Seconds(1.0f);
         }},
        {"GameOverPanel",
         [](LevelWorld& w)
         {
             for (int i = 0; i < 3; ++i)
                 w.refs.gui->GameOver();
         }},
        {"LevelFailedPanel",
         [](LevelWorld& w)
         {
             w.refs.level->LevelFailed();
             w.Seconds(1.6f);
         }},
        {"LevelPassedPanel",
         [](LevelWorld& w)
         {
             w.PlaceCar(kSpot);
             w.Seconds(4.0f);
         },
         20}, // a mode's last level shows HOME in NEXT's place
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.panel);
        LevelWorld world;
        Start(world, c.level);
        c.open(world);
        ASSERT_TRUE(world.Shown(c.panel));
        world.Tap("Home");
        world.Frames(1);
        EXPECT_EQ(world.engine.scenes.ActiveScene()->BuildIndex(), 1)
            << "home is the main menu, build index 1";
    }
}

TEST(LastLevel, NoResultPanelOffersANextLevelThatBelongsToAnotherMode)
{
    LevelWorld last;
    Start(last, 20, 1);
    last.PlaceCar(kSpot);
    last.Seconds(1.0f);
    ASSERT_TRUE(last.Shown("GameWinPanel"));
    EXPECT_EQ(last.Find("GameWinPanel/Card/Next"), nullptr);
    last.refs.level->NextLevel();
    last.Frames(1);
    EXPECT_EQ(last.Int(keys::CurrentLevel), 20);
    EXPECT_EQ(last.engine.scenes.ActiveScene()->BuildIndex(), 1) << "home is the main menu, build index 1";

    // Elsewhere NEXT on the win panel plays the next level of the same mode.
    LevelWorld world;
    Start(world, 24, 3);
    world.PlaceCar(kSpot);
    world.Seconds(1.0f);
    world.Tap("Next");
    world.Frames(1);
    EXPECT_EQ(world.Int(keys::CurrentLevel), 25);
    EXPECT_EQ(world.Int(keys::Mode), 3);
    EXPECT_EQ(world.engine.scenes.ActiveScene()->BuildIndex(), LevelWorld::kGameplayIndex);
}

TEST(EndedLevel, OutOfLivesInTheTimedModeStaysTheOnlyResult)
{
    LevelWorld world;
    Start(world, 45, 4);
    for (int i = 0; i < 3; ++i)
        world.refs.gui->GameOver();
    ASSERT_TRUE(world.Shown("GameOverPanel"));
    const float fill = world.refs.timer->timerImage->fillAmount();
    world.GameSeconds(40.0f); // well past the course's 30 s
    EXPECT_FALSE(world.Shown("LevelFailedPanel"));
    EXPECT_EQ(world.refs.level->timesFailed, 0);
    EXPECT_FLOAT_EQ(world.refs.timer->timerImage->fillAmount(), fill) << "the clock stopped";

    // Rolling into the bay afterwards wins nothing.
    world.PlaceCar(kSpot);
    world.GameSeconds(2.0f);
    EXPECT_FALSE(world.Shown("GameWinPanel"));
    EXPECT_EQ(world.Int(keys::Gems), 0);
}

TEST(EndedLevel, HitsAfterParkingOpenNoGameOverOverTheResults)
{
    LevelWorld world;
    Start(world, 5);
    world.PlaceCar(kSpot);
    world.Seconds(4.0f);
    ASSERT_TRUE(world.Shown("LevelPassedPanel"));
    for (int i = 0; i < 4; ++i)
        world.refs.gui->GameOver();
    EXPECT_FALSE(world.Shown("GameOverPanel"));
    EXPECT_TRUE(world.Shown("LevelPassedPanel"));
    EXPECT_EQ(world.Label("NoBrakeBonusCaption"), "No-brake bonus");
}

TEST(OneTouch, PushingIntoBarriersWithoutLettingGoCostsOneLife)
{
    // One barrier, and a row of two side by side that the car meets together.
    for (int barriers : {1, 2})
    {
        SCOPED_TRACE(std::to_string(barriers) + " barriers");
        LevelWorldOptions options = WithBarrierAhead();
        if (barriers == 2)
        {
            options.obstacles[0].pose.position.x = -1.2f;
            options.obstacles.push_back(options.obstacles[0]);
            options.obstacles[1].pose.position.x = 1.2f;
        }
        options.sensor = 6; // lives enough to count every touch
        LevelWorld world(options);
        Start(world);
        world.Touch("Accelerator", true);
        world.Seconds(8.0f);
        EXPECT_EQ(world.refs.gui->failedNumbers, 1);
        EXPECT_FALSE(world.Shown("GameOverPanel"));
    }
}

TEST(LevelCar, PhysicsAndBodyComeFromTheOneOwnedCar)
{
    struct Case
    {
        int equipped, tempCar, tempIndex;
        bool truckOwned;
        size_t shown;
        bool warned;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0, false}, {2, 0, 0, true, 2, false},  {2, 0, 0, false, 0, true},
        {9, 0, 0, true, 0, true},   {-1, 0, 0, false, 0, true}, {0, 1, 4, false, 3, false},
        {2, 1, 7, true, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("equipped " + std::to_string(c.equipped) + " temp " + std::to_string(c.tempCar) + "/" +
                     std::to_string(c.tempIndex));
        LevelWorld world;
        CarItem truck;
        truck.CarName = "Truck";
        truck.Unlocked = c.truckOwned;
        SaveSystem::SaveCarData(truck);
        world.Set(keys::CarEquiped, c.equipped);
        world.Set(keys::TempCar, c.tempCar);
        world.Set(keys::TempCarIndex, c.tempIndex);
        engine::LogCapture log;
        Start(world);
        const gameplay::PlayerCar& car = world.refs.scene.car;
        EXPECT_EQ(car.shown, c.shown);
        for (size_t i = 0; i < car.bodies.size(); ++i)
            EXPECT_EQ(car.bodies[i]->activeSelf(), i == c.shown) << i;
        const GarageData garage = LoadGarageData(KERBSIDE_ASSET_DIR);
        EXPECT_EQ(world.refs.carItem->CarName, garage.storeCars[c.shown].name);
        EXPECT_FLOAT_EQ(car.parts.wheels[0]->radius, c.shown == 0 ? 0.31f : 0.35f)
            << "physics of the same car";
        EXPECT_EQ(log.Contains("names no car") || log.Contains("is not an owned car"), c.warned);
    }
}

TEST(CarChoice, AnEquippedCarWithoutAFileDrivesTheStartingCarWithoutReloadingTheLevel)
{
    // Only a store edited by hand names a bought car whose file is gone; the level must not mark the
    // files for rewriting and reload itself over and over for it.
    LevelWorld world;
    world.Set(keys::CarEquiped, 1);
    world.Set(keys::FirstTimeStore, 1);
    engine::LogCapture log;
    Start(world);
    EXPECT_EQ(world.refs.scene.car.shown, 0u);
    EXPECT_TRUE(log.Contains("is not an owned car"));
    EXPECT_EQ(prefs::Get(*world.store, keys::FirstTimeStore, -1), 1);
}

TEST(SteeringWheel, ShowsTheSteeringWhateverItsSource)
{
    LevelWorld world;
    Start(world);
    const engine::ui::SteeringWheel& wheel = *world.refs.scene.Active().wheel;
    // How closely the wheel shows a steering value (-1..1): 1 when exactly.
    auto shows = [&wheel](float value)
    {
        const engine::Quat expected =
            engine::AngleAxis(-value * wheel.maxAngle, engine::Vec3(0.0f, 0.0f, 1.0f));
        return std::abs(glm::dot(wheel.wheelGraphic->transform().LocalRotation(), expected));
    };
    world.engine.input.KeyDown(engine::Key::Right);
    world.Seconds(1.0f);
    EXPECT_GT(shows(world.refs.car.userControl->h), 0.999f);
    EXPECT_GT(world.refs.car.userControl->h, 0.5f);
    EXPECT_LT(shows(0.0f), 0.9f) << "turned away from straight";
    world.engine.input.KeyUp(engine::Key::Right);
    world.Seconds(1.0f);
    EXPECT_GT(shows(0.0f), 0.999f);
    world.engine.input.SetVirtualAxis("Horizontal", -0.5f); // an autopilot steering half left
    world.Seconds(0.2f);
    EXPECT_GT(shows(-0.5f), 0.999f);
}

} // namespace
} // namespace kerbside::test

namespace kerbside::test
{
namespace
{

TEST(Obstacles, AKnockedConeNeverTrapsTheCarAndTheLotEdgeBlocksCleanly)
{
    // A cone dead ahead and cones a little to either side: the car drives on past each.
    for (float x : {0.0f, 0.5f, -0.7f})
    {
        SCOPED_TRACE("cone at x " + std::to_string(x));
        LevelWorldOptions options;
        Obstacle cone;
        cone.kind = ObstacleKind::Cone;
        cone.pose.position = {x, 5.0f};
        cone.size = {0.4f, 0.7f, 0.4f};
        cone.animation = TouchAnimation::Fall;
        options.obstacles.push_back(cone);
        options.spot = {8.0f, 40.0f};
        options.sensor = 6;
        LevelWorld world(options);
        Start(world);
        world.Touch("Accelerator", true);
        world.Seconds(5.0f);
        EXPECT_GT(world.refs.car.body->transform().Position().z, 9.0f);
        EXPECT_EQ(world.refs.gui->failedNumbers, 1) << "one touch, and no more while driving over it";
    }

    // Against the lot's edge the car stops, and backs away again in reverse.
    LevelWorldOptions options;
    options.spot = {8.0f, 40.0f};
    LevelWorld world(options);
    Start(world);
    world.Touch("Accelerator", true);
    world.Seconds(8.0f);
    const float stopped = world.refs.car.body->transform().Position().z;
    EXPECT_LT(world.Speed(), 0.1f);
    world.Tap("GearLever");
    world.Seconds(3.0f);
    EXPECT_LT(world.refs.car.body->transform().Position().z, stopped - 3.0f);
    EXPECT_EQ(world.refs.gui->failedNumbers, 0) << "the lot's edge is not an obstacle";
}

} // namespace
} // namespace kerbside::test
