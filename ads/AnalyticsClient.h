#pragma once
// The analytics service's client. Every event is appended at once to a file in the data directory,
// one JSON object a line, so a player's progress events survive a crash:
//   {"event":"USERHASCLEAR7","time":"2026-12-24T20:15:00Z","session":"...","seq":3,"user_id":"User",...}
// The file is rotated when it would pass its size limit (events.jsonl -> events.1.jsonl -> ...).
//
// Sending is off until an endpoint is set. Then every event also goes to an outbox file and a worker
// thread posts the outbox in batches ({"events":[...]}) to the endpoint; a batch leaves the outbox only
// when the endpoint answered 2xx, so nothing is lost while it is down (or while the game is closed:
// the outbox is read back at start). A failed post is retried later, waiting longer each time. Each
// event carries an "id" (session and sequence number) so a receiver can drop a batch it sees twice.
//
// Nothing here is sent that the game did not name: the event, the time, the session and the fixed
// user id and sign-up method it sets. Thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kerbside
{

struct AnalyticsOptions
{
    std::filesystem::path directory;            ///< where the event files live; empty keeps nothing on disk
    std::uintmax_t rotateBytes = 256 * 1024;    ///< events.jsonl is rotated before it passes this size
    int keptFiles = 3;                          ///< rotated files kept besides the live one
    std::string endpoint;                       ///< http(s) URL to post batches to; empty: no sending
    std::size_t batchSize = 50;                 ///< events per post
    std::chrono::milliseconds retryFirst{2000}; ///< wait after the first failed post
    std::chrono::milliseconds retryMax{60000};  ///< the wait doubles up to this
    std::chrono::milliseconds timeout{5000};    ///< connect and read time-out of a post
};

class AnalyticsClient
{
public:
    explicit AnalyticsClient(AnalyticsOptions options);
    /// Stops the sender (events not yet sent stay in the outbox file for the next run).
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Session settings.
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetUserId(std::string_view id);
    void SetMinimumSessionDuration(std::chrono::seconds duration);
    void SetSessionTimeoutDuration(std::chrono::seconds duration);
    bool CollectionEnabled() const;

    /// Records one event. False, with the reason in error, when it could not be written anywhere;
    /// an event dropped because collection is off is not an error.
    bool LogEvent(std::string_view name, std::string& error);

    /// Events recorded but not yet accepted by the endpoint.
    std::size_t PendingCount() const;
    /// Asks the sender to try now rather than at its next retry time.
    void SendNow();
    /// The live event file.
    std::filesystem::path EventFile() const;

private:
    void RotateIfNeeded(std::uintmax_t incoming);
    void LoadOutbox();
    void RewriteOutbox();
    void SenderLoop();
    bool Post(const std::deque<std::string>& batch);

    const AnalyticsOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_enabled = true;
    std::string m_userId;
    std::map<std::string, std::string, std::less<>> m_userProperties;
    std::chrono::seconds m_minimumSession{10};
    std::chrono::seconds m_sessionTimeout{1800};
    std::string m_session;
    std::uint64_t m_sequence = 0;
    std::deque<std::string> m_outbox; ///< lines not yet accepted, oldest first
    bool m_stop = false;
    bool m_sendNow = false;
    std::thread m_sender;
};

} // namespace kerbside
