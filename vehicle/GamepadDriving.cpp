/*
 * Turns trigger travel into pedal press and release calls, and button presses into single actions.
 * Update works out what each trigger wants, Pedal passes on only changes, and the held flags carry
 * over between frames until OnDisable clears them.
 */
#include "vehicle/GamepadDriving.h"

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/UserInput.h"

#include <algorithm>

namespace kerbside
{

namespace
{
bool FingerOn(const std::vector<engine::ui::Selectable*>& pedals)
{
    return std::any_of(pedals.begin(), pedals.end(),
                       [](const engine::ui::Selectable* p) { return p && p->IsPressed(); });
}
} // namespace

bool GamepadDriving::Pedal(bool wanted, bool& mine, const std::vector<engine::ui::Selectable*>& pedals,
                           bool accelerator)
{
    if (wanted == mine)
        return false;
    // Stored before the finger test, so a change that a finger masks counts as handled and is not
    // retried on later frames.
    mine = wanted;
    // A finger holding the pedal has already pressed it, and keeps it when the trigger lets go.
    if (FingerOn(pedals))
        return false;
    if (accelerator)
        input->Forward(wanted);
    else
        input->Handbreak(wanted);
    input->StopCameraMove(wanted);
    return true;
}

void GamepadDriving::Update()
{
    const engine::Input& pad = GetInput();
    // With the pad gone, the update still runs while a pedal is held, so that its release can be
    // passed on.
    if (!input || (!pad.IsGamepadConnected() && !m_accelerating && !m_braking))
        return;
    const bool running = !controls || controls->EngineRunning();
    const float gas = pad.GetGamepadAxis(engine::GamepadAxis::RightTrigger);
    const float brake = pad.GetGamepadAxis(engine::GamepadAxis::LeftTrigger);
    // At 0.3 a held pedal stays down, since that is above 0.2, but a free one is not pressed,
    // since 0.35 is not passed. A stopped engine makes both wishes false, which releases held
    // pedals.
    const bool wantGas = running && (m_accelerating ? gas > kReleaseAt : gas > kPressAt);
    const bool wantBrake = running && (m_braking ? brake > kReleaseAt : brake > kPressAt);
    const bool pressing = gas > kPressAt || brake > kPressAt;
    if (!running && pressing && !m_toldEngineOff && controls)
        controls->ShowPopUp(true);
    m_toldEngineOff = !running && pressing;
    Pedal(wantGas, m_accelerating, acceleratorPedals, true);
    Pedal(wantBrake, m_braking, brakePedals, false);

    using engine::GamepadButton;
    if (pad.GetGamepadButtonDown(GamepadButton::A))
        onGearLever ? onGearLever() : input->ShiftGear();
    if (pad.GetGamepadButtonDown(GamepadButton::B))
        input->ResetTyreTorques();
    if (pad.GetGamepadButtonDown(GamepadButton::X) && controls)
        controls->SwitchEngine();
    if (pad.GetGamepadButtonDown(GamepadButton::Start) && onPause)
        onPause();
    if (pad.GetGamepadButtonDown(GamepadButton::Y) && onCameraView)
        onCameraView();
}

void GamepadDriving::OnDisable()
{
    // Update does not run while this is disabled, so a pedal the pad still holds is let go here.
    if (input && m_accelerating && !FingerOn(acceleratorPedals))
        input->Forward(false);
    if (input && m_braking && !FingerOn(brakePedals))
        input->Handbreak(false);
    m_accelerating = m_braking = false;
}

} // namespace kerbside
