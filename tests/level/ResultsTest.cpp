// Failure, both revivals, the success sequence, skip and double reward, and the GUI's buttons.
#include "LevelWorld.h"

namespace kerbside::test
{
namespace
{

// Plays levels to failure, revival, success and skip, and checks the coins, labels, panels, saved
// counters and ad events that follow. Level loads a world with the wanted failure threshold, mode,
// level and balance, then puts this recorder over the scene's own sound controller. Tests call the
// managers directly and step time to just before and just after each delay. Ad calls are recorded
// by the world, so a granted video is imitated by calling the reward method by hand.
struct RecordingSound : SoundManagerHook
{
    int crashes = 0;
    // Keeping every argument in order lets a test prove both the value and the number of calls
    // with one comparison.
    std::vector<bool> race;
    void PlayCrashSound() override { ++crashes; }
    void SetRaceSound(bool can) override { race.push_back(can); }
};

// Worlds are locals of the tests, so they are gone by TearDown, which then unhooks the recorder
// before the fixture itself is destroyed.
class Results : public ::testing::Test
{
protected:
    void TearDown() override { LevelHooks::InstallSoundManager(nullptr); }

    /// A loaded level with a car of that sensor.
    std::unique_ptr<LevelWorld> Level(int sensor, int mode, int level, int coins)
    {
        LevelWorldOptions options;
        options.sensor = sensor;
        auto world = std::make_unique<LevelWorld>(options);
        world->Set(keys::Mode, mode);
        world->Set(keys::CurrentLevel, level);
        world->Set(keys::Coins, coins);
        // The mode, level and coins are stored first because the scene takes them up while it
        // loads.
        world->Load();
        LevelHooks::InstallSoundManager(&sound); // over the level's own sound controller
        return world;
    }

    RecordingSound sound;
};

// ---- Failure ----------------------------------------------------------------------------------------

TEST_F(Results, FailureAtTheSensorValueOpensThePanelAfterOneAndAHalfSeconds)
{
    auto world = Level(4, 1, 8, 500);
    LevelManager& lm = *world->refs.level;
    // The threshold is 4, so three hits are counted, heard and felt without failing the level.
    for (int i = 1; i <= 3; ++i)
        lm.LevelFailed();
    EXPECT_FALSE(lm.failed);
    EXPECT_EQ(world->Label("Failures"), "3");
    EXPECT_EQ(sound.crashes, 3);
    // A cast to a reference throws if the platform is not the headless one, so a wrong set-up
    // cannot pass as an empty haptics list.
    const auto& haptics = dynamic_cast<engine::HeadlessPlatform&>(world->engine.Platform()).haptics;
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), engine::HapticPattern::Failure), 3);

    lm.LevelFailed();
    EXPECT_TRUE(lm.failed);
    EXPECT_TRUE(lm.resultsannounced);
    // The balance of 500 covers the price of 100, so the coin revival is offered.
    EXPECT_TRUE(world->refs.reviveWithCoins->interactable);
    // Checks at 1.4 and 1.6 seconds bracket the 1.5 second delay without depending on the exact
    // frame.
    world->Seconds(1.4f);
    EXPECT_FALSE(world->Shown("LevelFailedPanel"));
    world->Seconds(0.2f);
    EXPECT_TRUE(world->Shown("LevelFailedPanel"));
    EXPECT_EQ(world->ads.Count("USERHASFAIL8"), 1);
    EXPECT_EQ(world->placement.Count("GameFailPanel"), 1);

    // Further failures still count but announce nothing.
    lm.LevelFailed();
    world->Seconds(2.0f);
    // Three hits, the one that failed the level and this late one make five.
    EXPECT_EQ(world->Label("Failures"), "5");
    EXPECT_EQ(world->ads.Count("USERHASFAIL8"), 1);
}

