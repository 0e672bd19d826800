#pragma once
// Touches, keys and virtual axes as the game reads them during a frame. Backends (SDL, a script in
// tests) queue raw events; BeginFrame turns them into this frame's state. Positions are pixels with
// y up, the origin at the bottom left of the screen.
#include "engine/base/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

enum class TouchPhase : uint8_t
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    Vec2 position{0.0f};      ///< pixels, y up
    Vec2 deltaPosition{0.0f}; ///< pixels moved since last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t
{
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

struct InputEvent
{
    enum class Type : uint8_t
    {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp
    };
    Type type = Type::TouchDown;
    int id = 0;         ///< finger id for touches
    Vec2 position{0.0f}; ///< pixels, y up
    Key key = Key::None;
};

/// The finger id a mouse uses when it stands in for a touch.
inline constexpr int kMouseFingerId = -1;

class Input
{
public:
    Input();

    /// Queues a raw event for the next BeginFrame (main thread).
    void Queue(const InputEvent& event);
    void TouchDown(int id, Vec2 position) { Queue({InputEvent::Type::TouchDown, id, position, Key::None}); }
    void TouchMove(int id, Vec2 position) { Queue({InputEvent::Type::TouchMove, id, position, Key::None}); }
    void TouchUp(int id, Vec2 position) { Queue({InputEvent::Type::TouchUp, id, position, Key::None}); }
    void KeyDown(Key key) { Queue({InputEvent::Type::KeyDown, 0, {}, key}); }
    void KeyUp(Key key) { Queue({InputEvent::Type::KeyUp, 0, {}, key}); }

    /// Turns the queued events into this frame's touches and keys; advances the keyboard axes.
    void BeginFrame(float unscaledDeltaSeconds);

    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(index); }
    const std::vector<Touch>& Touches() const { return m_touches; }
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(Key key) const { return m_held[Index(key)]; }          ///< held now
    bool GetKeyDown(Key key) const { return m_downThisFrame[Index(key)]; } ///< went down this frame
    bool GetKeyUp(Key key) const { return m_upThisFrame[Index(key)]; }     ///< went up this frame
    bool AnyKeyDown() const;

    /// "Horizontal" or "Vertical", -1..1: an on-screen control's value while it holds one, else the
    /// keyboard (arrows, A/D, W/S), eased in and out as a stick would be.
    float GetAxis(std::string_view name) const;
    /// Sets a virtual axis from an on-screen control; it wins over the keyboard until cleared.
    void SetVirtualAxis(std::string_view name, float value);
    void ClearVirtualAxis(std::string_view name);

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
    struct Axis
    {
        std::string_view name;
        Key negative, positive, negativeAlt, positiveAlt;
        float keyboardValue = 0.0f;
        float virtualValue = 0.0f;
        bool virtualActive = false;
    };
    Axis* FindAxis(std::string_view name);
    const Axis* FindAxis(std::string_view name) const;
    void ApplyTouchEvent(const InputEvent& e);

    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_frameEvents; ///< scratch, kept for its capacity
    std::vector<Touch> m_touches;
    std::array<bool, kKeyCount> m_held{};
    std::array<bool, kKeyCount> m_downThisFrame{};
    std::array<bool, kKeyCount> m_upThisFrame{};
    std::array<Axis, 2> m_axes;
};

} // namespace engine
