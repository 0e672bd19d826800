#pragma once
// Game controllers through SDL, hot-plugged: the window's event loop hands every SDL event here,
// and controller events become the engine's gamepad events (the first controller plugged in is the
// one the game reads; another takes over when it is pulled out). No SDL type is needed to call it.
union SDL_Event;

namespace engine
{

class Input;

class SdlGamepads
{
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Returns true when the event was a controller's (and has been passed on).
    bool Handle(const SDL_Event& event, Input& input);
    bool HasController() const { return m_controller != nullptr; }

private:
    void Open(int deviceIndex, Input& input);
    void Close(Input& input);

    void* m_controller = nullptr; ///< SDL_GameController
    int m_instance = -1;          ///< its joystick instance id
};

} // namespace engine
