/*
 * Fetches a JSON document of string parameters on a worker thread and serves its values once they
 * are activated. FetchAsync either ends at once or starts Run, which calls Get for the network
 * part, Finish to record the result and then the completion. A good document waits in m_fetched
 * until ActivateFetched moves it to m_active and writes the cache file that the next run's
 * constructor reads. One mutex guards the values, the status and the flags, and it is not held
 * during the request or while a completion runs.
 */
#include "ads/RemoteConfigClient.h"

#include "ads/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace kerbside
{

// =================================================================================================
// The wire
// =================================================================================================

struct RemoteConfigClient::Answer
{
    // Set only when a whole document has passed ParseDocument; other ends leave it false and set
    // either error or cancelled.
    bool ok = false;
    bool cancelled = false;
    bool throttled = false;
    std::chrono::system_clock::time_point throttledUntil{};
    std::string error;
    std::map<std::string, std::string, std::less<>> values;
};

namespace
{
/// Splits "http://host:port/path?q" into "http://host:port" and "/path?q"; false for other schemes.
bool SplitAddress(const std::string& address, std::string& origin, std::string& path)
{
    const auto scheme = address.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string name = address.substr(0, scheme);
    if (name != "http" && name != "https")
        return false;
    const auto slash = address.find('/', scheme + 3);
    origin = address.substr(0, slash);
    path = slash == std::string::npos ? "/" : address.substr(slash);
    return origin.size() > scheme + 3;
}

/// Retry-After is either whole seconds or an HTTP date ("Wed, 21 Oct 2026 07:28:00 GMT").
std::optional<std::chrono::system_clock::time_point>
ParseRetryAfter(const std::string& value, std::chrono::system_clock::time_point now)
{
    if (value.empty())
        return std::nullopt;
    // At most nine digits are taken, so stol cannot overflow. A longer number falls through to the
    // date form, fails there and counts as unusable.
    if (value.find_first_not_of("0123456789") == std::string::npos && value.size() < 10)
        return now + std::chrono::seconds(std::stol(value));
    std::tm tm{};
    char weekday[4] = {}, month[4] = {};
    int day = 0, year = 0, hh = 0, mm = 0, ss = 0;
    if (std::sscanf(value.c_str(), "%3s, %d %3s %d %d:%d:%d GMT", weekday, &day, month, &year, &hh, &mm,
                    &ss) != 7)
        return std::nullopt;
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const auto m = kMonths.find(month);
    // A match counts only at the start of a month name. "Oct" is found at 27 and gives month 9,
    // counted from zero, while "anF" is found at 1 and is refused.
    if (m == std::string_view::npos || m % 3 != 0)
        return std::nullopt;
    tm.tm_year = year - 1900;
    tm.tm_mon = static_cast<int>(m / 3);
    tm.tm_mday = day;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    // timegm reads the fields as UTC, which an HTTP date is in; mktime would shift the result by
    // the local time zone.
    const time_t t = timegm(&tm);
    if (t == static_cast<time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

/// The document must be one JSON object of strings; anything else is refused whole.
bool ParseDocument(const std::string& body, std::map<std::string, std::string, std::less<>>& out,
                   std::string& error)
{
    // With exceptions turned off, bad input gives a discarded value. An exception that escaped on
    // the worker thread would end the program.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded())
    {
        error = "the document is not JSON";
        return false;
    }
    if (!doc.is_object())
    {
        error = "the document is not a JSON object";
        return false;
    }
    // A bad entry can end the loop after earlier ones were stored in out, so callers must not use
    // out when this returns false. The constructor clears it, and Finish ignores the values of a
    // failed answer.
    for (const auto& [key, value] : doc.items())
    {
        if (!value.is_string())
        {
            error = "parameter \"" + key + "\" is not a string";
            return false;
        }
        // Values end up in the store and, for the app identifier, in the log: a line break or other
        // control character there is no setting of ours, and would let a server forge log lines.
        std::string text = value.get<std::string>();
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // UTF-8 text such as "é" would be refused as a control character.
        if (std::any_of(text.begin(), text.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }))
        {
            error = "parameter \"" + key + "\" holds a control character";
            return false;
        }
        out[key] = std::move(text);
    }
    return true;
}
} // namespace

std::string RemoteConfigClient::FormatTime(std::chrono::system_clock::time_point t)
{
    const time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// =================================================================================================
// The client
// =================================================================================================

RemoteConfigClient::RemoteConfigClient(RemoteConfigOptions options) : m_options(std::move(options))
{
    if (m_options.cacheFile.empty())
        return;
    std::ifstream in(m_options.cacheFile, std::ios::binary);
    if (!in)
        return;
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // A damaged cache is as good as none: the defaults hold until the next fetch.
    if (!ParseDocument(body, m_active, error))
        m_active.clear();
}

RemoteConfigClient::~RemoteConfigClient()
{
    // Cancelling first keeps the join from waiting out a slow server. The join itself holds no
    // lock, because the worker needs m_mutex to finish.
    Cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void RemoteConfigClient::SetDefaults(std::map<std::string, std::string> defaults)
{
    std::lock_guard lock(m_mutex);
    // The two maps differ in their comparator type, so the entries are copied in rather than the
    // map assigned.
    m_defaults.clear();
    m_defaults.insert(defaults.begin(), defaults.end());
}

void RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration, Completion done)
{
    const auto now = std::chrono::system_clock::now();
    {
        std::unique_lock lock(m_mutex);
        if (m_running)
        {
            // One request at a time: the caller hears that the running one is still pending.
            m_info.lastFetchStatus = FetchStatus::Pending;
            // The lock is released before done runs, since a completion that calls Info or
            // GetValue would otherwise block on the same mutex. The two early exits below do the
            // same.
            lock.unlock();
            done(FetchOutcome::Completed);
            return;
        }
        // After a 429 at 12:00:00 with Retry-After 120, a fetch at 12:01:30 fails here and one at
        // 12:02:00 goes out.
        if (m_info.lastFailureReason == FetchFailureReason::Throttled && now < m_info.throttledEndTime)
        {
            m_info.lastFetchStatus = FetchStatus::Failure;
            lock.unlock();
            done(FetchOutcome::Faulted);
            return;
        }
        // Age counts from the start of the last good fetch: with an expiration of 300 seconds, one
        // started 200 seconds ago is reused. Zero skips this test.
        if (m_lastSuccess && cacheExpiration.count() > 0 && now - *m_lastSuccess < cacheExpiration)
        {
            m_info.lastFetchStatus = FetchStatus::Success;
            lock.unlock();
            done(FetchOutcome::Completed);
            return;
        }
        // Set under the same lock as the checks above, so two callers cannot both start a worker.
        // From here until Finish, other callers leave early and do not touch m_worker.
        m_running = true;
        m_delivering = true;
        m_cancelled = false;
        m_info.lastFetchStatus = FetchStatus::Pending;
    }
    // The previous worker has finished (m_running was false); collect it before starting the next.
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread([this, now, done = std::move(done)] { Run(now, done); });
}

void RemoteConfigClient::Run(std::chrono::system_clock::time_point started, Completion done)
{
    const Answer answer = Get();
    // The result is recorded before the completion runs, so Info already shows it there. m_running
    // is false by then, and m_delivering covers the time until the completion returns.
    Finish(answer, started);
    done(answer.cancelled ? FetchOutcome::Canceled
         : answer.ok      ? FetchOutcome::Completed
                          : FetchOutcome::Faulted);
    {
        std::lock_guard lock(m_mutex);
        m_delivering = false;
    }
    m_finished.notify_all();
}

RemoteConfigClient::Answer RemoteConfigClient::Get()
{
    Answer answer;
    std::string origin, path;
    if (!SplitAddress(m_options.address, origin, path))
    {
        answer.error = m_options.address.empty() ? "no remote configuration address is set"
                                                 : "the address is not an http or https URL";
        return answer;
    }
    http::Settings settings;
    settings.origin = origin;
    settings.connectTimeout = std::chrono::duration_cast<std::chrono::microseconds>(m_options.connectTimeout);
    settings.readTimeout = std::chrono::duration_cast<std::chrono::microseconds>(m_options.readTimeout);
    std::string loadError;
    const std::unique_ptr<http::Connection> connection = http::Connect(settings, loadError);
    if (!connection)
    {
        answer.error = "request failed: " + loadError;
        return answer;
    }
    {
        std::lock_guard lock(m_mutex);
        // A Cancel during the module load finds no connection to stop and only sets the flag.
        // Testing the flag and publishing m_http under one lock leaves no gap between the two.
        if (m_cancelled)
        {
            answer.cancelled = true;
            return answer;
        }
        m_http = connection.get();
    }
    std::string body;
    bool oversized = false;
    const http::Response result = connection->Get(path, {{"Accept", "application/json"}},
                                                  [&](const char* data, std::size_t length)
                                                  {
                                                      // Tested before appending, so body never grows past
                                                      // the limit. With a limit of 65536 and 65000 bytes
                                                      // held, a piece of 600 ends the request.
                                                      if (body.size() + length > m_options.maxDocumentBytes)
                                                      {
                                                          oversized = true;
                                                          return false;
                                                      }
                                                      body.append(data, length);
                                                      return true;
                                                  });
    {
        std::lock_guard lock(m_mutex);
        // Cleared under the lock before the connection is destroyed on return, so Cancel cannot
        // reach a dead object.
        m_http = nullptr;
        answer.cancelled = m_cancelled;
    }
    if (answer.cancelled)
        return answer;
    // Tested before the answered flag and the status, so a request ended by the size limit is
    // reported as too large whatever the response says.
    if (oversized)
    {
        answer.error = "the document is larger than " + std::to_string(m_options.maxDocumentBytes) + " bytes";
        return answer;
    }
    if (!result.answered)
    {
        answer.error = "request failed: " + result.error;
        return answer;
    }
    if (result.status == 429)
    {
        const auto now = std::chrono::system_clock::now();
        answer.throttled = true;
        // "120" gives now plus 120 seconds; a missing or unreadable header gives now plus
        // defaultThrottle, 60 seconds unless set otherwise.
        answer.throttledUntil =
            ParseRetryAfter(result.retryAfter, now).value_or(now + m_options.defaultThrottle);
        answer.error = "throttled by the server";
        return answer;
    }
    if (result.status != 200)
    {
        answer.error = "the server answered " + std::to_string(result.status);
        return answer;
    }
    answer.ok = ParseDocument(body, answer.values, answer.error);
    return answer;
}

bool RemoteConfigClient::WaitWhileRunning(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before waiting and after each wake-up, so an idle client returns
    // true at once and a spurious wake-up does not end the wait.
    return m_finished.wait_for(lock, limit, [this] { return !m_running && !m_delivering; });
}

void RemoteConfigClient::Finish(const Answer& answer, std::chrono::system_clock::time_point started)
{
    std::lock_guard lock(m_mutex);
    m_running = false;
    if (answer.ok)
    {
        // Replaces an earlier document that was fetched but not activated. The live values stay as
        // they are until ActivateFetched.
        m_fetched = answer.values;
        m_lastSuccess = started;
        m_info.lastFetchStatus = FetchStatus::Success;
        m_info.lastFailureReason = FetchFailureReason::None;
        m_info.lastError.clear();
        return;
    }
    m_info.lastFetchStatus = FetchStatus::Failure;
    // A cancelled fetch is recorded with the reason Error, so it does not hold back the next fetch
    // as a throttle would. Neither m_fetched nor m_active is touched on failure.
    m_info.lastFailureReason = answer.throttled ? FetchFailureReason::Throttled : FetchFailureReason::Error;
    m_info.lastError = answer.cancelled ? "the fetch was cancelled" : answer.error;
    if (answer.throttled)
        m_info.throttledEndTime = answer.throttledUntil;
}

bool RemoteConfigClient::ActivateFetched()
{
    std::lock_guard lock(m_mutex);
    if (!m_fetched)
        return false;
    m_active = std::move(*m_fetched);
    // A moved-from optional still counts as holding a value, so without the reset a second call
    // would activate whatever the move left behind.
    m_fetched.reset();
    if (!m_options.cacheFile.empty())
    {
        // The document is written beside the cache and then renamed over it, so a run that stops
        // halfway through writing leaves the old cache in place.
        const std::filesystem::path temp = m_options.cacheFile.string() + ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename.
            std::ofstream out(temp, std::ios::trunc | std::ios::binary);
            out << nlohmann::json(m_active).dump();
        }
        std::error_code ec;
        std::filesystem::rename(temp, m_options.cacheFile, ec);
    }
    return true;
}

std::optional<std::string> RemoteConfigClient::GetValue(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    // An activated value wins over a default even when it is an empty string. The maps'
    // std::less<> lets find take the string_view without building a string.
    if (auto it = m_active.find(key); it != m_active.end())
        return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end())
        return it->second;
    return std::nullopt;
}

FetchInfo RemoteConfigClient::Info() const
{
    std::lock_guard lock(m_mutex);
    return m_info;
}

bool RemoteConfigClient::FetchRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void RemoteConfigClient::Cancel()
{
    std::lock_guard lock(m_mutex);
    if (!m_running)
        return;
    m_cancelled = true;
    // Stop runs under the lock, and Get needs that lock to clear m_http, so the connection
    // outlives the call. When m_http is null, the flag alone carries the request to Get; set after
    // Get's last look at it, the flag changes nothing.
    if (m_http)
        m_http->Stop();
}

} // namespace kerbside
