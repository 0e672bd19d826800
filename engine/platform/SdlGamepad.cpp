#include "engine/platform/SdlGamepad.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine
{

namespace
{
constexpr const char* kTag = "gamepad";

bool MapButton(Uint8 b, GamepadButton& out)
{
    switch (b)
    {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DPadRight;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStick;
        return true;
    default:
        return false;
    }
}

bool MapAxis(Uint8 a, GamepadAxis& out)
{
    switch (a)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = GamepadAxis::LeftX;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = GamepadAxis::LeftY;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = GamepadAxis::RightX;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = GamepadAxis::RightY;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        out = GamepadAxis::LeftTrigger;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        out = GamepadAxis::RightTrigger;
        return true;
    default:
        return false;
    }
}
} // namespace

SdlGamepads::~SdlGamepads()
{
    if (m_controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
}

void SdlGamepads::Open(int deviceIndex, Input& input)
{
    if (m_controller || !SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
    {
        Log::Warning(kTag, std::string("could not open a game controller: ") + SDL_GetError());
        return;
    }
    m_controller = pad;
    m_instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    Log::Info(kTag, std::string("game controller plugged in: ") + (name ? name : "unnamed"));
    input.GamepadConnected();
}

void SdlGamepads::Close(Input& input)
{
    SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
    m_controller = nullptr;
    m_instance = -1;
    input.GamepadDisconnected();
    Log::Info(kTag, "game controller unplugged");
    // Another pad still plugged in takes over.
    for (int i = 0; i < SDL_NumJoysticks() && !m_controller; ++i)
        Open(i, input);
}

bool SdlGamepads::Handle(const SDL_Event& e, Input& input)
{
    switch (e.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (m_controller && e.cdevice.which == m_instance)
            Close(input);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        GamepadButton b;
        if (e.cbutton.which != m_instance || !MapButton(e.cbutton.button, b))
            return true;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.GamepadButtonDown(b);
        else
            input.GamepadButtonUp(b);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        GamepadAxis a;
        if (e.caxis.which != m_instance || !MapAxis(e.caxis.axis, a))
            return true;
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // SDL's sticks point y down; the engine's point up, like its screen.
        if (a == GamepadAxis::LeftY || a == GamepadAxis::RightY)
            v = -v;
        input.GamepadAxisMoved(a, v);
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
