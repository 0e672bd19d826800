#include "vehicle/KeyboardPedals.h"

#include "engine/core/Engine.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/UserInput.h"

namespace kerbside
{

void KeyboardPedals::Update()
{
    if (!input)
        return;
    const engine::Input& keys = GetInput();
    // With the engine off the pedal keys only say so, as the stop-controls panel does for a finger.
    const bool running = !ControlsManager::instance || ControlsManager::instance->EngineRunning();
    const bool pedalKey = keys.GetKey(engine::Key::Up) || keys.GetKey(engine::Key::W) ||
                          keys.GetKey(engine::Key::Down) || keys.GetKey(engine::Key::S);
    if (!running && pedalKey && !m_toldEngineOff)
        ControlsManager::instance->ShowPopUp(true);
    m_toldEngineOff = !running && pedalKey;
    const bool accelerate = running && (keys.GetKey(engine::Key::Up) || keys.GetKey(engine::Key::W));
    const bool brake = running && (keys.GetKey(engine::Key::Down) || keys.GetKey(engine::Key::S));
    // Only changes are passed on, so a finger on the on-screen pedal is not released by an idle key.
    if (accelerate != m_accelerating)
    {
        m_accelerating = accelerate;
        input->Forward(accelerate);
        input->StopCameraMove(accelerate);
    }
    if (brake != m_braking)
    {
        m_braking = brake;
        input->Handbreak(brake);
        input->StopCameraMove(brake);
    }
}

void KeyboardPedals::OnDisable()
{
    if (input && m_accelerating)
        input->Forward(false);
    if (input && m_braking)
        input->Handbreak(false);
    m_accelerating = false;
    m_braking = false;
}

} // namespace kerbside
