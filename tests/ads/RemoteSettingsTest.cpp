// The ad settings' start-up and the remote configuration object, with a real HTTP server on
// 127.0.0.1 as the remote service: first-run defaults, test mode, fetched flags reaching the store and
// the placements, a throttled fetch, and frames that never wait for the network.
#include "AdWorld.h"
#include "ads/LocalHttpServer.h"

namespace
{
using namespace kerbside;
using kerbside::testing::AdWorld;
using kerbside::testing::LocalHttpServer;

struct RemoteSettings : AdWorld
{
    LocalHttpServer server;
    void Serve(int status, std::string body, std::string retryAfter = {})
    {
        server.SetHandler(
            [=](const httplib::Request&, httplib::Response& r)
            {
                r.status = status;
                if (!retryAfter.empty())
                    r.set_header("Retry-After", retryAfter);
                r.set_content(body, "application/json");
            });
    }
    /// Runs frames until the remote configuration object has handled its fetch's end.
    bool FramesUntilLogged(engine::LogCapture& log, std::string_view line, int maxFrames = 60 * 30)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (log.Contains(line))
                return true;
            // A fetch under way ends on its own thread; the frame after it hands the end over.
            if (LumenServices::Instance)
                LumenServices::Instance->RemoteConfig().WaitWhileRunning(std::chrono::milliseconds(5000));
            Frames(1);
        }
        return log.Contains(line);
    }
};

TEST_F(RemoteSettings, FreshInstallWithoutNetworkCopiesTheDefaultsAndStartsTheNetworks)
{
    settings.remoteConfigUrl.clear();
    Start();
    for (keys::StringKey flag : keys::PlacementFlags)
        EXPECT_EQ(prefs::Get(*store, flag), "true") << flag.name;
    EXPECT_EQ(prefs::Get(*store, keys::APPID), settings.ads.appId);
    EXPECT_EQ(prefs::Get(*store, keys::Interstitial), settings.ads.interstitial);
    EXPECT_EQ(prefs::Get(*store, keys::ZenitRewarded), settings.ads.rewarded);
    EXPECT_EQ(prefs::Get(*store, keys::Quill), settings.ads.secondNetworkGame);
    EXPECT_EQ(prefs::Get(*store, keys::ZenitRect1), settings.ads.rectangle1);
    EXPECT_EQ(prefs::Get(*store, keys::FirstTimeShared, 0), 1);
    EXPECT_TRUE(Zenit().IsInitialized());
    ASSERT_NE(Ads().interstitial, nullptr);
    EXPECT_EQ(Ads().interstitial->AdUnitId(), settings.ads.interstitial);
    EXPECT_EQ(Ads().rewardedAd->AdUnitId(), settings.ads.rewarded);
}

TEST_F(RemoteSettings, StartBeforeTheDefaultsAreSetBlanksNothing)
{
    prefs::Set(*store, keys::FirstTimeShared, 1); // not a first run: the store holds a fetched setup
    prefs::Set(*store, keys::GameWin, "false");
    prefs::Set(*store, keys::Interstitial, "fetched-unit");
    settings.remoteConfigUrl.clear();
    engine::LogCapture log;
    Start(); // the copy runs on the first frame, before the service has its defaults
    ASSERT_EQ(log.Count("APP ID is"), 1);
    EXPECT_EQ(prefs::Get(*store, keys::GameWin), "false");
    EXPECT_EQ(prefs::Get(*store, keys::Interstitial), "fetched-unit");
    EXPECT_EQ(Ads().interstitial->AdUnitId(), "fetched-unit");
    Frames(30); // the fetch fails (no address); nothing is copied again
    EXPECT_EQ(prefs::Get(*store, keys::GameWin), "false");
}

