// The game's settings file: the shipped one reads cleanly, and a bad entry is reported with its file,
// field and reason while every other entry still applies and the bad one's default stands.
#include "progress/GameSettings.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
using namespace kerbside;

class GameSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test in each process gets its own directory, so files written side by side do not
        // mix.
        m_dir = std::filesystem::path(KERBSIDE_TEST_TMP) /
                ("settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path Write(const std::string& text)
    {
        const std::filesystem::path file = m_dir / "settings.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(file) << text;
        return file;
    }

    // The field must match exactly, as a dotted path such as ads.banner; of the reason a part is
    // enough, so its wording can change around that part.
    static bool Has(const std::vector<SettingsProblem>& problems, const std::string& field,
                    const std::string& reasonPart)
    {
        for (const SettingsProblem& p : problems)
        {
            if (p.field == field && p.reason.find(reasonPart) != std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path m_dir;
};

TEST_F(GameSettingsTest, TheShippedFileReadsWithoutAProblemAndFillsEveryValue)
{
    std::vector<SettingsProblem> problems = LoadGameSettings(KERBSIDE_ASSET_DIR);
    // front() is evaluated only if the check fails, and then the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front().field << ": " << problems.front().reason;
    const GameSettings& s = Settings();
    for (const std::string* text :
         {&s.storePage, &s.moreGames, &s.shareTitle, &s.shareText, &s.version, &s.ads.appId, &s.ads.banner,
          &s.ads.rectangle, &s.ads.rectangle1, &s.ads.interstitial, &s.ads.splashInterstitial,
          &s.ads.rewarded, &s.ads.secondNetworkGame, &s.ads.levelBanner, &s.ads.levelRectangle1})
        EXPECT_FALSE(text->empty());
    // No configuration server yet: a start asks no one rather than a host that does not exist.
    EXPECT_TRUE(s.remoteConfigUrl.empty());
    EXPECT_GT(s.splashSeconds, 0.0f);
    // The settings are shared by the whole process, so the loaded ones are replaced before another
    // test runs.
    UseSettings({});
}

TEST_F(GameSettingsTest, BadEntriesAreReportedWithFileFieldAndReasonAndDefaultsStand)
{
    // These defaults differ both from an empty value and from the bad entries in the file, so a
    // field that was cleared or wrongly taken shows up.
    GameSettings base;
    base.shareTitle = "Park it";
    base.storePage = "https://store.example/app?id=";
    base.splashSeconds = 5.0f;
    base.ads.banner = "banner-1";
    // Eight entries are bad: three of the wrong type, one address with a scheme other than http,
    // two numbers out of range and two unknown names, one at the top and one inside ads. Five good
    // ones stand among them.
    const std::filesystem::path file = Write(R"({
        "share_title": 42,
        "store_page": "file:///etc/passwd",
        "more_games": "https://games.example/",
        "splash_seconds": -3,
        "version": "2.0.1",
        "colour": "red",
        "ads": { "banner": ["x"], "rewarded": "rewarded-7", "test_mode": "yes", "bannner": "typo",
                 "first_network": { "no_fill_rate": 1.5, "present": false, "video_seconds": 2 } }
    })");
    // Must be alive before the read, as the log line checked below is written during it.
    engine::LogCapture log;
    std::vector<SettingsProblem> problems;
    const GameSettings s = ReadSettingsFile(file, base, &problems);

    EXPECT_TRUE(Has(problems, "share_title", "must be a text"));
    EXPECT_TRUE(Has(problems, "store_page", "http"));
    EXPECT_TRUE(Has(problems, "splash_seconds", "between 0 and"));
    EXPECT_TRUE(Has(problems, "colour", "unknown field"));
    EXPECT_TRUE(Has(problems, "ads.banner", "must be a text"));
    EXPECT_TRUE(Has(problems, "ads.test_mode", "true or false"));
    EXPECT_TRUE(Has(problems, "ads.bannner", "unknown field"));
    EXPECT_TRUE(Has(problems, "ads.first_network.no_fill_rate", "from 0 to 1"));
    // Eight were found above by name, so this count proves that no good entry was reported.
    EXPECT_EQ(problems.size(), 8u);
    for (const SettingsProblem& p : problems)
        EXPECT_EQ(p.file, file.string());
    EXPECT_TRUE(log.Contains(file.string() + ": ads.bannner: unknown field"));

    EXPECT_EQ(s.shareTitle, "Park it");
    EXPECT_EQ(s.storePage, "https://store.example/app?id=");
    EXPECT_EQ(s.splashSeconds, 5.0f);
    EXPECT_EQ(s.ads.banner, "banner-1");
    EXPECT_FALSE(s.ads.testMode);
    // The good entries beside them apply.
    EXPECT_EQ(s.moreGames, "https://games.example/");
    EXPECT_EQ(s.version, "2.0.1");
    EXPECT_EQ(s.ads.rewarded, "rewarded-7");
    // 1.5 is refused and not cut down to 1, so the value stays at the default.
    EXPECT_EQ(s.ads.firstNetwork.noFillRate, 0.0f);
    EXPECT_FALSE(s.ads.firstNetwork.present);
    EXPECT_EQ(s.ads.firstNetwork.videoSeconds, 2.0f);
}

TEST_F(GameSettingsTest, AnUnreadableFileLeavesEveryDefault)
{
    GameSettings base;
    base.version = "1.0";
    struct Case
    {
        const char* name;
        std::string text; ///< empty: no file at all
        const char* reason;
    };
    // The second text breaks off before its value; the third is valid JSON, but a list.
    const Case cases[] = {
        {"missing", "", "cannot be read"},
        {"not JSON", "{ \"version\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "one object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Write uses another file name, so absent.json stays missing whichever order the cases run
        // in.
        const std::filesystem::path file = c.text.empty() ? m_dir / "absent.json" : Write(c.text);
        std::vector<SettingsProblem> problems;
        const GameSettings s = ReadSettingsFile(file, base, &problems);
        // Stops the test here if the list is empty, since problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, file.string());
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
        EXPECT_EQ(s.version, "1.0");
    }
}

TEST_F(GameSettingsTest, AFileNamedByTheEnvironmentOverridesTheShippedOne)
{
    const std::filesystem::path file =
        Write(R"({ "version": "9.9.9", "analytics_endpoint": "https://a.example/e" })");
    ::setenv("KERBSIDE_SETTINGS", file.c_str(), 1);
    // The variable is read during this call and belongs to the whole process, so it is removed
    // before the checks.
    std::vector<SettingsProblem> problems = LoadGameSettings(KERBSIDE_ASSET_DIR);
    ::unsetenv("KERBSIDE_SETTINGS");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Settings().version, "9.9.9");
    EXPECT_EQ(Settings().analyticsEndpoint, "https://a.example/e");
    EXPECT_FALSE(Settings().storePage.empty()); // from the shipped file
    UseSettings({});
}

} // namespace
