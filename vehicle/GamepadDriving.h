#pragma once
// Driving with a game controller, next to the touch controls and the keyboard: the right trigger is
// the accelerator and the left the brake, passed to UserInput exactly as the on-screen pedals are;
// the left stick steers through the same "Horizontal" axis the steering wheel feeds (read by the
// car's own input). Buttons: A the gear lever, B the brake release, X the engine, Start pause, Y the
// camera view.
//
// A finger on the screen always wins: a trigger never presses a pedal a finger already holds, and
// letting go of a trigger never releases a pedal a finger is holding. With the engine off a trigger
// shows the engine message, as the stop-controls panel does for a finger.
#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace engine::ui
{
class Selectable;
}

namespace kerbside
{

class ControlsManager;
class UserInput;

class GamepadDriving : public engine::Behaviour
{
public:
    UserInput* input = nullptr;
    ControlsManager* controls = nullptr;                    ///< the engine switch; null drives as if it ran
    std::vector<engine::ui::Selectable*> acceleratorPedals; ///< the on-screen accelerators (each side)
    std::vector<engine::ui::Selectable*> brakePedals;       ///< the on-screen brakes
    std::function<void()> onPause;
    std::function<void()> onCameraView;
    std::function<void()> onGearLever; ///< works the on-screen lever (its sound too); null shifts directly

    static constexpr float kPressAt = 0.35f;  ///< trigger travel that presses the pedal
    static constexpr float kReleaseAt = 0.2f; ///< and that lets it go again (no chatter between)

    void Update() override;
    void OnDisable() override;

private:
    bool Pedal(bool wanted, bool& mine, const std::vector<engine::ui::Selectable*>& pedals, bool accelerator);
    bool m_accelerating = false; ///< the accelerator is held by this pad
    bool m_braking = false;
    bool m_toldEngineOff = false;
};

} // namespace kerbside
