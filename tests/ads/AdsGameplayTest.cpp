// Levels played headless through the real gameplay scene, with the ads as the game has them: the
// video buttons tapped by a finger, the videos watched to the end or closed early with their own
// buttons, and the analytics events the level sends.
#include "AdWorld.h"
#include "autopilot/Autopilot.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "level/course/CourseLoader.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <climits>

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;

struct AdsGameplay : AdWorld
{
    engine::LogCapture log;

    void SetUp() override
    {
        AdWorld::SetUp();
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        UseSettings(settings);
        RegisterGameScenes(*engine);
    }
    void StartLevel(int level, int mode)
    {
        prefs::Set(*store, keys::CurrentLevel, level);
        prefs::Set(*store, keys::Mode, mode);
        prefs::Set(*store, keys::FirstTimeControls, 1);
        engine->scenes.LoadSceneNow(kSceneGameplay);
        // Short videos; the ads asked for at start have loaded after a second and a half.
        Zenit().settings.videoSeconds = 1.0f;
        Quill().settings.videoSeconds = 1.0f;
        Seconds(1.5f);
        ASSERT_TRUE(Ads().rewardedAd && Ads().rewardedAd->IsLoaded());
    }
    /// An interstitial the results screen brought up is closed with its own button, as a player does.
    void CloseInterstitialIfAny()
    {
        Seconds(1.2f);
        if (Zenit().FullScreenOpen() || Quill().FullScreenOpen())
        {
            ASSERT_TRUE(Tap("AdClose"));
        }
    }
    void FailLevel()
    {
        for (int i = 0; i < 10 && !LevelManager::instance->failed; ++i)
            LevelManager::instance->LevelFailed(); // what the timed mode's clock reports
        Seconds(1.6f);                             // the failure panel opens after 1.5 s
        CloseInterstitialIfAny();
        ASSERT_TRUE(LevelManager::instance->LevelFailedPanel->activeSelf());
    }
    void WatchVideo(bool toTheEnd)
    {
        ASSERT_TRUE(Zenit().FullScreenOpen() || Quill().FullScreenOpen()) << "no video showed";
        toTheEnd ? Seconds(1.1f) : Frames(10);
        ASSERT_TRUE(Tap("AdClose"));
        Frames(2);
    }
};

TEST_F(AdsGameplay, RevivedByAVideoWatchedToTheEnd)
{
    StartLevel(1, 1);
    FailLevel();
    ASSERT_TRUE(Tap("ReviveVideo"));
    WatchVideo(true);
    EXPECT_FALSE(LevelManager::instance->LevelFailedPanel->activeSelf());
    EXPECT_TRUE(log.Contains("Logging an Event: USERHASREVIVE1TIMELEVELNUMBER1"));
    Seconds(3.0f); // the countdown hands the car back
    EXPECT_FALSE(LevelManager::instance->failed);
}

TEST_F(AdsGameplay, VideoClosedEarlyRevivesNothing)
{
    StartLevel(1, 1);
    FailLevel();
    ASSERT_TRUE(Tap("ReviveVideo"));
    WatchVideo(false);
    EXPECT_TRUE(LevelManager::instance->LevelFailedPanel->activeSelf());
    EXPECT_TRUE(LevelManager::instance->failed);
    EXPECT_FALSE(log.Contains("USERHASREVIVE"));
}

TEST_F(AdsGameplay, DoubleRewardPaysTheWinRewardAgain)
{
    StartLevel(7, 1);
    // The autopilot parks through the pedals, the lever and the wheel; the car then rests in the
    // spot, step after step.
    ASSERT_TRUE(autopilot::AttachAutopilot(*engine->scenes.ActiveScene(),
                                           LoadCourseOrPractice(AssetsDirectory(), 7)));
    for (int i = 0; i < 60 * 90 && !LevelManager::instance->resultsannounced; ++i)
        Frames(1);
    ASSERT_TRUE(LevelManager::instance->resultsannounced) << "level 7 was not parked";
    CloseInterstitialIfAny();
    Seconds(6.0f); // the camera turn, then the level's results with the 2x offer
    CloseInterstitialIfAny();
    EXPECT_EQ(log.Count("Logging an Event: USER_HAS_COMPLETED_LEVEL_7"), 1);
    ASSERT_TRUE(LevelManager::instance->LevelPassedPanel->activeSelf());
    // A balance close to the largest one: the doubled win stops there.
    prefs::Set(*store, keys::Coins, INT_MAX - 100);
    const int gems = prefs::Get(*store, keys::Gems, 0);
    ASSERT_TRUE(Tap("Double"));
    WatchVideo(true);
    EXPECT_EQ(Coins(), INT_MAX);
    EXPECT_EQ(prefs::Get(*store, keys::Gems, 0), gems + 100) << "a win pays 100 gems";
}

TEST_F(AdsGameplay, SkipByVideoGoesOnToTheNextLevel)
{
    StartLevel(12, 1);
    ASSERT_TRUE(Tap("Skip")); // the driving screen's skip offer
    WatchVideo(true);
    Frames(2);
    EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 1), 13);
    EXPECT_TRUE(log.Contains("Logging an Event: USERHASSKIP13"));
    EXPECT_EQ(engine->scenes.ActiveScene()->BuildIndex(), 1) << "home is the main menu, build index 1";
}

TEST_F(AdsGameplay, SkipVideoFinishingAfterTheLevelWasLeftGrantsNothing)
{
    StartLevel(12, 1);
    ASSERT_TRUE(Tap("Skip"));
    // The level goes while the video plays (here by the home action a keyboard still reaches).
    LevelManager::instance->Home();
    Frames(2);
    WatchVideo(true);
    EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 1), 12);
    EXPECT_TRUE(log.Contains("Reward 2 not given"));
}

TEST_F(AdsGameplay, SecondRevivalInLevelThirtyCountsTwo)
{
    prefs::Set(*store, keys::Coins, 1000);
    StartLevel(30, 3);
    for (int revival = 0; revival < 2; ++revival)
    {
        FailLevel();
        ASSERT_TRUE(Tap("ReviveCoins"));
        Seconds(3.0f); // the countdown hands the car back
        ASSERT_FALSE(LevelManager::instance->failed);
    }
    EXPECT_TRUE(log.Contains("Logging an Event: USERHASREVIVE1TIMELEVELNUMBER30"));
    EXPECT_TRUE(log.Contains("Logging an Event: USERHASREVIVE2TIMELEVELNUMBER30"));
}

} // namespace
