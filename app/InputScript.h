#pragma once
// A scripted player for --input FILE: a timeline of keys, touches and clicks, one JSON object a line,
// replayed into the engine's input before each frame as the run's time passes them.
//
//   {"t": 1.0, "key": "Up", "down": true}              an SDL key name, pressed or released
//   {"t": 2.5, "touch": [x, y], "phase": "down"}       down, move or up; optional "finger" (default 0)
//   {"t": 3.0, "click": "Brake"}                       press and release on that UI object's centre
//
// Times are seconds from the start of the run. Touch positions are in reference-canvas units: the
// 1920 x 1080 layout matched to the screen's height, origin at the bottom-left, y up.
#include "engine/base/Math.h"
#include "engine/input/Input.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

struct ScriptEvent
{
    enum class Kind
    {
        Key,
        Touch,
        Click,
    };
    Kind kind = Kind::Key;
    double t = 0.0;
    int line = 0;
    engine::Key key = engine::Key::None;
    bool down = false;
    engine::Vec2 position{0.0f}; ///< reference-canvas units
    engine::InputEvent::Type phase = engine::InputEvent::Type::TouchDown;
    int finger = 0;
    std::string name; ///< of the object to click
};

/// The engine key of an SDL key name ("Up", "Space", "Left Shift", "G"); Key::None when unknown.
engine::Key KeyFromSdlName(std::string_view name);

/// Reads the timeline; on the first malformed line returns nullopt and says which in error.
std::optional<std::vector<ScriptEvent>> ParseInputScript(std::istream& in, std::string& error);

class InputScriptPlayer
{
public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events);

    /// Feeds the events due by runTime (seconds since the run started) into the engine's input.
    void BeforeFrame(engine::Engine& engine, double runTime);
    /// The time of the last event, seconds.
    double EndTime() const;
    /// Clicks on names that were not on screen; each was reported on standard error.
    int FailedClicks() const { return m_failedClicks; }

private:
    static constexpr int kClickFinger = 97; ///< a finger of its own, so clicks never lift a held touch

    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
    bool m_releasePending = false;
    engine::Vec2 m_releaseAt{0.0f};
    int m_failedClicks = 0;
};
