// The ad manager: rewarded videos and their grants, the interstitial asked for before it loaded, the
// guards for views and links, and the custom ad.
#include "AdWorld.h"
#include "ads/customad.h"

#include <climits>
#include <fstream>
#include <iterator>

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;

struct AdsManagerTest : AdWorld
{
    void SetUp() override
    {
        AdWorld::SetUp();
        Start();
    }
    /// Asks for a rewarded video of a kind and plays it to the end (or closes it early).
    void Watch(int kind, bool toTheEnd)
    {
        Ads().Option = kind;
        Ads().ShowRewardedAd();
        ASSERT_TRUE(Zenit().FullScreenOpen()) << "no video showed";
        if (toTheEnd)
            Seconds(settings.ads.firstNetwork.videoSeconds + 0.1f);
        else
            Frames(5);
        ASSERT_TRUE(Tap("AdClose"));
    }
};

TEST_F(AdsManagerTest, FreeCoinsAfterTheWholeVideoOnly)
{
    prefs::Set(*store, keys::Coins, 100);
    Watch(1, false);
    EXPECT_EQ(Coins(), 100) << "a video closed early grants nothing";
    Frames(2);
    Watch(1, true);
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(Ads().Option, 0);
}

TEST_F(AdsManagerTest, CoinGrantStopsAtTheLargestBalance)
{
    prefs::Set(*store, keys::Coins, INT_MAX - 10);
    Watch(1, true);
    EXPECT_EQ(Coins(), INT_MAX);
}

TEST_F(AdsManagerTest, EveryGrantResetsTheKindAndLoadsANewVideo)
{
    // Kinds 2 to 6 act on a level or the main menu, and neither runs here.
    for (int kind : {2, 3, 4, 5, 6})
    {
        SCOPED_TRACE(kind);
        prefs::Set(*store, keys::Coins, 100);
        engine::LogCapture log;
        const zenit::RewardedAd* before = Ads().rewardedAd.get();
        Watch(kind, true);
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(Ads().Option, 0);
        ASSERT_NE(Ads().rewardedAd.get(), before) << "a new rewarded video is made after a grant";
        EXPECT_TRUE(log.Contains("Reward " + std::to_string(kind) + " not given"));
        Frames(2);
        EXPECT_TRUE(Ads().rewardedAd->IsLoaded());
    }
}

TEST_F(AdsManagerTest, SecondNetworkCarriesTheVideoWhenTheFirstHasNone)
{
    Ads().rewardedAd.reset();
    prefs::Set(*store, keys::Coins, 0);
    engine::LogCapture log;
    Ads().Option = 1;
    Ads().ShowRewardedAd();
    ASSERT_TRUE(Quill().FullScreenOpen());
    ASSERT_TRUE(Tap("AdClose"));
    EXPECT_TRUE(log.Contains("No award given. Result was :: skipped"));
    EXPECT_EQ(Coins(), 0);

    Frames(2); // its next video loads
    Ads().Option = 1;
    Ads().rewardedAd.reset();
    Ads().ShowRewardedAd();
    Seconds(settings.ads.secondNetwork.videoSeconds + 0.1f);
    ASSERT_TRUE(Tap("AdClose"));
    EXPECT_TRUE(log.Contains("finished"));
    EXPECT_EQ(Coins(), 500);
}

TEST_F(AdsManagerTest, NoVideoAnywhereLeavesTheKindSetAndGrantsNothing)
{
    Ads().rewardedAd.reset();
    Quill().Show("rewardedVideo"); // uses up its only ready video
    Zenit().CloseFullScreen();
    Quill().CloseFullScreen();
    prefs::Set(*store, keys::Coins, 0);
    Ads().Option = 1;
    Ads().ShowRewardedAd();
    EXPECT_FALSE(Quill().FullScreenOpen());
    EXPECT_EQ(Ads().Option, 1);
    EXPECT_EQ(Coins(), 0);
    // The player is told why nothing opened, for a few seconds.
    ASSERT_NE(AdNetworkHost::Instance, nullptr);
    EXPECT_EQ(AdNetworkHost::Instance->NoticeText(), kNoVideoNotice);
    Seconds(AdNetworkHost::kNoticeSeconds + 0.1f);
    EXPECT_TRUE(AdNetworkHost::Instance->NoticeText().empty());
}

TEST_F(AdsManagerTest, InterstitialAskedForBeforeItLoadedShowsOnceWhenItArrives)
{
    Zenit().settings.loadDelaySeconds = 0.5f;
    Ads().initZenitInterstitial("unit");
    Ads().ShowInterstitail();
    Ads().ShowInterstitail(); // asked twice while loading: still one ad
    EXPECT_FALSE(Zenit().FullScreenOpen());
    Seconds(0.6f);
    ASSERT_TRUE(Zenit().FullScreenOpen());
    ASSERT_TRUE(Tap("AdClose"));
    EXPECT_FALSE(Zenit().FullScreenOpen());
    Seconds(0.6f); // the closed interstitial reloads, and is not shown by itself
    EXPECT_TRUE(Ads().interstitial->IsLoaded());
    EXPECT_FALSE(Zenit().FullScreenOpen());
}

