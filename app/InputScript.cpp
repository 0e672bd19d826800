/*
 * Turns a text timeline into engine input. ParseInputScript checks each line, builds a ScriptEvent
 * from it and sorts the events by time; InputScriptPlayer then walks that list with one index,
 * feeding in what has come due at each BeforeFrame call. Keys and touches go straight to the
 * engine's input, while a click is resolved to a UI object when its time comes and spread over two
 * calls, a press and a later release. The run time passed in should not go backwards, since played
 * events are not replayed.
 */
#include "app/InputScript.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iostream>
#include <istream>

namespace
{
using engine::Key;
using json = nlohmann::json;

std::string Lower(std::string_view text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

/// The screen point of a reference-canvas point: 1920 x 1080 matched to the screen's height.
engine::Vec2 ToScreen(const engine::Engine& engine, engine::Vec2 reference)
{
    // One scale serves both axes. At a height of 720 it is 2/3, so (960, 540) becomes (640, 360);
    // on a screen of another shape than 16:9, x = 1920 is therefore not the right edge.
    const float scale = static_cast<float>(engine.screen.height) / 1080.0f;
    return reference * scale;
}

/// The active, interactable UI object of that name, if one is on screen.
const engine::ui::RectTransform* Clickable(engine::Engine& engine, std::string_view name)
{
    engine::Scene* scene = engine.scenes.ActiveScene();
    if (!scene)
        return nullptr;
    // Names may repeat: an object that is hidden or not interactable is passed over and the search
    // goes on, so the first usable one in scene order is taken.
    for (const auto& object : scene->Objects())
    {
        if (object->IsDestroyed() || object->name != name || !object->activeInHierarchy())
            continue;
        const auto* selectable = object->GetComponent<engine::ui::Selectable>();
        const auto* rect = object->GetComponent<engine::ui::RectTransform>();
        if (selectable && rect && selectable->IsActiveAndEnabled() && selectable->IsInteractable())
            return rect;
    }
    return nullptr;
}
} // namespace

Key KeyFromSdlName(std::string_view name)
{
    const std::string n = Lower(name);
    // Counts on the letter keys being consecutive in the enum: "G" is 6 past "a" and gives Key::A
    // + 6. The digits and function keys below rest on the same rule.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    // A lone "f" has already returned as the letter key, so at least one character follows here.
    if (n.size() >= 2 && n[0] == 'f')
    {
        const std::string digits = n.substr(1);
        // Keeps names that merely begin with f away from stoi, which throws when it finds no
        // number. "F5" gives Key::F1 + 4, while "F13" falls through and ends as Key::None.
        if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        {
            const int f = std::stoi(digits);
            if (f >= 1 && f <= 12)
                return static_cast<Key>(static_cast<int>(Key::F1) + (f - 1));
        }
    }
    struct Named
    {
        const char* name;
        Key key;
    };
    static constexpr std::array<Named, 13> kNames{{{"left", Key::Left},
                                                   {"right", Key::Right},
                                                   {"up", Key::Up},
                                                   {"down", Key::Down},
                                                   {"space", Key::Space},
                                                   {"return", Key::Return},
                                                   {"escape", Key::Escape},
                                                   {"backspace", Key::Backspace},
                                                   {"tab", Key::Tab},
                                                   {"left shift", Key::LeftShift},
                                                   {"right shift", Key::RightShift},
                                                   {"left ctrl", Key::LeftControl},
                                                   {"right ctrl", Key::RightControl}}};
    for (const Named& named : kNames)
    {
        if (n == named.name)
            return named.key;
    }
    return Key::None;
}

std::optional<std::vector<ScriptEvent>> ParseInputScript(std::istream& in, std::string& error)
{
    std::vector<ScriptEvent> events;
    std::string text;
    int line = 0;
    // Holds line by reference, so the message names the line being read at the time of the call.
    // The returned nullopt converts to the function's empty optional.
    auto fail = [&error, &line](const std::string& why)
    {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, text))
    {
        ++line;
        // all_of is true for an empty range, so an empty line is skipped as well. It has been
        // counted by then, which keeps reported numbers in step with the file.
        if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
            continue; // blank lines separate parts of a script
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // test turns into an error for this line.
        const json o = json::parse(text, nullptr, false);
        if (o.is_discarded() || !o.is_object())
            return fail("not a JSON object");
        ScriptEvent e;
        e.line = line;
        // contains has to come first, because reading a missing key from a const json object is
        // undefined. The type test must likewise precede get, which throws on a wrong type.
        if (!o.contains("t") || !o["t"].is_number() || !std::isfinite(o["t"].get<double>()) ||
            o["t"].get<double>() < 0.0)
            return fail("\"t\" must be a number of seconds, 0 or more");
        e.t = o["t"].get<double>();
        const int kinds = static_cast<int>(o.contains("key")) + static_cast<int>(o.contains("touch")) +
                          static_cast<int>(o.contains("click"));
        if (kinds != 1)
            return fail("needs exactly one of \"key\", \"touch\" or \"click\"");
        if (o.contains("key"))
        {
            e.kind = ScriptEvent::Kind::Key;
            // The key is stored inside the condition, after the string test has passed, so an
            // unknown name is caught in the same step.
            if (!o["key"].is_string() || (e.key = KeyFromSdlName(o["key"].get<std::string>())) == Key::None)
                return fail("\"key\" must be an SDL key name such as \"Up\" or \"G\"");
            if (!o.contains("down") || !o["down"].is_boolean())
                return fail("a key needs \"down\": true or false");
            e.down = o["down"].get<bool>();
        }
        else if (o.contains("touch"))
        {
            e.kind = ScriptEvent::Kind::Touch;
            const json& at = o["touch"];
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                return fail("\"touch\" must be [x, y] in reference-canvas units");
            e.position = {at[0].get<float>(), at[1].get<float>()};
            // JSON has no infinity, but 1e39 is valid in it and too large for a float.
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
                return fail("\"touch\" must be finite");
            // A missing phase or one that is not a string becomes empty text, which matches no
            // branch below and ends in the same error as a misspelt one.
            const std::string phase =
                o.contains("phase") && o["phase"].is_string() ? o["phase"].get<std::string>() : "";
            if (phase == "down")
                e.phase = engine::InputEvent::Type::TouchDown;
            else if (phase == "move")
                e.phase = engine::InputEvent::Type::TouchMove;
            else if (phase == "up")
                e.phase = engine::InputEvent::Type::TouchUp;
            else
                return fail("\"phase\" must be \"down\", \"move\" or \"up\"");
            if (o.contains("finger"))
            {
                if (!o["finger"].is_number_integer())
                    return fail("\"finger\" must be an integer");
                e.finger = o["finger"].get<int>();
            }
        }
        else
        {
            e.kind = ScriptEvent::Kind::Click;
            if (!o["click"].is_string() || o["click"].get<std::string>().empty())
                return fail("\"click\" must name a UI object");
            e.name = o["click"].get<std::string>();
        }
        events.push_back(std::move(e));
    }
    // Lines need not be in time order; events of the same time keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) : m_events(std::move(events)) {}

// Relies on the events being sorted, so that the last one is the latest. A click at that time
// still needs one more BeforeFrame call to lift its finger.
double InputScriptPlayer::EndTime() const
{
    return m_events.empty() ? 0.0 : m_events.back().t;
}

void InputScriptPlayer::BeforeFrame(engine::Engine& engine, double runTime)
{
    // A click lifts its finger one frame after the press, as a tap does.
    if (m_releasePending)
    {
        engine.input.TouchUp(kClickFinger, m_releaseAt);
        m_releasePending = false;
    }
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0, and an event at 1.0 should still play then. Everything due is fed in this one
    // call, in order.
    while (m_next < m_events.size() && m_events[m_next].t <= runTime + 1e-9)
    {
        // The index moves on before the event is handled, so a click that finds no target is
        // counted and not tried again.
        const ScriptEvent& e = m_events[m_next++];
        switch (e.kind)
        {
        case ScriptEvent::Kind::Key:
            e.down ? engine.input.KeyDown(e.key) : engine.input.KeyUp(e.key);
            break;
        case ScriptEvent::Kind::Touch:
            engine.input.Queue({e.phase, e.finger, ToScreen(engine, e.position), Key::None});
            break;
        case ScriptEvent::Kind::Click:
        {
            // Looked up now rather than when the script is read, since the object may belong to a
            // panel opened by an earlier event.
            const engine::ui::RectTransform* target = Clickable(engine, e.name);
            if (!target)
            {
                std::cerr << "--input line " << e.line << ": no active, interactable \"" << e.name
                          << "\" on screen at " << runTime << " s\n";
                ++m_failedClicks;
                break;
            }
            // Two clicks due in the same call share one finger, so the first is lifted before the
            // second presses.
            if (m_releasePending)
                engine.input.TouchUp(kClickFinger, m_releaseAt);
            // The point is kept so that the release lands where the press did, even if the object
            // has moved or gone by the next call.
            m_releaseAt = target->ScreenRect().Center();
            engine.input.TouchDown(kClickFinger, m_releaseAt);
            m_releasePending = true;
            break;
        }
        }
    }
}
