/*
 * Filters each line by a process-wide level, prints it to standard error if enabled, then hands it
 * to the installed sinks. One mutex guards the sink list and stays held while sinks run, whereas
 * the level and the standard error switch are atomics read without it. LogCapture is itself a sink
 * that stores lines under a second mutex of its own.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    int nextId = 1;
    std::atomic<int> level{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> toStderr{true};
};

LogState& State()
{
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "off";
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view message)
{
    LogState& state = State();
    // Off is the highest value, so as a threshold it drops everything; the second test also
    // rejects lines written at Off. With Warning (2) set, Info (1) stops here.
    if (static_cast<int>(level) < state.level.load() || level == LogLevel::Off)
        return;
    LogLine line{level, std::string(tag), std::string(message)};
    if (state.toStderr.load())
        std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), line.tag.c_str(), line.message.c_str());
    // Sinks run one at a time under this lock, which is not recursive: a sink must not add or
    // remove sinks, or write a line that passes the filter.
    std::lock_guard lock(state.mutex);
    for (auto& [id, sink] : state.sinks)
        sink(line);
}

void Log::SetLevel(LogLevel level)
{
    State().level.store(static_cast<int>(level));
}
LogLevel Log::GetLevel()
{
    return static_cast<LogLevel>(State().level.load());
}

bool Log::ParseLevel(std::string_view name, LogLevel& out)
{
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"off", LogLevel::Off}};
    for (const auto& [text, level] : names)
    {
        // Matching is exact and case-sensitive; on failure out keeps its old value.
        if (text == name)
        {
            out = level;
            return true;
        }
    }
    return false;
}

int Log::AddSink(LogSink sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled)
{
    State().toStderr.store(enabled);
}

LogCapture::LogCapture(LogLevel minimum) : m_minimum(minimum)
{
    // A capture wants every line the game writes, whatever the console shows.
    Log::SetLevel(LogLevel::Debug);
    m_sinkId = Log::AddSink(
        [this](const LogLine& line)
        {
            if (line.level < m_minimum)
                return;
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
}

LogCapture::~LogCapture()
{
    // Waits for the mutex that Write holds while calling sinks, so the lambda cannot use this
    // object once removal returns.
    Log::RemoveSink(m_sinkId);
}

std::vector<LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::Contains(std::string_view messagePart) const
{
    // Takes no lock itself: Count locks m_mutex, and locking it twice would deadlock.
    return Count(messagePart) > 0;
}

int LogCapture::Count(std::string_view messagePart) const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    // Counts lines, not occurrences, and an empty text matches every line.
    for (const LogLine& line : m_lines)
        count += line.message.find(messagePart) != std::string::npos ? 1 : 0;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace engine
