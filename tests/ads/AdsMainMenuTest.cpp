// The main menu's two video buttons with the ads as the game has them: tapped by a finger, the video
// watched to the end with the network's own close button, and the grant seen on the menu at once.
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
    WatchToTheEnd();
    EXPECT_EQ(prefs::Get(*store, keys::NightUnlockedLevels, 0), 2);
    EXPECT_FALSE(Menu().nightlocks[1]->activeSelf()) << "the lock goes while the page is on screen";
    EXPECT_TRUE(Menu().IsLevelOpen(22));
}

} // namespace