TEST_F(Results, TimedOutWithTooFewCoinsTheCoinReviveCannotBePressed)
{
    auto world = Level(1, 4, 45, 60);
    // Nothing reports a failure here: the level's own clock runs out within these 30.2 seconds.
    world->Seconds(30.2f);
    ASSERT_TRUE(world->refs.level->failed);
    // A balance of 60 is below the price of 100.
    EXPECT_FALSE(world->refs.reviveWithCoins->interactable);
    world->Seconds(1.5f);
    EXPECT_TRUE(world->Shown("LevelFailedPanel"));

    world->refs.reviveWithCoins->Click();
    // The direct call gets past the disabled button, so the balance has to be checked inside the
    // method as well.
    world->refs.level->ReviveWithCoins(); // even when reached another way, nothing is paid
    EXPECT_EQ(world->Int(keys::Coins), 60);
    EXPECT_TRUE(world->refs.level->failed);
    EXPECT_EQ(world->engine.time.timeScale, 1.0f);
}

TEST_F(Results, ThePracticeGroundNeverFails)
{
    auto world = Level(0, 2, 7, 0);
    for (int i = 0; i < 5; ++i)
        world->refs.level->LevelFailed();
    // Two seconds is longer than the 1.5 second panel delay, so a panel that was merely late would
    // show up here.
    world->Seconds(2.0f);
    EXPECT_FALSE(world->refs.level->failed);
    EXPECT_FALSE(world->Shown("LevelFailedPanel"));
    // Hits are still heard on the practice ground although they can't fail it.
    EXPECT_EQ(sound.crashes, 5);
}

// ---- Revivals ---------------------------------------------------------------------------------------

TEST_F(Results, CoinRevivalCostsAHundredHoldsTheCarThenGivesTheControlsBack)
{
    auto world = Level(1, 1, 3, 250);
    LevelRefs& r = world->refs;
    world->Seconds(1.0f);
    r.level->LevelFailed();
    world->Seconds(1.6f);
    ASSERT_TRUE(world->Shown("LevelFailedPanel"));

    r.car.userControl->Foward(true); // the player is already on the accelerator
    // The position is taken before the revival, with the accelerator already down, so any drive
    // leaking through the countdown shows as movement.
    const engine::Vec3 start = r.car.body->transform().Position();
    r.level->ReviveWithCoins();
    // 250 less the price of 100.
    EXPECT_EQ(world->Int(keys::Coins), 150);
    EXPECT_EQ(world->Label("Failures"), "0");
    EXPECT_FALSE(world->Shown("LevelFailedPanel"));
    EXPECT_TRUE(world->Shown("BackIn"));
    EXPECT_FALSE(world->Shown("GamePlayPanelLeft"));
    EXPECT_EQ(world->Label("CountDownDigit"), "2");
    EXPECT_EQ(world->ads.Count("USERHASREVIVE1TIMELEVELNUMBER3"), 1);

    world->Seconds(1.1f);
    EXPECT_EQ(world->Label("CountDownDigit"), "1");
    // 1.1 and 1.35 make 2.45 seconds. The level still counts as failed and the car may have
    // shifted by less than 0.05, so the hold lasts right up to the end of the countdown.
    world->Seconds(1.35f); // 2.45 s in
    EXPECT_TRUE(r.level->failed);
    EXPECT_LT(glm::length(r.car.body->transform().Position() - start), 0.05f);
    world->Seconds(0.2f); // 2.65 s in
    EXPECT_FALSE(r.level->failed);
    // Clearing this flag is what allows a later result to be announced again.
    EXPECT_FALSE(r.level->resultsannounced);
    // The revival hands the car back its drive (2000 N·m) and reverse (1000 N·m) torques.
    EXPECT_FLOAT_EQ(r.car.controller->m_FullTorqueOverAllWheels, 2000.0f);
    EXPECT_FLOAT_EQ(r.car.controller->m_ReverseTorque, 1000.0f);
    EXPECT_FALSE(world->Shown("BackIn"));
    EXPECT_TRUE(world->Shown("BrakeRelease"));
    EXPECT_TRUE(world->Shown("GamePlayPanelLeft"))
        << "the driving controls come back when the countdown ends";
    EXPECT_FALSE(world->Shown("GamePlayPanelRight"));

    // And the car drives again.
    r.car.userControl->Foward(true);
    world->Seconds(1.5f);
    // The limit of 0.3 is well above the 0.05 allowed during the hold, so it can't be met by the
    // car merely settling.
    EXPECT_GT(glm::length(r.car.body->transform().Position() - start), 0.3f);

    // Revived with coins: the next success pays 100 + 50 + 0.
    const int before = world->Int(keys::Coins);
    r.level->LevelCleared();
    // A success without a revival pays 200; here the no-revive bonus drops to 0, leaving 150.
    EXPECT_EQ(world->Int(keys::Coins), before + 150);
    EXPECT_EQ(world->Label("NoReviveBonus"), "0");
    EXPECT_EQ(world->Label("NoBrakeBonus"), "50");
}

