// The analytics client: the local event file with its rotation, and batched sending to an endpoint
// that is down first and up later, against a real HTTP server on 127.0.0.1.
#include "ads/AnalyticsClient.h"
#include "ads/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
using namespace kerbside;
using kerbside::testing::LocalHttpServer;

// Gives a test its own directory and removes whatever an earlier run left there, since old events
// would upset the line counts. The directory is not made again, so a client starts from a path
// that does not exist yet.
std::filesystem::path FreshDir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(KERBSIDE_TEST_TMP) / ("analytics-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

// Parses line by line, so a line cut off half way throws and fails the test. A file that is
// missing reads as an empty list, because getline fails at once on a stream that did not open.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

/// Every event name the server was sent, in the order it got them.
std::vector<std::string> Delivered(const std::vector<std::string>& bodies)
{
    std::vector<std::string> names;
    for (const std::string& body : bodies)
    {
        const nlohmann::json batch = nlohmann::json::parse(body);
        for (const auto& event : batch.at("events"))
            names.push_back(event.at("event").get<std::string>());
    }
    return names;
}

TEST(AnalyticsClient, EventsAreLinesOfJsonWithTheSessionSettings)
{
    const auto dir = FreshDir("lines");
    AnalyticsClient client({dir});
    client.SetUserId("User");
    client.SetUserProperty("sign_up_method", "Kerbside");
    std::string error;
    ASSERT_TRUE(client.LogEvent("USERHASCLEAR7", error)) << error;
    ASSERT_TRUE(client.LogEvent("USERHASPAUSE7", error)) << error;

    const auto lines = ReadLines(client.EventFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "USERHASCLEAR7");
    EXPECT_EQ(lines[1]["event"], "USERHASPAUSE7");
    EXPECT_EQ(lines[0]["user_id"], "User");
    EXPECT_EQ(lines[0]["user_properties"]["sign_up_method"], "Kerbside");
    EXPECT_NE(lines[0]["id"], lines[1]["id"]);

    client.SetAnalyticsCollectionEnabled(false);
    // Dropping an event is not an error: LogEvent still returns true while collection is off, and
    // the line count is what shows that nothing was written.
    ASSERT_TRUE(client.LogEvent("Dropped", error));
    EXPECT_EQ(ReadLines(client.EventFile()).size(), 2u) << "collection off records nothing";
}

TEST(AnalyticsClient, RotatesAtTheSizeLimitKeepingWholeLines)
{
    const auto dir = FreshDir("rotate");
    AnalyticsOptions options{dir};
    // The limit is small enough for a dozen events to spill into rotated files, while five kept
    // files leave room for all of them. A file dropped by rotation would show as fewer than 12
    // names.
    options.rotateBytes = 1200;
    options.keptFiles = 5;
    AnalyticsClient client(options);
    std::string error;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(client.LogEvent("Event" + std::to_string(i), error));

    ASSERT_TRUE(std::filesystem::exists(dir / "events.1.jsonl"));
    std::vector<std::string> names;
    // A higher number means an older file, so counting down from 5 to 1 and reading the live file
    // last gives the events in the order they were logged. Numbers that rotation did not reach are
    // skipped.
    for (int i = 5; i >= 1; --i)
    {
        const auto file = dir / ("events." + std::to_string(i) + ".jsonl");
        if (!std::filesystem::exists(file))
            continue;
        // The limit holds for the finished file, so rotation has to come before the line that
        // would pass it, not after.
        EXPECT_LE(std::filesystem::file_size(file), options.rotateBytes);
        for (const auto& line : ReadLines(file))
            names.push_back(line["event"]);
    }
    EXPECT_LE(std::filesystem::file_size(client.EventFile()), options.rotateBytes);
    for (const auto& line : ReadLines(client.EventFile()))
        names.push_back(line["event"]);
    ASSERT_EQ(names.size(), 12u) << "rotation lost or duplicated events";
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)], "Event" + std::to_string(i));
}

