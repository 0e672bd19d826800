/*
 * Turns each logged event into one line of JSON, appends it to a rotated local file and, when an
 * endpoint is set, queues it for a worker thread. The queue exists twice, as m_outbox in memory
 * and as a file on disk, and LogEvent adds to both under m_mutex so their order agrees. LogEvent
 * then wakes SenderLoop, which copies a batch, posts it with the lock released and removes it from
 * both once accepted. The options are constant after construction, so they are read without the
 * lock; the queue, settings and flags need it.
 */
#include "ads/AnalyticsClient.h"

#include "ads/HttpClient.h"
#include "ads/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace kerbside
{

namespace
{
constexpr const char* kEventFile = "events.jsonl";
constexpr const char* kOutboxFile = "outbox.jsonl";

// Sixteen zero-padded hex digits plus the terminator fill the 17 characters exactly.
std::string NewSessionId()
{
    std::random_device device;
    std::mt19937_64 rng(
        (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rng()));
    return text;
}

// Cuts a URL at the first slash after the host. For https the "://" is at index 5, so the search
// starts at 8; starting earlier would find the slashes of the scheme itself. Without a path, "/"
// is used.
bool SplitEndpoint(const std::string& url, std::string& origin, std::string& path)
{
    const auto scheme = url.find("://");
    if (scheme == std::string::npos ||
        (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0))
        return false;
    const auto slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    // An origin no longer than the scheme and its "://" has no host and is refused.
    return origin.size() > scheme + 3;
}
} // namespace

AnalyticsClient::AnalyticsClient(AnalyticsOptions options)
    : m_options(std::move(options)), m_session(NewSessionId())
{
    if (!m_options.directory.empty())
    {
        std::error_code ec;
        std::filesystem::create_directories(m_options.directory, ec);
    }
    if (m_options.endpoint.empty())
        return;
    // The old lines are loaded before the thread exists, so this needs no lock and they are sent
    // ahead of new events.
    LoadOutbox();
    m_sender = std::thread([this] { SenderLoop(); });
}

AnalyticsClient::~AnalyticsClient()
{
    {
        // Setting the flag under the mutex keeps the sender from checking it, missing the change
        // and then sleeping through the notification.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Without an endpoint no thread was started. Otherwise the join also waits for a post already
    // under way.
    if (m_sender.joinable())
        m_sender.join();
}

// =================================================================================================
// Settings
// =================================================================================================

void AnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}
// Each event line copies the settings when it is logged, so a change here affects later events and
// not lines already queued.
void AnalyticsClient::SetUserProperty(std::string_view name, std::string_view value)
{
    std::lock_guard lock(m_mutex);
    m_userProperties[std::string(name)] = std::string(value);
}
void AnalyticsClient::SetUserId(std::string_view id)
{
    std::lock_guard lock(m_mutex);
    m_userId = id;
}
void AnalyticsClient::SetMinimumSessionDuration(std::chrono::seconds duration)
{
    std::lock_guard lock(m_mutex);
    m_minimumSession = duration;
}
void AnalyticsClient::SetSessionTimeoutDuration(std::chrono::seconds duration)
{
    std::lock_guard lock(m_mutex);
    m_sessionTimeout = duration;
}
bool AnalyticsClient::CollectionEnabled() const
{
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

// =================================================================================================
// Recording
// =================================================================================================

bool AnalyticsClient::LogEvent(std::string_view name, std::string& error)
{
    std::unique_lock lock(m_mutex);
    if (!m_enabled)
        return true;
    // Taken after the enabled check, so events dropped while collection is off leave no gap in the
    // numbers.
    const std::uint64_t seq = ++m_sequence;
    nlohmann::json line = {{"event", name},
                           {"id", m_session + "-" + std::to_string(seq)},
                           {"time", RemoteConfigClient::FormatTime(std::chrono::system_clock::now())},
                           {"session", m_session},
                           {"seq", seq},
                           {"user_id", m_userId},
                           {"user_properties", m_userProperties},
                           {"min_session_seconds", m_minimumSession.count()},
                           {"session_timeout_seconds", m_sessionTimeout.count()}};
    const std::string text = line.dump() + "\n";
    // With no directory there is no file that could fail, so the result starts as true.
    bool written = m_options.directory.empty();
    if (!written)
    {
        RotateIfNeeded(text.size());
        std::ofstream out(m_options.directory / kEventFile, std::ios::app | std::ios::binary);
        out << text;
        out.flush();
        written = static_cast<bool>(out);
        if (!written)
            error = "could not write " + (m_options.directory / kEventFile).string();
    }
    if (!m_options.endpoint.empty())
    {
        // The queue holds lines without their newline, because Post joins them with commas and
        // RewriteOutbox adds the newline itself.
        m_outbox.push_back(text.substr(0, text.size() - 1));
        if (!m_options.directory.empty())
        {
            std::ofstream outbox(m_options.directory / kOutboxFile, std::ios::app | std::ios::binary);
            outbox << text;
        }
        written = true; // it is on its way even if the local file failed
        // Released before notifying so the woken sender can take the mutex at once.
        lock.unlock();
        m_wake.notify_all();
    }
    return written;
}

// Called with m_mutex held, before the line is written. With a limit of 262144 bytes and a file of
// 262000, a line of 144 still fits and one of 145 rotates. An empty file is never rotated, so a
// line larger than the whole limit is still written.
void AnalyticsClient::RotateIfNeeded(std::uintmax_t incoming)
{
    std::error_code ec;
    const std::filesystem::path live = m_options.directory / kEventFile;
    const std::uintmax_t size = std::filesystem::file_size(live, ec);
    if (ec || size + incoming <= m_options.rotateBytes || size == 0)
        return;
    auto rotated = [&](int i) { return m_options.directory / ("events." + std::to_string(i) + ".jsonl"); };
    // The oldest goes first and the rest shift from the highest number down, so no rename lands on
    // a file still needed. With three kept: 3 is removed, 2 becomes 3, 1 becomes 2, and the live
    // file becomes 1.
    std::filesystem::remove(rotated(m_options.keptFiles), ec);
    for (int i = m_options.keptFiles - 1; i >= 1; --i)
        std::filesystem::rename(rotated(i), rotated(i + 1), ec);
    if (m_options.keptFiles >= 1)
        std::filesystem::rename(live, rotated(1), ec);
    else
        std::filesystem::remove(live, ec);
}

std::filesystem::path AnalyticsClient::EventFile() const
{
    return m_options.directory.empty() ? std::filesystem::path() : m_options.directory / kEventFile;
}

// Includes a batch being posted at this moment, since its lines are erased only after success.
std::size_t AnalyticsClient::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_outbox.size();
}

// =================================================================================================
// Sending
// =================================================================================================

void AnalyticsClient::LoadOutbox()
{
    if (m_options.directory.empty())
        return;
    std::ifstream in(m_options.directory / kOutboxFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        // A line cut short by a crash is not JSON; it is dropped rather than sent broken.
        if (!line.empty() && !nlohmann::json::parse(line, nullptr, false).is_discarded())
            m_outbox.push_back(line);
    }
}

// Needs m_mutex held. The new content goes to a second file that then replaces the outbox, so a
// crash during the writing leaves the former outbox readable. The inner scope closes the stream
// before the rename.
void AnalyticsClient::RewriteOutbox()
{
    if (m_options.directory.empty())
        return;
    const std::filesystem::path file = m_options.directory / kOutboxFile;
    const std::filesystem::path temp = m_options.directory / "outbox.jsonl.tmp";
    {
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        for (const std::string& line : m_outbox)
            out << line << '\n';
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
}

// Cuts short the wait after a failed post. Set while a post is running, the flag survives it, so a
// failure is retried without waiting.
void AnalyticsClient::SendNow()
{
    {
        std::lock_guard lock(m_mutex);
        m_sendNow = true;
    }
    m_wake.notify_all();
}

// Runs without the lock, using only the constant options and the caller's copy. The lines are
// already JSON text, so they are joined as they are: a and b give {"events":[a,b]}. An unusable
// endpoint counts as a failed send.
bool AnalyticsClient::Post(const std::deque<std::string>& batch)
{
    std::string origin, path;
    if (!SplitEndpoint(m_options.endpoint, origin, path))
        return false;
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i)
        body += (i ? "," : "") + batch[i];
    body += "]}";
    http::Settings settings;
    settings.origin = origin;
    settings.connectTimeout = settings.readTimeout = settings.writeTimeout =
        std::chrono::duration_cast<std::chrono::microseconds>(m_options.timeout);
    std::string loadError;
    const std::unique_ptr<http::Connection> connection = http::Connect(settings, loadError);
    if (!connection)
        return false; // the batch stays in the outbox, like any failed send
    const http::Response result = connection->Post(path, body, "application/json");
    return result.answered && result.status >= 200 && result.status < 300;
}

void AnalyticsClient::SenderLoop()
{
    auto backoff = m_options.retryFirst;
    std::unique_lock lock(m_mutex);
    while (true)
    {
        m_wake.wait(lock, [this] { return m_stop || !m_outbox.empty(); });
        if (m_stop)
            break;
        m_sendNow = false;
        // The batch is copied because LogEvent may append during the post. The count stays valid
        // afterwards, as only this thread erases and new lines go to the back.
        const std::size_t count = std::min(m_options.batchSize, m_outbox.size());
        std::deque<std::string> batch(m_outbox.begin(),
                                      m_outbox.begin() + static_cast<std::ptrdiff_t>(count));
        lock.unlock();
        const bool sent = Post(batch);
        lock.lock();
        if (sent)
        {
            // Only the sent lines go: events logged meanwhile were appended behind them.
            m_outbox.erase(m_outbox.begin(), m_outbox.begin() + static_cast<std::ptrdiff_t>(count));
            RewriteOutbox();
            backoff = m_options.retryFirst;
            // No pause after a success: with batches of 50, a backlog of 120 goes out as 50, 50
            // and 20.
            continue;
        }
        // The endpoint is down: new events wait with the old ones rather than hammer it.
        m_wake.wait_for(lock, backoff, [this] { return m_stop || m_sendNow; });
        // With the default options the waits are 2, 4, 8, 16, 32 and then 60 seconds, where
        // doubling to 64 meets the limit.
        backoff = std::min(backoff * 2, m_options.retryMax);
    }
}

} // namespace kerbside