TEST_F(RemoteSettings, FetchedGameWinTurnsTheWinInterstitialOffOrOn)
{
    const std::pair<const char*, bool> cases[] = {{"false", false}, {"False", false}, {"True", true}};
    for (const auto& [value, shows] : cases)
    {
        SCOPED_TRACE(value);
        TearDown();
        SetUp();
        Serve(200, std::string(R"({"GameWin":")") + value + R"(","Interstitial":"remote-unit"})");
        settings.remoteConfigUrl = server.Url();
        engine::LogCapture log;
        Start();
        ASSERT_TRUE(FramesUntilLogged(log, "Fetch completed successfully!"));
        Frames(2); // the next frame copies and restarts the networks
        EXPECT_EQ(prefs::Get(*store, keys::GameWin), value);
        EXPECT_EQ(log.Count("APP ID is"), 2) << "one copy at start, one after the fetch";
        EXPECT_EQ(Ads().interstitial->AdUnitId(), "remote-unit");
        Frames(2);
        for (keys::StringKey flag : keys::PlacementFlags)
        {
            if (flag.name != keys::GameWin.name)
                prefs::Set(*store, flag, "false");
        }
        Calling().GameWinPanel();
        EXPECT_EQ(Zenit().FullScreenOpen(), shows);
    }
}

// A configuration that names the latest published version stores it for the update prompt; one
// that does not leaves the stored version alone.
TEST_F(RemoteSettings, FetchedVersionReachesTheStoreForTheUpdatePrompt)
{
    struct Case
    {
        const char* body;
        const char* stored;
        const char* after;
    };
    for (Case c :
         {Case{R"({"version":"9.9.9"})", "", "9.9.9"}, Case{R"({"GameWin":"true"})", "2.0.0", "2.0.0"}})
    {
        SCOPED_TRACE(c.body);
        TearDown();
        SetUp();
        prefs::Set(*store, keys::Version, c.stored);
        Serve(200, c.body);
        settings.remoteConfigUrl = server.Url();
        engine::LogCapture log;
        Start();
        ASSERT_TRUE(FramesUntilLogged(log, "Fetch completed successfully!"));
        Frames(2);
        EXPECT_EQ(prefs::Get(*store, keys::Version), c.after);
    }
}

TEST_F(RemoteSettings, ThrottledFetchLeavesEveryFlagAsItWas)
{
    Serve(429, "", "300");
    settings.remoteConfigUrl = server.Url();
    prefs::Set(*store, keys::FirstTimeShared, 1);
    prefs::Set(*store, keys::GameWin, "false");
    prefs::Set(*store, keys::ExitPanel, "False");
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(FramesUntilLogged(log, "Fetch throttled until "));
    Frames(3);
    EXPECT_EQ(prefs::Get(*store, keys::GameWin), "false");
    EXPECT_EQ(prefs::Get(*store, keys::ExitPanel), "False");
    EXPECT_EQ(log.Count("APP ID is"), 1) << "no second copy after a failed fetch";
}

TEST_F(RemoteSettings, SilentServerNeverHoldsAFrameUp)
{
    server.HoldAnswers();
    settings.remoteConfigUrl = server.Url();
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(server.WaitForRequest());
    const int before = engine->time.frameCount;
    Frames(120); // two seconds of play while the server says nothing
    EXPECT_EQ(engine->time.frameCount, before + 120);
    EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
    EXPECT_EQ(prefs::Get(*store, keys::GameWin), "true");
    server.Release();
}

TEST_F(RemoteSettings, TestModeUsesTestValuesWhateverTheStoreHolds)
{
    prefs::Set(*store, keys::FirstTimeShared, 1);
    prefs::Set(*store, keys::GameWin, "false");
    prefs::Set(*store, keys::Interstitial, "live-unit");
    settings.ads.testMode = true;
    Serve(200, R"({"GameWin":"false","Interstitial":"remote-unit"})");
    settings.remoteConfigUrl = server.Url();
    Start();
    Frames(30);
    for (keys::StringKey flag : keys::PlacementFlags)
        EXPECT_EQ(prefs::Get(*store, flag), "true") << flag.name;
    EXPECT_EQ(prefs::Get(*store, keys::Native_LevelPanel), "true");
    EXPECT_EQ(Ads().interstitial->AdUnitId(), zenit_test_ids::kInterstitial);
    EXPECT_EQ(Ads().rewardedAd->AdUnitId(), zenit_test_ids::kRewarded);
    EXPECT_NE(Ads().bannerView, nullptr);
    EXPECT_NE(Ads().BannerMedium, nullptr);
    EXPECT_NE(Ads().sp_interstitial, nullptr);
}

} // namespace