TEST_F(Results, VideoRevivalKeepsTheFailureCount)
{
    auto world = Level(1, 4, 45, 0);
    LevelManager& lm = *world->refs.level;
    lm.LevelFailed();
    world->Seconds(1.6f);

    lm.Revivebtn();
    ASSERT_EQ(world->ads.videos, std::vector<int>{3});
    EXPECT_TRUE(lm.failed) << "nothing happens until the video is watched";
    lm.Revive(); // the ad manager's grant
    EXPECT_EQ(world->ads.Count("USERHASREVIVE1TIMELEVELNUMBER45"), 1);
    EXPECT_TRUE(world->Shown("GamePlayPanelLeft"));
    EXPECT_FALSE(world->Shown("LevelFailedPanel"));
    EXPECT_EQ(world->Label("CountDownDigit"), "2");
    world->Seconds(2.7f);
    EXPECT_FALSE(lm.failed);
    // Unlike the coin revival, which resets the count to 0, the video keeps it at 1, and
    // hasRevived stays false.
    EXPECT_EQ(lm.timesFailed, 1);
    EXPECT_FALSE(lm.hasRevived);

    // Still at the threshold: the next failure fails at once, and is announced again.
    lm.LevelFailed();
    EXPECT_TRUE(lm.failed);
    world->Seconds(1.6f);
    // The event carries the level number and has now been sent once for each failure, so the
    // revival must have reopened the announcement.
    EXPECT_EQ(world->ads.Count("USERHASFAIL45"), 2);
}

// ---- Success ----------------------------------------------------------------------------------------

TEST_F(Results, SuccessPaysTwoHundredCountsTheTotalAndOpensThePanelThenTheAd)
{
    auto world = Level(0, 1, 5, 1000);
    LevelManager& lm = *world->refs.level;
    lm.LevelCleared();
    // The balance is raised at once, 1000 plus 200, before the panel or its counting label
    // appears.
    EXPECT_EQ(world->Int(keys::Coins), 1200);
    // A kinematic body no longer answers to forces, so the car can't roll on during the
    // celebration.
    EXPECT_TRUE(world->refs.car.rigidbody->isKinematic);
    EXPECT_EQ(sound.race, std::vector<bool>{false});
    EXPECT_TRUE(world->Shown("ParticleEffects"));
    EXPECT_FALSE(world->Shown("GamePlayPanelLeft"));

    // 2.9 and 3.1 seconds bracket the opening of the panel at about three seconds.
    world->Seconds(2.9f);
    EXPECT_FALSE(world->Shown("LevelPassedPanel"));
    world->Seconds(0.2f);
    EXPECT_TRUE(world->Shown("LevelPassedPanel"));
    // Rotating a forward vector and comparing directions avoids comparing Euler angles, where one
    // rotation can be written in several ways. Roll about that direction is not covered by this
    // check.
    const engine::Vec3 angles = world->refs.level->objectToRotate->LocalRotation() * engine::Vec3{0, 0, 1};
    const engine::Vec3 expected = engine::QuatFromEuler({40.0f, 90.0f, 0.0f}) * engine::Vec3{0, 0, 1};
    EXPECT_NEAR(glm::length(angles - expected), 0.0f, 1e-3f);
    // This brings the total to 5.5 seconds with no ad event yet; the next 0.2 must bring it.
    world->Seconds(2.4f);
    EXPECT_EQ(world->ads.Count("USERHASCLEAR5"), 0);
    world->Seconds(0.2f);
    EXPECT_EQ(world->ads.Count("USERHASCLEAR5"), 1);
    EXPECT_EQ(world->placement.Count("GameWinPanel"), 1);
    EXPECT_EQ(world->Label("Total"), "200");

    // A second clear must neither pay again nor announce again, even after every delay has run
    // out.
    lm.LevelCleared();
    world->Seconds(6.0f);
    EXPECT_EQ(world->Int(keys::Coins), 1200);
    EXPECT_EQ(world->ads.Count("USERHASCLEAR5"), 1);
}

