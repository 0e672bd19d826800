// The main menu with the ads as the game has them, from a fresh install's splash: the screens' ads
// and events, and the unlock-next-level video through its real button.
#include "AdWorld.h"
#include "menu/MainManager.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;

struct AdsMenu : AdWorld
{
    engine::LogCapture log;

    void SetUp() override
    {
        AdWorld::SetUp();
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        settings.splashSeconds = 0.5f;
        UseSettings(settings);
        RegisterGameScenes(*engine);
        engine->scenes.LoadSceneNow(kSceneSplash); // what the app does at start
        for (int i = 0; i < 600 && engine->scenes.ActiveScene()->BuildIndex() != kSceneMainMenu; ++i)
            Frames(1);
        ASSERT_NE(MainManager::instacne, nullptr);
        Seconds(6.3f); // the menu's opening, then its panels sliding in
    }
    /// A tap, then the time a panel takes to open or close.
    void TapAndWait(const char* name)
    {
        ASSERT_TRUE(Tap(name)) << "no " << name << " on screen";
        Seconds(2.0f);
    }
    bool FullScreenAd() { return Zenit().FullScreenOpen() || Quill().FullScreenOpen(); }
    int NightLevels() { return prefs::Get(*store, keys::NightUnlockedLevels, 1); }
};

TEST_F(AdsMenu, FreshInstallShowsTheScreensAdsAndSendsTheirEvents)
{
    TapAndWait("Skip"); // the first-run panel asking for a name
    EXPECT_TRUE(log.Contains("Logging an Event: USER_SKIPPED_DATA_ENTRY"));
    ASSERT_FALSE(FullScreenAd());

    ASSERT_TRUE(Tap("Play"));
    Seconds(1.2f); // the modes panel asks for its ad once it has been open a second
    EXPECT_TRUE(log.Contains("Logging an Event: ModeSelection"));
    ASSERT_TRUE(Zenit().FullScreenOpen()) << "\"MapSelection\" is on after a first run";
    TapAndWait("AdClose");

    TapAndWait("NIGHT");
    EXPECT_TRUE(log.Contains("Logging an Event: LevelSelectionPanel"));
    EXPECT_FALSE(FullScreenAd()) << "\"levelPanel\" is written by nothing, so it stays off";
}

TEST_F(AdsMenu, UnlockVideoOpensTheNextLevelOnlyWhenWatchedToTheEnd)
{
    // No more screen ads in the way: only the video is under test here.
    for (keys::StringKey flag : keys::PlacementFlags)
        prefs::Set(*store, flag, "false");
    TapAndWait("Skip");
    TapAndWait("Play");
    TapAndWait("NIGHT");
    ASSERT_EQ(NightLevels(), 1);

    ASSERT_TRUE(Tap("Unlock Next Level"));
    ASSERT_TRUE(FullScreenAd());
    Frames(10);
    ASSERT_TRUE(Tap("AdClose")); // closed early
    Frames(2);
    EXPECT_EQ(NightLevels(), 1);
    EXPECT_FALSE(MainManager::instacne->IsLevelOpen(22));

    Seconds(0.2f); // a new video loads
    ASSERT_TRUE(Tap("Unlock Next Level"));
    ASSERT_TRUE(FullScreenAd());
    Seconds(settings.ads.firstNetwork.videoSeconds + 0.1f);
    ASSERT_TRUE(Tap("AdClose"));
    Frames(2);
    EXPECT_EQ(NightLevels(), 2);
    EXPECT_TRUE(MainManager::instacne->IsLevelOpen(22));
    EXPECT_TRUE(log.Contains("Unlock Next Level Called"));
    EXPECT_EQ(Ads().Option, 0);
}

TEST_F(AdsMenu, FreeCoinsVideoPaysAndTheMenuShowsTheNewBalance)
{
    for (keys::StringKey flag : keys::PlacementFlags)
        prefs::Set(*store, flag, "false");
    TapAndWait("Skip");
    const int coins = Coins();
    ASSERT_TRUE(Tap("Free Coins"));
    ASSERT_TRUE(FullScreenAd());
    Seconds(settings.ads.firstNetwork.videoSeconds + 0.1f);
    ASSERT_TRUE(Tap("AdClose"));
    Frames(2);
    EXPECT_EQ(Coins(), coins + 500);
    EXPECT_EQ(MainManager::instacne->Coins->text, std::to_string(coins + 500));
}

} // namespace
