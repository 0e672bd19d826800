#pragma once
// The remote configuration service's client: ad settings the game can change without a new build.
//
// The document at the configured address is one JSON object whose every value is a string:
//   {"GameWin": "false", "Interstitial": "zenit-unit-7", ...}
// A fetch is an HTTP(S) GET made on a worker thread, so a slow or silent server never holds a frame
// up. Its outcome is recorded here and reported to the caller's completion, on the worker thread;
// the caller hands it to the main thread itself. Fetched values take effect only when activated.
//
// Activated values are kept in the cache file, so the last good document still holds in the next run
// until a newer one is fetched.
//
// Reading a parameter gives the last fetched and activated value, else its default, else nothing:
// a parameter the client knows nothing about is "no value", never an empty string, so a caller that
// copies values out cannot blank good ones before the defaults are set or a fetch has succeeded.
//
// A failed fetch changes no value. A fetch fails when the address is missing or unreachable, the
// server does not answer within the read time-out, answers with anything but 200, sends more than
// the size limit, or sends a document that is not a JSON object of strings (a string holding a
// control character, a line break say, counts as not a string of ours). An HTTP 429 throttles:
// until the time its Retry-After names (seconds or an HTTP date; a minute when absent) every fetch
// fails at once with the reason Throttled, without touching the network.
//
// Thread-safe: every member may be called from any thread.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kerbside::http
{
class Connection;
}

namespace kerbside
{

enum class FetchStatus
{
    Success, ///< the last fetch brought a document
    Failure, ///< the last fetch failed; see FetchFailureReason
    Pending  ///< no fetch has ended yet, or a fetch was asked for while one ran
};

enum class FetchFailureReason
{
    None,      ///< no failure
    Error,     ///< network error, bad status, bad or oversized document, no address
    Throttled, ///< the server asked us to wait (HTTP 429)
};

/// How the fetch request itself ended, as its task would report it.
enum class FetchOutcome
{
    Completed, ///< the request ran; the status says what came of it
    Faulted,   ///< the request failed
    Canceled   ///< the client was stopped while the request ran
};

struct FetchInfo
{
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason lastFailureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{}; ///< meaningful while throttled
    std::string lastError;                                    ///< why the last fetch failed, for the log
};

struct RemoteConfigOptions
{
    std::string address; ///< http:// or https:// URL; empty: no remote configuration
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    std::size_t maxDocumentBytes = 64 * 1024; ///< a larger answer is a failed fetch
    std::chrono::seconds defaultThrottle{60}; ///< a 429 without a usable Retry-After waits this long
    /// Where activated values are kept between runs (as the document was); empty keeps them in memory.
    std::filesystem::path cacheFile;
};

class RemoteConfigClient
{
public:
    using Completion = std::function<void(FetchOutcome)>;

    explicit RemoteConfigClient(RemoteConfigOptions options);
    /// Stops a running fetch (its completion reports Canceled) and waits for its thread.
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    /// The values parameters have before any fetch is activated (replaces earlier defaults).
    void SetDefaults(std::map<std::string, std::string> defaults);
    /// Starts a fetch; returns at once. `done` runs once, on the worker thread (or at once on this
    /// thread when the fetch cannot start: throttled, or a fetch already running). A fetch younger
    /// than cacheExpiration is reused without asking the server.
    void FetchAsync(std::chrono::seconds cacheExpiration, Completion done);
    /// Makes the last fetched document the live values; false when there is nothing new.
    bool ActivateFetched();
    /// The live value: activated, else default; empty when the client knows no value for the key.
    std::optional<std::string> GetValue(std::string_view key) const;
    FetchInfo Info() const;
    bool FetchRunning() const;
    /// Blocks until no fetch runs and the last one's completion has run, at most `limit`; true when so. For
    /// tools and tests: the game never waits on the network.
    bool WaitWhileRunning(std::chrono::milliseconds limit) const;
    /// Stops a running fetch; its completion reports Canceled. Does not wait.
    void Cancel();

    /// "2026-12-24T20:15:00Z": how the log and the throttled message spell a time.
    static std::string FormatTime(std::chrono::system_clock::time_point t);

private:
    void Run(std::chrono::system_clock::time_point started, Completion done);
    struct Answer;
    Answer Get();
    void Finish(const Answer& answer, std::chrono::system_clock::time_point started);

    const RemoteConfigOptions m_options;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    std::map<std::string, std::string, std::less<>> m_defaults;
    std::map<std::string, std::string, std::less<>> m_active;
    std::optional<std::map<std::string, std::string, std::less<>>> m_fetched; ///< not yet activated
    FetchInfo m_info;
    std::optional<std::chrono::system_clock::time_point> m_lastSuccess;
    bool m_running = false;
    bool m_delivering = false; ///< a started fetch whose completion has not yet run
    bool m_cancelled = false;
    http::Connection* m_http = nullptr; ///< the running request's connection, for Cancel
    std::thread m_worker;
};

} // namespace kerbside