TEST_F(Results, SuccessAdvancesOnlyTheNewestLevelOfItsMode)
{
    struct Case
    {
        int mode, level;
        keys::IntKey counter;
        int before, after;
    };
    // The counter moves only when the level is the newest of its mode, numbered from the mode's
    // own start. Night level 25 is the fifth after 20, so 5 becomes 6, while 23 is the third and
    // leaves 2 alone. Timed level 70 counts as 30 and no-hit level 71 as 1.
    const Case cases[] = {
        {1, 5, keys::DayUnlockedLevels, 5, 6},    {1, 5, keys::DayUnlockedLevels, 6, 6},
        {1, 20, keys::DayUnlockedLevels, 20, 21}, {3, 25, keys::NightUnlockedLevels, 5, 6},
        {3, 23, keys::NightUnlockedLevels, 2, 2}, {4, 70, keys::TimeUnlockedLevels, 30, 31},
        {5, 71, keys::NoHitUnlockedLevels, 1, 2}, {5, 80, keys::NoHitUnlockedLevels, 1, 1},
        {2, 1, keys::DayUnlockedLevels, 1, 1},
    };
    for (const Case& c : cases)
    {
        auto world = Level(0, c.mode, c.level, 0);
        // Stored after the load, so the case relies on the counter being read when the level is
        // cleared.
        world->Set(c.counter, c.before);
        world->refs.level->LevelCleared();
        EXPECT_EQ(world->Int(c.counter, 1), c.after) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(world->Int(keys::Coins), 200) << "mode " << c.mode;
    }
    // The practice ground touches none of the counters.
    auto practice = Level(0, 2, 41, 0);
    practice->refs.level->LevelCleared();
    // Looking for the keys themselves is stricter than reading values, since a counter written
    // back unchanged would also be caught.
    for (keys::IntKey key : {keys::DayUnlockedLevels, keys::NightUnlockedLevels, keys::TimeUnlockedLevels,
                             keys::NoHitUnlockedLevels})
        EXPECT_FALSE(practice->store->HasKey(key.name)) << key.name;
}

// ---- Skip and double reward -------------------------------------------------------------------------

TEST_F(Results, SkipGoesToTheNextLevelFromTheMenu)
{
    auto world = Level(0, 1, 12, 0);
    world->refs.gui->SkipBtn();
    world->refs.level->SkipBtn();
    // Both buttons only ask for the video; the level changes when the reward method is called.
    EXPECT_EQ(world->ads.videos, (std::vector<int>{2, 2}));
    world->refs.gui->Skip();
    EXPECT_EQ(world->Int(keys::CurrentLevel), 13);
    EXPECT_EQ(world->Int(keys::LevelClear), 13);
    // The event is named after the level skipped to, 13, and not the one left behind.
    EXPECT_EQ(world->ads.Count("USERHASSKIP13"), 1);
    // The scene change takes effect on the next frame, so the active scene can't be checked before
    // it.
    world->Frames(1);
    EXPECT_EQ(world->engine.scenes.ActiveScene()->BuildIndex(), 1) << "home is the main menu, build index 1";

    // The level manager has its own skip, so it is run in a second world to show that both routes
    // end in the same place.
    auto other = Level(0, 1, 12, 0);
    other->refs.level->Skip();
    EXPECT_EQ(other->Int(keys::CurrentLevel), 13);
    other->Frames(1);
    EXPECT_EQ(other->engine.scenes.ActiveScene()->BuildIndex(), 1) << "home is the main menu, build index 1";
}

