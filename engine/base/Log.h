#pragma once
// The game's log: levelled lines with a module tag, sent to every installed sink. The game's own log
// lines go here and never to the player. Safe to call from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Debug = 0,
    Info,
    Warning,
    Error,
    Off
};

struct LogLine
{
    LogLevel level;
    std::string tag;     ///< module that wrote it ("store", "physics", "LevelManager")
    std::string message; ///< the text as written, without decoration
};

using LogSink = std::function<void(const LogLine&)>;

// Process-wide so that engine internals far from any scene (the store, the physics world, a worker
// thread) can report problems. Lines below the level are dropped before any sink sees them.
class Log
{
public:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    static void Debug(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Debug, tag, message);
    }
    static void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
    static void Warning(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Warning, tag, message);
    }
    static void Error(std::string_view tag, std::string_view message)
    {
        Write(LogLevel::Error, tag, message);
    }

    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    static bool ParseLevel(std::string_view name,
                           LogLevel& out); ///< "debug", "info", "warning", "error", "off"

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
    /// Writes to standard error as "[level] tag: message"; on by default.
    static void SetStderrEnabled(bool enabled);
};

// Collects every line written while it lives; tests read it to check what the game logged.
class LogCapture
{
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view messagePart) const; ///< any line whose message contains the text
    int Count(std::string_view messagePart) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    LogLevel m_minimum;
    int m_sinkId;
};

} // namespace engine
