/*
 * Exercises the SDL platform object without a display: opening links, sharing through the
 * clipboard, frame rate, sleep, quitting and identity. SDL's video part is started once for the
 * whole suite, while each test has a platform of its own. That platform's link opener is replaced
 * by one that records the address, so no browser starts and a test can see exactly what got
 * through.
 */
#include "engine/platform/SdlPlatform.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using engine::SdlPlatform;

// SDL's offscreen video driver gives a clipboard and screen-saver switch without a display.
struct SdlPlatformFixture : ::testing::Test
{
    static void SetUpTestSuite()
    {
        // SDL reads this when video starts, so it has to be set before the call below.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    SdlPlatformFixture()
    {
        platform.urlOpener = [this](const std::string& url)
        {
            opened.push_back(url);
            return true;
        };
    }
    SdlPlatform platform{engine::AppInfo{"org.example.app", "2.3.4", "Example"}, KERBSIDE_TEST_TMP};
    std::vector<std::string> opened;
};

TEST_F(SdlPlatformFixture, OnlyHttpAndHttpsLinksReachTheSystem)
{
    // Other schemes come with near misses: stray characters in or before the scheme, a space or
    // line break in the address, a scheme with no host, and nothing at all. One javascript entry
    // has the :// form, so that form alone must not be enough.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "javascript://%0aalert(1)",
        "ht;tp://example.com", // a shell separator in the scheme
        "http|s://example.com",
        "$(reboot)https://example.com",
        "`id`http://example.com",
        "https://exa mple.com",
        "https://example.com\n; rm -rf ~",
        "mailto:someone@example.com",
        "https://",
        "",
    };
    for (const char* url : refused)
    {
        // A new capture for each link, so a message logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(platform.OpenURL(url)) << url;
        EXPECT_TRUE(log.Contains("refused to open a link")) << url;
    }
    EXPECT_TRUE(opened.empty());

    // The scheme matches in either case, and the address is passed on as written: HTTP stays in
    // capitals.
    EXPECT_TRUE(platform.OpenURL("https://play.example.com/store/apps/details?id=com.kerbside.parking"));
    EXPECT_TRUE(platform.OpenURL("HTTP://example.com/more-games"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.kerbside.parking",
                                        "HTTP://example.com/more-games"}));

    // The opener's failure has to come back as the result of OpenURL, even for an acceptable link.
    platform.urlOpener = [](const std::string&) { return false; }; // no browser on this machine
    EXPECT_FALSE(platform.OpenURL("https://example.com"));
}

TEST_F(SdlPlatformFixture, ShareCopiesTitleAndLinkAndTellsThePlayer)
{
    std::vector<std::string> notices;
    platform.notice = [&](std::string text) { notices.push_back(std::move(text)); };
    platform.Share("Park like a pro!", "https://example.com/kerbside");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Park like a pro! https://example.com/kerbside");
    // SDL allocates the clipboard text and the caller has to free it. The check above is an
    // EXPECT, so this line is reached even when it fails.
    SDL_free(text);
    EXPECT_EQ(notices, std::vector<std::string>{SdlPlatform::kSharedNotice});
}

TEST_F(SdlPlatformFixture, FrameRateSleepQuitAndIdentity)
{
    EXPECT_EQ(platform.TargetFrameRate(), -1);
    EXPECT_EQ(platform.TargetFrameSeconds(), 0.0);
    platform.SetTargetFrameRate(60);
    EXPECT_EQ(platform.TargetFrameRate(), 60);
    EXPECT_DOUBLE_EQ(platform.TargetFrameSeconds(), 1.0 / 60.0);
    // Zero has to mean no limit, like the initial -1, and must not end up as a division by zero.
    platform.SetTargetFrameRate(0);
    EXPECT_EQ(platform.TargetFrameSeconds(), 0.0);

    platform.SetSleepTimeout(engine::IPlatform::kNeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // An ordinary timeout after kNeverSleep has to turn the screen saver back on.
    platform.SetSleepTimeout(30);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    // The event queue is shared by the whole process, so an older quit event is cleared first and
    // the one found below must come from Quit.
    SDL_FlushEvent(SDL_QUIT);
    platform.Quit();
    EXPECT_TRUE(platform.QuitRequested());
    SDL_PumpEvents();
    EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
    // Taken out again so that it does not reach later tests.
    SDL_FlushEvent(SDL_QUIT);

    platform.Haptic(engine::HapticPattern::Failure); // no controller here: nothing, and no crash

    EXPECT_EQ(platform.AppIdentifier(), "org.example.app");
    EXPECT_EQ(platform.ProductName(), "Example");
    EXPECT_EQ(platform.Version(), "2.3.4");
    EXPECT_EQ(platform.DataDirectory(), std::filesystem::path(KERBSIDE_TEST_TMP));
    // Built without arguments, the platform still has to come up with a directory of its own.
    EXPECT_FALSE(SdlPlatform().DataDirectory().empty());
}

} // namespace