// The endpoint is down while the first events are logged and while the game is closed and started
// again; once it is up, every event arrives, in order, exactly once.
TEST(AnalyticsClient, EndpointDownThenUpDeliversEveryEventOnce)
{
    const auto dir = FreshDir("send");
    int port = 0;
    {
        LocalHttpServer probe; // finds a free port, then goes, so the endpoint refuses connections
        port = probe.Port();
    }
    AnalyticsOptions options{dir};
    options.endpoint = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    // With two events to a batch, five events need several requests, so the order checked below
    // must also hold from one batch to the next.
    options.batchSize = 2;
    options.retryFirst = std::chrono::milliseconds(20);
    options.retryMax = std::chrono::milliseconds(100);
    options.timeout = std::chrono::milliseconds(2000);
    std::string error;
    {
        // The block ends this client with its three events unsent, so the next client can learn of
        // them only from the directory they share.
        AnalyticsClient firstRun(options);
        for (const char* name : {"A", "B", "C"})
            ASSERT_TRUE(firstRun.LogEvent(name, error));
        EXPECT_EQ(firstRun.PendingCount(), 3u);
    }
    AnalyticsClient secondRun(options);
    EXPECT_EQ(secondRun.PendingCount(), 3u) << "the outbox is read back at start";
    ASSERT_TRUE(secondRun.LogEvent("D", error));

    LocalHttpServer endpoint(port);
    // The server reports port -1 if it could not bind, for example because something else took the
    // port meanwhile. Stopping here keeps that from looking like a delivery failure.
    ASSERT_EQ(endpoint.Port(), port);
    ASSERT_TRUE(secondRun.LogEvent("E", error));
    secondRun.SendNow();
    // The condition runs with the server's mutex held, so it must work on the bodies it is given;
    // calling Bodies() inside it would lock the same mutex again. It asks for at least five,
    // leaving a duplicate to the exact comparison below.
    ASSERT_TRUE(endpoint.WaitFor([](const std::vector<std::string>& bodies)
                                 { return Delivered(bodies).size() >= 5; }));
    EXPECT_EQ(Delivered(endpoint.Bodies()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    std::set<std::string> ids;
    for (const std::string& body : endpoint.Bodies())
    {
        const nlohmann::json batch = nlohmann::json::parse(body);
        for (const auto& event : batch.at("events"))
            ids.insert(event.at("id").get<std::string>());
    }
    EXPECT_EQ(ids.size(), 5u);
    // Every local line is still there too.
    EXPECT_EQ(ReadLines(secondRun.EventFile()).size(), 5u);
}

TEST(AnalyticsClient, RefusedBatchesStayUntilAccepted)
{
    const auto dir = FreshDir("refused");
    LocalHttpServer endpoint;
    // Atomic because the handler runs on the server's threads, and the server lets go of its own
    // mutex before calling it.
    std::atomic<int> answered{0};
    endpoint.SetHandler(
        [&answered](const httplib::Request&, httplib::Response& r)
        {
            // The count goes up before it is compared: tries 1 and 2 get 503, and try 3 gets 200.
            r.status = ++answered <= 2 ? 503 : 200; // down for two tries, then up
        });
    AnalyticsOptions options{dir};
    options.endpoint = endpoint.Url("/collect");
    options.retryFirst = std::chrono::milliseconds(10);
    options.retryMax = std::chrono::milliseconds(40);
    {
        AnalyticsClient client(options);
        std::string error;
        ASSERT_TRUE(client.LogEvent("Only", error));
        // The server records a body before its handler answers, so the third reply may still be on
        // its way when this returns. The outbox is therefore read after the block, once the client
        // has gone.
        ASSERT_TRUE(
            endpoint.WaitFor([](const std::vector<std::string>& bodies) { return bodies.size() >= 3; }));
    }
    // Sent three times, accepted once; nothing is left to send.
    EXPECT_EQ(Delivered(endpoint.Bodies()), (std::vector<std::string>{"Only", "Only", "Only"}));
    EXPECT_TRUE(ReadLines(dir / "outbox.jsonl").empty());
}

} // namespace
