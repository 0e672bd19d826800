// The main menu with the ads as the game has them: its two video buttons tapped by a finger, the video
// watched to the end (or closed early) with the network's own close button and the grant seen on the
// menu at once; and a fresh install's screens with their ads and events.
#include "AdWorld.h"
#include "menu/MainManager.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;

struct AdsMainMenu : AdWorld
{
    void SetUp() override
    {
        AdWorld::SetUp();
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        UseSettings(settings);
        RegisterGameScenes(*engine);
        prefs::Set(*store, keys::FirstTimeUserData, 0);
        engine->scenes.LoadSceneNow(kSceneMainMenu);
        Zenit().settings.videoSeconds = 1.0f;
        Quill().settings.videoSeconds = 1.0f;
        Seconds(6.5f); // the opening, then the main panel in place
        CloseAnyAd();
    }
    MainManager& Menu() { return *MainManager::instacne; }
    void CloseAnyAd()
    {
        if (Zenit().FullScreenOpen() || Quill().FullScreenOpen())
        {
            ASSERT_TRUE(Tap("AdClose"));
        }
    }
    void WatchToTheEnd()
    {
        ASSERT_TRUE(Zenit().FullScreenOpen() || Quill().FullScreenOpen()) << "no video showed";
        Seconds(1.1f);
        ASSERT_TRUE(Tap("AdClose"));
        Frames(2);
    }
};

TEST_F(AdsMainMenu, FreeCoinsVideoPaysAndTheBalanceShowsItAtOnce)
{
    const int before = Coins();
    ASSERT_TRUE(Tap("Free Coins"));
    WatchToTheEnd();
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_EQ(Menu().Coins->text, std::to_string(before + 500));
}

// The back key over a full-screen ad closes the ad, as its close button does, and nothing more: the
// menu beneath neither goes back nor asks to quit until the ad is gone.
TEST_F(AdsMainMenu, BackKeyOverAnAdClosesTheAdOnly)
{
    const int before = Coins();
    ASSERT_TRUE(Tap("Free Coins"));
    ASSERT_TRUE(Zenit().FullScreenOpen() || Quill().FullScreenOpen());
    auto press = [this](engine::Key key)
    {
        engine->input.KeyDown(key);
        Frames(1);
        engine->input.KeyUp(key);
        Frames(1);
    };
    press(engine::Key::Escape);
    EXPECT_FALSE(Zenit().FullScreenOpen() || Quill().FullScreenOpen());
    EXPECT_FALSE(Menu().QuitPanel->activeSelf()) << "the key that closed the ad reached the menu";
    EXPECT_EQ(Coins(), before) << "a video closed early earns nothing";
    press(engine::Key::Escape);
    EXPECT_TRUE(Menu().QuitPanel->activeSelf()) << "with the ad gone the back key is the menu's again";
}

TEST_F(AdsMainMenu, NextLevelVideoOpensTheNextLevelOfTheModeShown)
{
    ASSERT_TRUE(Tap("Play"));
    Seconds(1.5f);
    CloseAnyAd(); // the modes panel's ad
    ASSERT_TRUE(Tap("NIGHT"));
    Seconds(1.5f);
    CloseAnyAd(); // the level panel's own ad
    ASSERT_TRUE(Menu().nightlocks[1]->activeSelf());
    ASSERT_TRUE(Tap("Unlock Next Level"));
    ASSERT_TRUE(Zenit().FullScreenOpen() || Quill().FullScreenOpen());
    Frames(10);
    ASSERT_TRUE(Tap("AdClose")); // closed early: nothing opens
    Frames(2);
    EXPECT_FALSE(Menu().IsLevelOpen(22));
    EXPECT_TRUE(Menu().nightlocks[1]->activeSelf());
    Seconds(0.2f); // the next video loads
    ASSERT_TRUE(Tap("Unlock Next Level"));
    WatchToTheEnd();
    EXPECT_EQ(prefs::Get(*store, keys::NightUnlockedLevels, 0), 2);
    EXPECT_FALSE(Menu().nightlocks[1]->activeSelf()) << "the lock goes while the page is on screen";
    EXPECT_TRUE(Menu().IsLevelOpen(22));
}

// A fresh install from the splash, as the app starts: the first run's flags are on, so the screens
// show their ads, and every screen sends its event.
struct AdsFreshInstall : AdWorld
{
    engine::LogCapture log;

    void SetUp() override
    {
        AdWorld::SetUp();
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        settings.splashSeconds = 0.5f;
        UseSettings(settings);
        RegisterGameScenes(*engine);
        engine->scenes.LoadSceneNow(kSceneSplash);
        for (int i = 0; i < 600 && engine->scenes.ActiveScene()->BuildIndex() != kSceneMainMenu; ++i)
            Frames(1);
        ASSERT_NE(MainManager::instacne, nullptr);
        Seconds(6.3f); // the menu's opening, then its panels sliding in
    }
    bool FullScreenAd() { return Zenit().FullScreenOpen() || Quill().FullScreenOpen(); }
};

TEST_F(AdsFreshInstall, TheScreensShowTheirAdsAndSendTheirEvents)
{
    ASSERT_TRUE(Tap("Skip")); // the first-run panel asking for a name
    Seconds(2.0f);
    EXPECT_TRUE(log.Contains("Logging an Event: USER_SKIPPED_DATA_ENTRY"));
    ASSERT_FALSE(FullScreenAd());

    ASSERT_TRUE(Tap("Play"));
    Seconds(1.2f); // the modes panel asks for its ad once it has been open a second
    EXPECT_TRUE(log.Contains("Logging an Event: ModeSelection"));
    ASSERT_TRUE(Zenit().FullScreenOpen()) << "\"MapSelection\" is on after a first run";
    ASSERT_TRUE(Tap("AdClose"));
    Seconds(2.0f);

    ASSERT_TRUE(Tap("NIGHT"));
    Seconds(2.0f);
    EXPECT_TRUE(log.Contains("Logging an Event: LevelSelectionPanel"));
    EXPECT_FALSE(FullScreenAd()) << "\"levelPanel\" is written by nothing, so it stays off";
}

} // namespace
