#pragma once
// Touches, keys and virtual axes as the game reads them during a frame. Backends (SDL, a script in
// tests) queue raw events; BeginFrame turns them into this frame's state. Positions are pixels with
// y up, the origin at the bottom left of the screen.
#include "engine/base/Math.h"

#include <algorithm>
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
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// A game controller's buttons, named by their place on the pad (A is the bottom face button).
enum class GamepadButton : uint8_t
{
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftStick,
    RightStick,
    Count
};

/// A game controller's axes: sticks -1..1 (x right, y up), triggers 0..1.
enum class GamepadAxis : uint8_t
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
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
        KeyUp,
        GamepadConnected,
        GamepadDisconnected,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxisMoved
    };
    Type type = Type::TouchDown;
    int id = 0;          ///< finger id for touches
    Vec2 position{0.0f}; ///< pixels, y up
    Key key = Key::None;
    GamepadButton button = GamepadButton::A; ///< for gamepad button events
    GamepadAxis axis = GamepadAxis::LeftX;   ///< for gamepad axis events
    float value = 0.0f;                      ///< the axis's new value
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

    // A game controller (the first one plugged in; a backend sends these as it comes and goes).
    void GamepadConnected() { Queue({InputEvent::Type::GamepadConnected}); }
    void GamepadDisconnected() { Queue({InputEvent::Type::GamepadDisconnected}); }
    void GamepadButtonDown(GamepadButton b) { Queue(PadEvent(InputEvent::Type::GamepadButtonDown, b)); }
    void GamepadButtonUp(GamepadButton b) { Queue(PadEvent(InputEvent::Type::GamepadButtonUp, b)); }
    void GamepadAxisMoved(GamepadAxis a, float value);

    /// Turns the queued events into this frame's touches and keys; advances the keyboard axes.
    void BeginFrame(float unscaledDeltaSeconds);

    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(index); }
    const std::vector<Touch>& Touches() const { return m_touches; }
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(Key key) const { return !m_keysTaken && m_held[Index(key)]; }              ///< held now
    bool GetKeyDown(Key key) const { return !m_keysTaken && m_downThisFrame[Index(key)]; } ///< went down
    bool GetKeyUp(Key key) const { return !m_keysTaken && m_upThisFrame[Index(key)]; }     ///< went up
    bool AnyKeyDown() const;

    bool IsGamepadConnected() const { return m_padConnected; }
    bool GetGamepadButton(GamepadButton b) const { return !m_keysTaken && m_padHeld[PadIndex(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return !m_keysTaken && m_padDown[PadIndex(b)]; }

    /// A view drawn over everything (a full-screen ad) takes the keys and the pad while it is up, so
    /// what lies beneath neither drives nor goes back; it reads them with TakenKeyDown. Taking is at
    /// once; giving back waits for the next frame, so the key that closed the view does not also
    /// reach the screen under it.
    void TakeKeys(bool taken);
    bool KeysTaken() const { return m_keysTaken; }
    bool TakenKeyDown(Key key) const { return m_downThisFrame[Index(key)]; }

    /// Sticks -1..1 with a small dead zone round the centre (a resting stick reads 0); triggers 0..1.
    float GetGamepadAxis(GamepadAxis a) const;
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;

    /// "Horizontal" or "Vertical", -1..1: an on-screen control's value while it holds one, else a
    /// gamepad's left stick when it is pushed, else the keyboard (arrows, A/D, W/S), eased in and out
    /// as a stick would be.
    float GetAxis(std::string_view name) const;
    /// Sets a virtual axis from an on-screen control; it wins over the keyboard until cleared.
    void SetVirtualAxis(std::string_view name, float value);
    void ClearVirtualAxis(std::string_view name);

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key key)
    {
        return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0;
    }
    struct Axis
    {
        std::string_view name;
        Key negative, positive, negativeAlt, positiveAlt;
        float keyboardValue = 0.0f;
        float virtualValue = 0.0f;
        bool virtualActive = false;
    };
    static constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
    static constexpr size_t kPadAxes = static_cast<size_t>(GamepadAxis::Count);
    static size_t PadIndex(GamepadButton b) { return std::min(static_cast<size_t>(b), kPadButtons - 1); }
    static InputEvent PadEvent(InputEvent::Type type, GamepadButton b)
    {
        InputEvent e{type};
        e.button = b;
        return e;
    }
    void ApplyGamepadEvent(const InputEvent& e);
    Axis* FindAxis(std::string_view name);
    const Axis* FindAxis(std::string_view name) const;
    void ApplyTouchEvent(const InputEvent& e);

    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_frameEvents; ///< scratch, kept for its capacity
    std::vector<Touch> m_touches;
    std::array<bool, kKeyCount> m_held{};
    std::array<bool, kKeyCount> m_downThisFrame{};
    std::array<bool, kKeyCount> m_upThisFrame{};
    bool m_keysTaken = false;
    bool m_giveKeysBack = false; ///< at the next BeginFrame
    std::array<Axis, 2> m_axes;
    bool m_padConnected = false;
    std::array<bool, kPadButtons> m_padHeld{};
    std::array<bool, kPadButtons> m_padDown{};
    std::array<float, kPadAxes> m_padAxes{};
};

} // namespace engine
