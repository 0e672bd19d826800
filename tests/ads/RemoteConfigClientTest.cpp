// The remote configuration client against a real HTTP server on 127.0.0.1: what a fetch of each kind
// of answer reports, and that only a good document ever changes a value.
#include "ads/RemoteConfigClient.h"
#include "ads/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace
{
using namespace kerbside;
using kerbside::testing::Latch;
using kerbside::testing::LocalHttpServer;

// What a fetch's completion leaves for the test. The outcome is written before the latch is set
// and read after the wait returns, so the latch's mutex orders the two threads' accesses; setting
// the latch first would be a race.
struct Fetched
{
    Latch done;
    // Empty until the completion has run, which keeps "nothing reported" apart from a real
    // outcome.
    std::optional<FetchOutcome> outcome;
};

/// Fetches once and waits (bounded) for the completion the worker thread reports.
FetchOutcome FetchAndWait(RemoteConfigClient& client)
{
    // Shared with the completion, so that one arriving after the wait has given up still writes to
    // a live object and not to a stack frame that is gone.
    auto fetched = std::make_shared<Fetched>();
    client.FetchAsync(std::chrono::seconds(0),
                      [fetched](FetchOutcome o)
                      {
                          fetched->outcome = o;
                          fetched->done.Set();
                      });
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. If no outcome was reported the result is Canceled,
    // which the tests comparing this result do not expect, so they fail too.
    EXPECT_TRUE(fetched->done.Wait()) << "the fetch never ended";
    return fetched->outcome.value_or(FetchOutcome::Canceled);
}

// The read timeout is far below the latch's 20 seconds, so a server that is slow to answer ends as
// a failed fetch and not as a wait that ran out.
RemoteConfigOptions OptionsFor(const LocalHttpServer& server)
{
    RemoteConfigOptions options;
    options.address = server.Url();
    options.readTimeout = std::chrono::milliseconds(3000);
    return options;
}

TEST(RemoteConfigClient, GoodDocumentIsLiveOnlyOnceActivated)
{
    LocalHttpServer server;
    server.SetHandler(
        [](const httplib::Request&, httplib::Response& r)
        { r.set_content(R"({"GameWin":"false","Interstitial":"unit-9"})", "application/json"); });
    RemoteConfigClient client(OptionsFor(server));
    // Together with the document above, the names cover three cases: GameWin is in both and gets
    // replaced, GameFail has a default alone and keeps it, and Interstitial comes from the
    // document alone and is added.
    client.SetDefaults({{"GameWin", "true"}, {"GameFail", "true"}});
    EXPECT_EQ(client.GetValue("GameWin"), "true");
    EXPECT_EQ(client.GetValue("Unknown"), std::nullopt)
        << "an unknown parameter has no value, not an empty one";

    EXPECT_EQ(FetchAndWait(client), FetchOutcome::Completed);
    EXPECT_EQ(client.Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client.GetValue("GameWin"), "true") << "fetched values wait for activation";
    ASSERT_TRUE(client.ActivateFetched());
    EXPECT_EQ(client.GetValue("GameWin"), "false");
    EXPECT_EQ(client.GetValue("Interstitial"), "unit-9");
    EXPECT_EQ(client.GetValue("GameFail"), "true") << "a parameter the document leaves out keeps its default";
    EXPECT_FALSE(client.ActivateFetched()) << "nothing new to activate";
}

// Every kind of bad answer is a failed fetch that changes no value, whatever was live before.
TEST(RemoteConfigClient, BadAnswersFailAndChangeNothing)
{
    struct Case
    {
        const char* what;
        int status;
        std::string body;
    };
    // Valid JSON with a string value, so its size is the one thing wrong with it: 70 * 1024 =
    // 71680 characters plus 10 around them, against a limit of 65536.
    const std::string oversized = R"({"pad":")" + std::string(70 * 1024, 'x') + R"("})";
    // The 500 answer carries a good document, so the status alone must be enough to refuse it. In
    // the line break case the raw string holds a JSON escape: the text parses, and the break
    // appears only in the decoded value.
    const std::vector<Case> cases = {
        {"server error", 500, R"({"GameWin":"false"})"},
        {"malformed JSON", 200, R"({"GameWin": "false",)"},
        {"not an object", 200, R"(["GameWin","false"])"},
        {"a value that is not a string", 200, R"({"GameWin":false})"},
        {"a nested object", 200, R"({"GameWin":{"value":"false"}})"},
        {"a line break in a value", 200, R"({"APPID":"app\nRemoteConfig: forged line"})"},
        {"larger than 64 KiB", 200, oversized},
        {"not found", 404, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new server and client for each case, so a failure recorded by one cannot satisfy the
        // checks of the next.
        LocalHttpServer server;
        server.SetHandler(
            [&c](const httplib::Request&, httplib::Response& r)
            {
                r.status = c.status;
                r.set_content(c.body, "application/json");
            });
        RemoteConfigClient client(OptionsFor(server));
        client.SetDefaults({{"GameWin", "true"}});
        EXPECT_EQ(FetchAndWait(client), FetchOutcome::Faulted);
        const FetchInfo info = client.Info();
        EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(info.lastFailureReason, FetchFailureReason::Error);
        EXPECT_FALSE(info.lastError.empty());
        // A failed fetch must leave nothing waiting, or this call would make part of a refused
        // document live.
        EXPECT_FALSE(client.ActivateFetched());
        EXPECT_EQ(client.GetValue("GameWin"), "true");
    }
}

TEST(RemoteConfigClient, ThrottledUntilRetryAfterWithoutAskingAgain)
{
    LocalHttpServer server;
    server.SetHandler(
        [](const httplib::Request&, httplib::Response& r)
        {
            r.status = 429;
            r.set_header("Retry-After", "120");
        });
    RemoteConfigClient client(OptionsFor(server));
    client.SetDefaults({{"GameWin", "true"}});
    // Taken before the fetch, so the end of the throttling must lie between this time plus 120
    // seconds and the time after the fetch plus 120. The checks allow a second more on either side
    // for rounding.
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(FetchAndWait(client), FetchOutcome::Faulted);
    FetchInfo info = client.Info();
    EXPECT_EQ(info.lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(info.lastFailureReason, FetchFailureReason::Throttled);
    EXPECT_GE(info.throttledEndTime, before + std::chrono::seconds(119));
    EXPECT_LE(info.throttledEndTime, std::chrono::system_clock::now() + std::chrono::seconds(121));

    // While throttled a fetch fails at once, and the server is left alone.
    EXPECT_EQ(FetchAndWait(client), FetchOutcome::Faulted);
    EXPECT_EQ(client.Info().lastFailureReason, FetchFailureReason::Throttled);
    // The server counts a request before it answers, so the first is already in the number. A
    // second fetch that had reached the server would make it 2.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(client.GetValue("GameWin"), "true");
}

TEST(RemoteConfigClient, RetryAfterAsAnHttpDate)
{
    LocalHttpServer server;
    server.SetHandler(
        [](const httplib::Request&, httplib::Response& r)
        {
            r.status = 429;
            // Retry-After may hold a date in place of a number of seconds. A fixed date far ahead
            // lets the result be compared exactly, with no allowance for the clock.
            r.set_header("Retry-After", "Fri, 01 Jan 2100 00:00:00 GMT");
        });
    RemoteConfigClient client(OptionsFor(server));
    FetchAndWait(client);
    EXPECT_EQ(RemoteConfigClient::FormatTime(client.Info().throttledEndTime), "2100-01-01T00:00:00Z");
}

TEST(RemoteConfigClient, SilentServerTimesOutAndTheCallerNeverWaits)
{
    LocalHttpServer server;
    // Set before the fetch starts, so no request can be answered first. The server's destructor
    // releases the held request, which lets its thread end.
    server.HoldAnswers();
    RemoteConfigOptions options = OptionsFor(server);
    // Long enough that the checks below run while the request still waits, even on a busy machine.
    options.readTimeout = std::chrono::milliseconds(1500);
    RemoteConfigClient client(options);
    client.SetDefaults({{"GameWin", "true"}});

    auto fetched = std::make_shared<Fetched>();
    client.FetchAsync(std::chrono::seconds(0),
                      [fetched](FetchOutcome o)
                      {
                          fetched->outcome = o;
                          fetched->done.Set();
                      });
    // FetchAsync has returned while the server holds its answer: the caller did not wait for it.
    ASSERT_TRUE(server.WaitForRequest());
    // Safe to expect here because WaitForRequest goes by arrivals, which are counted before the
    // hold; Requests() would still be 0.
    EXPECT_EQ(client.Info().lastFetchStatus, FetchStatus::Pending);
    EXPECT_TRUE(client.FetchRunning());
    // A second fetch meanwhile hears that the first is still pending.
    Latch second;
    // This latch is captured by reference and checked without a wait: the completion of a refused
    // second fetch has to run before FetchAsync returns.
    client.FetchAsync(std::chrono::seconds(0), [&second](FetchOutcome) { second.Set(); });
    EXPECT_TRUE(second.IsSet());
    EXPECT_EQ(client.Info().lastFetchStatus, FetchStatus::Pending);

    ASSERT_TRUE(fetched->done.Wait());
    // A timeout is reported as a fault with the general error reason, unlike a stop by the client
    // itself, which gives Canceled.
    EXPECT_EQ(fetched->outcome, FetchOutcome::Faulted);
    EXPECT_EQ(client.Info().lastFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(client.GetValue("GameWin"), "true");
}

TEST(RemoteConfigClient, StoppingDuringAFetchCancelsIt)
{
    LocalHttpServer server;
    server.HoldAnswers();
    // Declared outside the block because the completion runs while the client is being destroyed,
    // and its result is read after that.
    auto fetched = std::make_shared<Fetched>();
    {
        RemoteConfigClient client(OptionsFor(server));
        client.FetchAsync(std::chrono::seconds(0),
                          [fetched](FetchOutcome o)
                          {
                              fetched->outcome = o;
                              fetched->done.Set();
                          });
        ASSERT_TRUE(server.WaitForRequest());
    } // the client goes while the server still holds its answer
    // Asked without waiting: the destructor may not return before the completion has run. The
    // outcome also tells a stop from a read timeout, which would be Faulted.
    EXPECT_TRUE(fetched->done.IsSet());
    EXPECT_EQ(fetched->outcome, FetchOutcome::Canceled);
}

TEST(RemoteConfigClient, NoAddressOrNoServerIsAFailedFetch)
{
    // Three ways to have no server: no address at all, a scheme that is not HTTP, and a port where
    // nothing is expected to listen. They must all end through the completion, like any other
    // failed fetch.
    for (const char* address : {"", "ftp://127.0.0.1/config", "http://127.0.0.1:1/config"})
    {
        SCOPED_TRACE(address);
        RemoteConfigOptions options;
        options.address = address;
        options.connectTimeout = std::chrono::milliseconds(2000);
        RemoteConfigClient client(options);
        client.SetDefaults({{"GameWin", "true"}});
        EXPECT_EQ(FetchAndWait(client), FetchOutcome::Faulted);
        EXPECT_EQ(client.Info().lastFailureReason, FetchFailureReason::Error);
        EXPECT_EQ(client.GetValue("GameWin"), "true");
    }
}

TEST(RemoteConfigClient, ActivatedValuesHoldInTheNextRun)
{
    const std::filesystem::path cache = std::filesystem::path(KERBSIDE_TEST_TMP) / "remote-config-cache.json";
    std::filesystem::create_directories(cache.parent_path());
    // A cache left by an earlier run would let the last check pass even if this run stored
    // nothing.
    std::filesystem::remove(cache);
    LocalHttpServer server;
    server.SetHandler([](const httplib::Request&, httplib::Response& r)
                      { r.set_content(R"({"GameWin":"False"})", "application/json"); });
    RemoteConfigOptions options = OptionsFor(server);
    options.cacheFile = cache;
    {
        RemoteConfigClient client(options);
        FetchAndWait(client);
        client.ActivateFetched();
    }
    // With no address and no fetch in the second run, the value can come only from the cache file.
    options.address.clear(); // offline next time
    RemoteConfigClient nextRun(options);
    // Defaults are set after the cache is in place and must not cover it. The capital F in the
    // expected value shows that the text is kept as the server sent it.
    nextRun.SetDefaults({{"GameWin", "true"}});
    EXPECT_EQ(nextRun.GetValue("GameWin"), "False");
}

} // namespace
