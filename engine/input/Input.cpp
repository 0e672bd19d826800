#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Input::Input()
{
    m_axes[0] = {"Horizontal", Key::Left, Key::Right, Key::A, Key::D};
    m_axes[1] = {"Vertical", Key::Down, Key::Up, Key::S, Key::W};
    m_queue.reserve(64);
    m_frameEvents.reserve(64);
    m_touches.reserve(10);
}

void Input::Queue(const InputEvent& event)
{
    m_queue.push_back(event);
}

const Touch* Input::FindTouch(int fingerId) const
{
    for (const Touch& t : m_touches)
    {
        if (t.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

void Input::TakeKeys(bool taken)
{
    if (taken)
        m_keysTaken = true;
    m_giveKeysBack = !taken && m_keysTaken;
}

bool Input::AnyKeyDown() const
{
    return !m_keysTaken &&
           std::any_of(m_downThisFrame.begin() + 1, m_downThisFrame.end(), [](bool b) { return b; });
}

void Input::ApplyTouchEvent(const InputEvent& e)
{
    // Once an event of this finger waits for the next frame, its later ones wait behind it, so a
    // finger's events keep their order.
    if (std::any_of(m_queue.begin(), m_queue.end(),
                    [&](const InputEvent& q) {
                        return q.id == e.id && q.type != InputEvent::Type::KeyDown &&
                               q.type != InputEvent::Type::KeyUp;
                    }))
    {
        m_queue.push_back(e);
        return;
    }
    auto it =
        std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    switch (e.type)
    {
    case InputEvent::Type::TouchDown:
        if (it == m_touches.end())
            m_touches.push_back({e.id, e.position, Vec2(0.0f), TouchPhase::Began});
        else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
            m_queue.push_back(
                e); // the finger lifted this frame and touched again: its new touch begins next frame
        break;
    case InputEvent::Type::TouchMove:
        if (it != m_touches.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
        {
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
        }
        break;
    case InputEvent::Type::TouchUp:
    case InputEvent::Type::TouchCancel:
        if (it != m_touches.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
        {
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A finger that went down this frame is seen as down first and lifts next frame, so a
            // quick tap is never lost.
            if (it->phase == TouchPhase::Began)
                m_queue.push_back(e);
            else
                it->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    default:
        break;
    }
}

void Input::BeginFrame(float unscaledDeltaSeconds)
{
    // Fingers that lifted last frame are gone; the others start the frame still.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    m_touches.end());
    for (Touch& t : m_touches)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    m_downThisFrame.fill(false);
    m_upThisFrame.fill(false);
    m_padDown.fill(false);
    if (m_giveKeysBack)
        m_keysTaken = m_giveKeysBack = false;

    m_frameEvents.swap(m_queue);
    m_queue.clear();
    for (const InputEvent& e : m_frameEvents)
    {
        size_t k = Index(e.key);
        if (e.type == InputEvent::Type::KeyDown)
        {
            if (!m_held[k])
                m_downThisFrame[k] = true;
            m_held[k] = true;
        }
        else if (e.type == InputEvent::Type::KeyUp)
        {
            if (m_held[k])
                m_upThisFrame[k] = true;
            m_held[k] = false;
        }
        else if (e.type >= InputEvent::Type::GamepadConnected)
            ApplyGamepadEvent(e);
        else
            ApplyTouchEvent(e);
    }
    m_frameEvents.clear();

    // Keyboard axes move towards the pressed direction at 3 units a second and fall back at 3, and
    // snap through zero when the direction flips, as a stick on a desktop feels right.
    const float sensitivity = 3.0f;
    const float gravity = 3.0f;
    for (Axis& axis : m_axes)
    {
        // While a view over the game holds the keys, the axis falls back as if they were let go.
        float target = 0.0f;
        if (!m_keysTaken && (m_held[Index(axis.positive)] || m_held[Index(axis.positiveAlt)]))
            target += 1.0f;
        if (!m_keysTaken && (m_held[Index(axis.negative)] || m_held[Index(axis.negativeAlt)]))
            target -= 1.0f;
        if (target != 0.0f && axis.keyboardValue * target < 0.0f)
            axis.keyboardValue = 0.0f;
        float rate = target == 0.0f ? gravity : sensitivity;
        axis.keyboardValue = math::MoveTowards(axis.keyboardValue, target, rate * unscaledDeltaSeconds);
    }
}

void Input::GamepadAxisMoved(GamepadAxis a, float value)
{
    InputEvent e{InputEvent::Type::GamepadAxisMoved};
    e.axis = a;
    e.value = value;
    Queue(e);
}

void Input::ApplyGamepadEvent(const InputEvent& e)
{
    switch (e.type)
    {
    case InputEvent::Type::GamepadConnected:
        m_padConnected = true;
        break;
    case InputEvent::Type::GamepadDisconnected:
        // A pad pulled out lets go of everything, so no pedal or steer stays held by it.
        m_padConnected = false;
        m_padHeld.fill(false);
        m_padAxes.fill(0.0f);
        break;
    case InputEvent::Type::GamepadButtonDown:
        if (!m_padHeld[PadIndex(e.button)])
            m_padDown[PadIndex(e.button)] = true;
        m_padHeld[PadIndex(e.button)] = true;
        m_padConnected = true;
        break;
    case InputEvent::Type::GamepadButtonUp:
        m_padHeld[PadIndex(e.button)] = false;
        break;
    case InputEvent::Type::GamepadAxisMoved:
    {
        const size_t i = std::min(static_cast<size_t>(e.axis), kPadAxes - 1);
        const bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
        const float v = std::isfinite(e.value) ? e.value : 0.0f;
        m_padAxes[i] = trigger ? math::Clamp(v, 0.0f, 1.0f) : math::Clamp(v, -1.0f, 1.0f);
        m_padConnected = true;
        break;
    }
    default:
        break;
    }
}

float Input::GetGamepadAxis(GamepadAxis a) const
{
    const size_t i = std::min(static_cast<size_t>(a), kPadAxes - 1);
    const float v = m_keysTaken ? 0.0f : m_padAxes[i];
    const bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    const float dead = trigger ? kTriggerDeadZone : kStickDeadZone;
    if (std::fabs(v) <= dead)
        return 0.0f;
    // Rescaled past the dead zone, so the first movement out of it is gentle, not a jump.
    return (v - std::copysign(dead, v)) / (1.0f - dead);
}

Input::Axis* Input::FindAxis(std::string_view name)
{
    for (Axis& axis : m_axes)
    {
        if (axis.name == name)
            return &axis;
    }
    return nullptr;
}

const Input::Axis* Input::FindAxis(std::string_view name) const
{
    return const_cast<Input*>(this)->FindAxis(name);
}

float Input::GetAxis(std::string_view name) const
{
    const Axis* axis = FindAxis(name);
    if (!axis)
        return 0.0f;
    if (axis->virtualActive)
        return axis->virtualValue; // a finger on the wheel always wins
    const float stick = GetGamepadAxis(axis == &m_axes[0] ? GamepadAxis::LeftX : GamepadAxis::LeftY);
    return stick != 0.0f ? stick : axis->keyboardValue;
}

void Input::SetVirtualAxis(std::string_view name, float value)
{
    if (Axis* axis = FindAxis(name))
    {
        axis->virtualValue = std::isfinite(value) ? math::Clamp(value, -1.0f, 1.0f) : 0.0f;
        axis->virtualActive = true;
    }
}

void Input::ClearVirtualAxis(std::string_view name)
{
    if (Axis* axis = FindAxis(name))
    {
        axis->virtualActive = false;
        axis->virtualValue = 0.0f;
    }
}

} // namespace engine