TEST_F(AdsManagerTest, ViewsThatDoNotExistYetAreLeftAloneWithALogLine)
{
    engine::LogCapture log;
    Ads().bannerView.reset();
    Ads().BannerMedium.reset();
    Ads().showBanner();
    Ads().hideBanner();
    Ads().ShowZenitRect();
    Ads().HideZenitRect1();
    Ads().ChangeRectPosition(2);
    EXPECT_EQ(log.Count("asked before it was created"), 4);
    EXPECT_TRUE(log.Contains("Exception Generated"));
}

TEST_F(AdsManagerTest, FailedBannerIsDestroyedAndStaysGone)
{
    Zenit().settings.noFillRate = 1.0f;
    engine::LogCapture log;
    Ads().initZenitBanner("unit");
    Frames(2);
    EXPECT_EQ(Ads().bannerView, nullptr);
    EXPECT_FALSE(Ads().BannerLoaded);
    EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
    Ads().showBanner(); // nothing to show, nothing breaks
}

TEST_F(AdsManagerTest, RectangleMovesToEachOfTheSixPositions)
{
    Ads().InitZenitRect("unit");
    Frames(2);
    const engine::Vec2 expected[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {1, 0}};
    for (int p = 0; p < 6; ++p)
    {
        Ads().ChangeRectPosition(p);
        ASSERT_TRUE(Visible(Ads().BannerMedium));
        engine::GameObject* view = Ads().BannerMedium->View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetComponent<engine::ui::RectTransform>()->anchorMin, expected[p]) << p;
    }
}

TEST_F(AdsManagerTest, StoredLinksOpenOnlyForHttpAndHttps)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/more", true}, {"http://example.com/a", true},
        {"javascript:alert(1)", false},     {"file:///etc/passwd", false},
        {"https://example.com/a b", false}, {"", false}};
    for (const auto& [url, opens] : cases)
    {
        SCOPED_TRACE(url);
        platform->openedUrls.clear();
        prefs::Set(*store, keys::BannerclickURL, url);
        prefs::Set(*store, keys::RectclickURL, url);
        Ads().OpenCustomBannerURL();
        Ads().OpenCustomRectURL();
        EXPECT_EQ(platform->openedUrls.size(), opens ? 2u : 0u);
    }
}

TEST_F(AdsManagerTest, CustomAdPicksEachEquallyAndOnlyOnFirstStart)
{
    customad picker;
    picker.rng.seed(7);
    int counts[3] = {};
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i)
        ++counts[picker.Pick(3)];
    for (int c : counts)
        EXPECT_NEAR(c, kDraws / 3, 200);

    // The splash lets it show once; the first main menu shows one, the next shows none.
    auto shown = [this]
    {
        int n = 0;
        if (customad* c = customad::Instance)
        {
            for (engine::GameObject* ad : c->Ads)
                n += ad->activeSelf() ? 1 : 0;
        }
        return n;
    };
    EXPECT_TRUE(Ads().CustomADInitialization);
    engine->scenes.LoadSceneNow(1);
    Frames(2);
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(Ads().CustomADInitialization);
    engine->scenes.LoadSceneNow(1);
    Frames(2);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AdsManagerTest, AnalyticsEventsLogTheirLineAndReachTheFile)
{
    engine::LogCapture log;
    Ads().LogEvent("USERHASPAUSE3");
    EXPECT_TRUE(log.Contains("Logging an Event: USERHASPAUSE3"));
    EXPECT_TRUE(Ads().lumenInitialized);
    std::ifstream in(dir / "analytics" / "events.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"event\":\"USERHASPAUSE3\""), std::string::npos);
    EXPECT_NE(all.find("\"user_id\":\"User\""), std::string::npos);
}

// The analytics file cannot be written (its folder's name is taken by a file): every event logs the
// error line instead, and nothing is thrown at the screen that sent it.
struct AnalyticsUnwritable : AdWorld
{
};

TEST_F(AnalyticsUnwritable, EventsLogTheErrorAndPlayGoesOn)
{
    std::ofstream(dir / "analytics") << "not a folder";
    Start();
    engine::LogCapture log;
    prefs::Set(*store, keys::GamePause, "false");
    Calling().GamePausePanel();
    EXPECT_TRUE(log.Contains("Exception Generated could not write"));
    EXPECT_FALSE(log.Contains("Logging an Event: GamePausePanel"));
    Ads().LogEvent("USERHASPAUSE4"); // and the next one too
    EXPECT_EQ(log.Count("Exception Generated could not write"), 2);
}

} // namespace
