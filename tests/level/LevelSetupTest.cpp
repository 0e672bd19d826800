// The level controller's set-up, settings, layout markers, navigation and the hold of a failed car.
#include "LevelWorld.h"

#include "engine/base/Log.h"

namespace kerbside::test
{
namespace
{

// The store starts empty, so the values checked after the first load are the defaults the level
// falls back to when no key is saved.
TEST(LevelSetup, FreshInstallStartsLevelOneWithDefaultSettingsAndShowsTheLayoutChoiceOnce)
{
    LevelWorld world;
    world.Load();
    LevelRefs& r = world.refs;

    EXPECT_EQ(world.Label("LevelNumber"), "1");
    EXPECT_TRUE(r.courses[0]->activeSelf());
    // The count guards against a second course left active: courses[0] being on would not show
    // that by itself.
    EXPECT_EQ(std::count_if(r.courses.begin(), r.courses.end(), [](auto* c) { return c->activeSelf(); }), 1);
    EXPECT_FLOAT_EQ(r.orbit->speed, 1.0f);
    EXPECT_FLOAT_EQ(r.cameraSpeedSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(r.car.controller->m_MaximumSteerAngle, 30.0f);
    EXPECT_FLOAT_EQ(r.steerAngleSlider->value(), 30.0f);
    EXPECT_FLOAT_EQ(r.car.controller->m_FullTorqueOverAllWheels, 2000.0f)
        << "driving starts with 2000 N·m over all wheels";
    EXPECT_EQ(world.Label("TotalLife"), "2");
    EXPECT_EQ(world.Label("Failures"), "0");
    EXPECT_TRUE(world.Shown("SetOrientationPanel"));
    // The first load itself writes this key, which is why the second load at the end of the test
    // no longer opens the layout panel.
    EXPECT_EQ(world.Int(keys::FirstTimeControls), 1);
    EXPECT_EQ(world.Int(keys::Orientation), 1);
    EXPECT_TRUE(world.refs.level->currentOrientation1->activeSelf());
    EXPECT_FALSE(world.refs.level->currentOrientation2->activeSelf());
    EXPECT_FALSE(world.Shown("LoadingPanel"));
    EXPECT_FALSE(world.Shown("ParticleEffects"));
    EXPECT_FALSE(world.Shown("BrakeRelease"));
    EXPECT_EQ(world.engine.Platform().TargetFrameRate(), 300);
    EXPECT_EQ(dynamic_cast<engine::HeadlessPlatform&>(world.engine.Platform()).sleepTimeout,
              engine::IPlatform::kNeverSleep);
    EXPECT_EQ(r.mainCamera->opaqueSortMode, engine::OpaqueSortMode::NoDistanceSort);
    // Load runs a single frame, so the steering scale is read only after 15 more (0.3 s at 0.02 s
    // a frame).
    world.Seconds(0.3f);
    EXPECT_NEAR(world.refs.steering->transform().LocalScale().x, 1.0f, 1e-4f);

    // The same store is kept across this load while the scene is built anew; r still refers to
    // world.refs, whose pointers now belong to the new scene.
    world.Load();
    EXPECT_FALSE(world.Shown("SetOrientationPanel"));
}

TEST(LevelSetup, StoredSettingsAreAppliedAsTheyAre)
{
    LevelWorld world;
    // Settings have to be in the store before Load, because the level applies them while it
    // starts.
    prefs::Set(*world.store, keys::CameraTurningSpeed, 2.5f);
    prefs::Set(*world.store, keys::CarTurningAngle, 40.0f);
    prefs::Set(*world.store, keys::SteeringSize, 1.3f);
    world.Load();
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(world.refs.orbit->speed, 2.5f);
    EXPECT_FLOAT_EQ(world.refs.car.controller->m_MaximumSteerAngle, 40.0f);
    EXPECT_NEAR(world.refs.steering->transform().LocalScale().x, 1.3f, 1e-4f);

    // Moving a slider applies and stores its value.
    world.refs.steerAngleSlider->SetValue(25.0f);
    world.refs.cameraSpeedSlider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(world.refs.car.controller->m_MaximumSteerAngle, 25.0f);
    // The fallback of 0 differs from the expected value, so a slider that moved without saving
    // would fail here.
    EXPECT_FLOAT_EQ(prefs::Get(*world.store, keys::CarTurningAngle, 0.0f), 25.0f);
    EXPECT_FLOAT_EQ(prefs::Get(*world.store, keys::CameraTurningSpeed, 0.0f), 0.75f);
}

TEST(LevelSetup, LastLevelOfEachModeOffersHomeInsteadOfNextSkipAndRandomCar)
{
    struct Case
    {
        int level;
        bool last;
    };
    // Each last level (20, 40, 70, 100) is tested with its neighbours to catch an off-by-one. The
    // mode key stays unset, so the level number alone has to decide.
    const Case cases[] = {{19, false}, {20, true}, {21, false}, {39, false}, {40, true}, {41, false},
                          {69, false}, {70, true}, {71, false}, {99, false}, {100, true}};
    for (const Case& c : cases)
    {
        LevelWorld world;
        world.Set(keys::CurrentLevel, c.level);
        world.Load();
        const LevelManager& lm = *world.refs.level;
        EXPECT_EQ(lm.Nextbutton->activeSelf(), !c.last) << c.level;
        EXPECT_EQ(lm.Skipbutton->activeSelf(), !c.last) << c.level;
        EXPECT_EQ(world.Shown("RandomCarButton"), !c.last) << c.level;
        EXPECT_EQ(lm.homebutton->activeSelf(), c.last) << c.level;
        // Courses are indexed from zero while levels count from one: level 20 is courses[19].
        EXPECT_TRUE(world.refs.courses[c.level - 1]->activeSelf()) << c.level;
    }
}

TEST(LevelSetup, LevelLabelIsRelativeToTheMode)
{
    struct Case
    {
        int mode, level;
        const char* label;
    };
    // Modes 3, 4 and 5 subtract the levels before them: 25 - 20 = 5, 45 - 40 = 5 and 71 - 70 = 1.
    // Modes 1, 2 and the unknown 9 show the stored number unchanged.
    const Case cases[] = {{3, 25, "5"}, {5, 71, "1"},  {2, 7, "7"},
                          {4, 45, "5"}, {1, 12, "12"}, {9, 30, "30"}};
    for (const Case& c : cases)
    {
        LevelWorld world;
        world.Set(keys::Mode, c.mode);
        world.Set(keys::CurrentLevel, c.level);
        world.Load();
        EXPECT_EQ(world.Label("LevelNumber"), c.label) << "mode " << c.mode << " level " << c.level;
    }
}

TEST(LevelSetup, SideOfDriveChoosesTheDrivingPanelExceptInTheTutorial)
{
    struct Case
    {
        int leftDrive; ///< -1: no key
        bool right;
    };
    // Only the value 1 selects the right-hand panel; 0, an unexpected 2 and a missing key all give
    // the left one.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}})
    {
        LevelWorld world;
        if (c.leftDrive >= 0)
            world.Set(keys::LeftDrive, c.leftDrive);
        // The capture has to exist before Load, since the message is logged during the load.
        engine::LogCapture log;
        world.Load();
        EXPECT_EQ(world.Shown("GamePlayPanelRight"), c.right) << c.leftDrive;
        EXPECT_EQ(world.Shown("GamePlayPanelLeft"), !c.right) << c.leftDrive;
        EXPECT_EQ(log.Contains("in RightHand"), c.right) << c.leftDrive;
    }

    // The tutorial keeps its panels as its scene has them: both stay shown here.
    LevelWorld tutorial;
    // In the gameplay scene this value would hide the left panel, so seeing both panels proves
    // that the tutorial skips the choice. Both scenes come from the same builder and differ here
    // only in build index.
    tutorial.Set(keys::LeftDrive, 1);
    tutorial.Load(LevelWorld::kTutorialIndex);
    EXPECT_TRUE(tutorial.Shown("GamePlayPanelLeft"));
    EXPECT_TRUE(tutorial.Shown("GamePlayPanelRight"));
}

TEST(LevelSetup, AnUnknownLayoutIsStoredButLeavesTheMarkers)
{
    LevelWorld world;
    // Starting from layout 2 rather than the default 1 tells markers left alone apart from markers
    // reset to the default.
    world.Set(keys::Orientation, 2);
    world.Load();
    ASSERT_TRUE(world.refs.level->currentOrientation2->activeSelf());
    // The panel is opened first so that its closing on an unknown layout can be observed.
    world.refs.level->ShowSetOrientationPanel(true);
    world.refs.level->SetOrientation(4);
    EXPECT_EQ(world.Int(keys::Orientation), 4);
    EXPECT_FALSE(world.refs.level->currentOrientation1->activeSelf());
    EXPECT_TRUE(world.refs.level->currentOrientation2->activeSelf());
    EXPECT_FALSE(world.Shown("SetOrientationPanel"));
    world.refs.level->SetOrientation(3);
    EXPECT_TRUE(world.refs.level->currentOrientation3->activeSelf());
    EXPECT_FALSE(world.refs.level->currentOrientation2->activeSelf());
}

TEST(LevelSetup, PauseStopsTimeAndSendsOneEventPerPause)
{
    LevelWorld world;
    world.Set(keys::CurrentLevel, 7);
    world.Load();
    LevelManager& lm = *world.refs.level;

    lm.Pause();
    EXPECT_EQ(world.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(world.Shown("PausePanel"));
    // Frames keep running during a pause, but at time scale 0 they add nothing to game time, so
    // the two readings must be exactly equal.
    const double frozen = world.engine.time.time;
    world.Frames(20);
    EXPECT_EQ(world.engine.time.time, frozen);
    lm.Resume();
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(world.Shown("PausePanel"));
    lm.Pause();
    lm.Resume();
    // The event name ends in the level number, here 7, and two pauses must give two events, not
    // one per paused frame.
    EXPECT_EQ(world.ads.Count("USERHASPAUSE7"), 2);
    EXPECT_EQ(world.placement.Count("GamePausePanel"), 2);
    EXPECT_EQ(world.placement.Count("Resume"), 2);
}

TEST(LevelSetup, NextLevelStoresTheNextNumberAndReloadsTheGameplayScene)
{
    LevelWorld world;
    world.Set(keys::CurrentLevel, 12);
    world.Load();
    world.refs.level->NextLevel();
    // Checked before another frame runs, because loading the next scene replaces every pointer in
    // refs, including this car's.
    EXPECT_TRUE(world.refs.car.rigidbody->isKinematic);
    EXPECT_EQ(world.Int(keys::CurrentLevel), 13);
    world.Frames(1);
    EXPECT_EQ(world.engine.scenes.ActiveScene()->BuildIndex(), LevelWorld::kGameplayIndex);
    EXPECT_EQ(world.Label("LevelNumber"), "13");
    // Level 13 is courses[12], read from the refs rebuilt by the reload.
    EXPECT_TRUE(world.refs.courses[12]->activeSelf());

    world.refs.level->Home();
    world.Frames(1);
    EXPECT_EQ(world.engine.scenes.ActiveScene()->BuildIndex(), 1) << "home is the main menu, build index 1";
}

TEST(LevelSetup, AFailedCarCannotMoveWhateverThePedals)
{
    LevelWorld world;
    world.Load();
    world.Seconds(1.0f); // the car settles on its springs
    LevelRefs& r = world.refs;
    // Measures only x and z, so movement on the springs does not count as driving.
    auto ground = [&r]
    {
        const engine::Vec3 p = r.car.body->transform().Position();
        return engine::Vec2{p.x, p.z};
    };
    const engine::Vec2 before = ground();
    // Setting the flag directly tests the hold alone, without the steps that normally lead to a
    // failure. With the pedal down, the hold must keep torque at zero and the brakes at infinity.
    r.level->failed = true;
    r.car.userControl->Foward(true);
    world.Seconds(2.0f);
    EXPECT_LT(glm::length(ground() - before), 0.05f);
    EXPECT_EQ(r.car.controller->m_FullTorqueOverAllWheels, 0.0f);
    EXPECT_TRUE(std::isinf(r.car.wheels[0]->brakeTorque));

    // The same car drives off once the hold ends and the torque is back.
    r.level->failed = false;
    // The hold left the torque at 0, so the test puts back the driving value and resets the tire
    // torques before pressing the pedal again.
    r.car.controller->m_FullTorqueOverAllWheels = LevelManager::kDriveTorque;
    r.car.userControl->ResetTireTorques();
    r.car.userControl->Foward(true);
    world.Seconds(2.0f);
    EXPECT_GT(glm::length(ground() - before), 0.5f);
}

TEST(LevelSetup, ProgressBarIsMirroredAsAWholePercentage)
{
    LevelWorld world;
    world.Load();
    auto& bar = world.engine.scenes.ActiveScene()->CreateObject("Bar").AddComponent<engine::ui::Image>();
    auto& label = world.engine.scenes.ActiveScene()->CreateObject("Percent").AddComponent<engine::ui::Text>();
    world.refs.level->fillbar = &bar;
    world.refs.level->fillamount = &label;
    // The fraction is cut, not rounded: 0.456 is 45.6 percent and shows as 45, not 46. The label
    // follows on the next frame.
    bar.SetFillAmount(0.456f);
    world.Frames(1);
    EXPECT_EQ(label.text, "45");
}

} // namespace
} // namespace kerbside::test