TEST_F(Results, DoubleRewardPaysTheWinAgainForEveryWatchedVideo)
{
    auto world = Level(0, 1, 4, 100);
    world->refs.gui->RewardedVideoAd();
    world->refs.level->Get2TimesReward();
    EXPECT_EQ(world->ads.videos, (std::vector<int>{4, 4}));
    world->refs.gui->ShowDoubleReward();
    world->refs.gui->ShowDoubleReward();
    // From 100, two grants of 500 coins make 1100; each grant also adds 100 gems.
    EXPECT_EQ(world->Int(keys::Coins), 1100);
    EXPECT_EQ(world->Int(keys::Gems), 200);
}

TEST_F(Results, TwoTimesRewardDoublesTheBalanceWithoutWrappingAndStartsTheNextLevel)
{
    struct Case
    {
        int coins, doubled;
    };
    // Twice 1500000000 is 3000000000, more than a 32-bit int holds, so the balance stops at
    // 2147483647 instead of turning negative. An empty balance stays at 0.
    for (const Case c : {Case{300, 600}, Case{0, 0}, Case{1500000000, 2147483647}})
    {
        auto world = Level(0, 1, 9, c.coins);
        world->refs.level->Give2xreward();
        EXPECT_EQ(world->Int(keys::Coins), c.doubled) << c.coins;
        EXPECT_EQ(world->Int(keys::CurrentLevel), 10);
        world->Frames(1);
        // Unlike a skip, this goes straight back into the gameplay scene rather than to the menu.
        EXPECT_EQ(world->engine.scenes.ActiveScene()->BuildIndex(), LevelWorld::kGameplayIndex);
    }
}

// ---- The GUI's buttons ------------------------------------------------------------------------------

TEST_F(Results, GuiPauseSlowsTheGameAndResumeBringsTheChosenSideBack)
{
    auto world = Level(0, 1, 2, 0);
    // Set after the load, so the side is looked up when the game resumes.
    world->Set(keys::LeftDrive, 1);
    GUIManager& gui = *world->refs.gui;
    gui.Pause();
    EXPECT_FLOAT_EQ(world->engine.time.timeScale, 0.1f) << "the GUI's pause plays on in slow motion";
    EXPECT_TRUE(world->Shown("PausePanel"));
    EXPECT_FALSE(world->Shown("GamePlayPanel"));
    EXPECT_FALSE(gui.ad);
    // Pausing again while already paused must not show a second placement; the ad flag, cleared by
    // the first pause and restored by Resume, tracks this.
    gui.Pause();
    EXPECT_EQ(world->placement.Count("GamePausePanel"), 1);
    gui.Resume();
    EXPECT_EQ(world->engine.time.timeScale, 1.0f);
    EXPECT_TRUE(gui.ad);
    // A stored LeftDrive of 1 brings back RightDrivePanel and leaves the other hidden.
    EXPECT_TRUE(gui.RightDrivePanel->activeSelf());
    EXPECT_FALSE(gui.LeftDrivePanel->activeSelf());
    EXPECT_FALSE(world->Shown("GamePlayPanel"));

    gui.Restart();
    world->Frames(1);
    EXPECT_EQ(world->engine.scenes.ActiveScene()->BuildIndex(), LevelWorld::kGameplayIndex);
    // Restarting reloads the gameplay scene without moving the saved level.
    EXPECT_EQ(world->Int(keys::CurrentLevel), 2);
}

TEST_F(Results, AMessageShowsForTwoSecondsAndANewOneGetsItsOwnTwo)
{
    auto world = Level(0, 1, 2, 0);
    GUIManager& gui = *world->refs.gui;
    gui.ShowMessage("Not Enough Coins");
    EXPECT_EQ(world->Label("Message"), "Not Enough Coins");
    EXPECT_TRUE(world->Shown("Message"));
    world->Seconds(1.5f);
    gui.ShowMessage("Again");
    // 2.5 seconds after the first message its own two seconds are over, yet the text stays because
    // the second began at 1.5. At 3.6 seconds the second has run out too.
    world->Seconds(1.0f);
    EXPECT_TRUE(world->Shown("Message"));
    world->Seconds(1.1f);
    EXPECT_FALSE(world->Shown("Message"));
}

} // namespace
} // namespace kerbside::test
