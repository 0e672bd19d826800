// Which ad each screen's hook shows, from the placement flags in the store, with the objects as every
// scene gets them and our local networks filling at once.
#include "AdWorld.h"

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;

// Tests write flag strings to the in-memory store, call the placement object's hooks directly,
// then read the outcome from the two local networks, the banner views and the captured log. SetUp
// starts the two-scene world, has the level's banners made and only then writes "false" to the
// listed placement flags, so a test switches on just what it is about. Network settings have to be
// final before Start, which passes them on.
struct AdPlacement : AdWorld
{
    // SetUp reads this, so a derived fixture sets it in its constructor; a change in a test body
    // comes after the networks have started.
    bool secondNetworkPresent = true;
    void SetUp() override
    {
        AdWorld::SetUp();
        settings.ads.secondNetwork.present = secondNetworkPresent;
        Start();
        // The level's banner and rectangle 1, as the gameplay scene makes them.
        Calling().initializeAD();
        Frames(2);
        for (keys::StringKey flag : keys::PlacementFlags)
            prefs::Set(*store, flag, "false");
    }
};

TEST_F(AdPlacement, FlagIsOnForExactlyTrueOrCapitalTrue)
{
    // The match is on the whole string: case and surrounding spaces count, so "TRUE" and "true "
    // both leave the ad off.
    const std::pair<const char*, bool> cases[] = {{"true", true},   {"True", true}, {"TRUE", false},
                                                  {"yes", false},   {"", false},    {" true", false},
                                                  {"true ", false}, {"1", false}};
    for (const auto& [value, on] : cases)
    {
        SCOPED_TRACE(value);
        prefs::Set(*store, keys::GameWin, value);
        // Without a loaded ad the off cases would pass for the wrong reason, with nothing there to
        // show.
        ASSERT_TRUE(Ads().interstitial && Ads().interstitial->IsLoaded());
        Calling().GameWinPanel();
        EXPECT_EQ(Zenit().FullScreenOpen(), on);
        Zenit().CloseFullScreen();
        Frames(2); // the closed interstitial loads its next ad
    }
}

TEST_F(AdPlacement, UnwrittenFlagsStayOffWhileTheirEventsStillLog)
{
    engine::LogCapture log;
    // A fresh install writes none of these keys.
    Calling().LevelPanel();
    Calling().LoadingPanel();
    for (auto hook :
         {&ADCalling::NativeExitPanel, &ADCalling::NativeMainPanel, &ADCalling::NativeSplash,
          &ADCalling::NativeMapPanel, &ADCalling::NativeSettingPanel, &ADCalling::NativeStorePanel,
          &ADCalling::NativeLevelPanel, &ADCalling::NativeLoadingPanel})
        (Calling().*hook)();
    EXPECT_FALSE(Zenit().FullScreenOpen());
    EXPECT_FALSE(Visible(Ads().BannerMedium));
    EXPECT_TRUE(log.Contains("Logging an Event: LevelSelectionPanel"));
    EXPECT_TRUE(log.Contains("Logging an Event: LoadingScreen"));
    // The keys must still be absent, not merely "false": this proves that neither SetUp's loop nor
    // the hooks wrote them.
    for (keys::StringKey never : {keys::LevelPanel, keys::Loading, keys::Native_Exit, keys::Native_loading})
        EXPECT_FALSE(store->HasKey(never.name)) << never.name;
}

TEST_F(AdPlacement, WinWithInterstitialOffShowsBannerAndRectangleOnly)
{
    prefs::Set(*store, keys::Zenitbanner, "true");
    prefs::Set(*store, keys::Native_GameWin, "True");
    // The interstitial's own flag, GameWin, is still "false" from SetUp.
    Calling().GameWinPanel();
    EXPECT_FALSE(Zenit().FullScreenOpen());
    EXPECT_TRUE(Visible(Ads().bannerView));
    EXPECT_TRUE(Visible(Ads().bannerView1));
    // Leaving the screen hides both.
    Calling().Home();
    EXPECT_FALSE(Visible(Ads().bannerView));
    EXPECT_FALSE(Visible(Ads().bannerView1));
}

struct AdPlacementWithoutSecondNetwork : AdPlacement
{
    AdPlacementWithoutSecondNetwork() { secondNetworkPresent = false; }
};

// The first network does not stand in for the absent second one, and the logged exception does not
// end the hook: the rectangle still shows and the event is still sent.
TEST_F(AdPlacementWithoutSecondNetwork, PauseShowsNoInterstitial)
{
    prefs::Set(*store, keys::GamePause, "true");
    prefs::Set(*store, keys::Zenitbanner, "false");
    prefs::Set(*store, keys::Native_Pause, "true");
    ASSERT_FALSE(Quill().IsReady());
    engine::LogCapture log;
    Calling().GamePausePanel();
    EXPECT_FALSE(Zenit().FullScreenOpen());
    EXPECT_FALSE(Quill().FullScreenOpen());
    EXPECT_TRUE(log.Contains("Exception Generated"));
    EXPECT_FALSE(Visible(Ads().bannerView));
    EXPECT_TRUE(Visible(Ads().bannerView1));
    EXPECT_TRUE(log.Contains("Logging an Event: GamePausePanel"));
}

TEST_F(AdPlacement, PauseWithTheSecondNetworkReadyShowsItsVideoInterstitial)
{
    prefs::Set(*store, keys::GamePause, "true");
    ASSERT_TRUE(Quill().IsReady());
    Calling().GamePausePanel();
    EXPECT_TRUE(Quill().FullScreenOpen());
    EXPECT_FALSE(Zenit().FullScreenOpen());
}

TEST_F(AdPlacement, SurvivesSceneChangesAndDuplicatesGo)
{
    ADCalling* calling = &Calling();
    AdsManager* ads = &Ads();
    LumenConfig* config = LumenConfig::instance();
    // Build index 1 is "MainMenu", which carries its own set of ad objects; equal pointers
    // afterwards mean the first set outlived the change.
    engine->scenes.LoadSceneNow(1);
    Frames(2);
    EXPECT_EQ(&Calling(), calling);
    EXPECT_EQ(&Ads(), ads);
    EXPECT_EQ(LumenConfig::instance(), config);
    int callings = 0;
    // Counts over all loaded scenes, since the survivor need not belong to the active one.
    engine->scenes.ForEachScene(
        [&](engine::Scene& scene)
        {
            std::vector<ADCalling*> found;
            scene.FindObjectsOfType(found, true);
            callings += static_cast<int>(found.size());
        });
    EXPECT_EQ(callings, 1) << "the main menu's own placement object destroyed itself";
    EXPECT_EQ(&LevelHooks::ADCalling(), calling);
    EXPECT_EQ(&LevelHooks::AdsManager(), ads);
}

} // namespace
