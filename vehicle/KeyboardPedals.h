#pragma once
// Pedals on a desktop keyboard: Up or W holds the accelerator, Down or S the brake, just as a finger
// on the on-screen pedals would (steering comes from the arrows and A/D through the "Horizontal"
// axis, and G shifts the gear, both read by the car's own input). While the engine is off the pedal
// keys show the engine message instead; E switches the engine (ControlsManager).
#include "engine/core/Behaviour.h"

namespace kerbside
{

class UserInput;

class KeyboardPedals : public engine::Behaviour
{
public:
    UserInput* input = nullptr; ///< the scene's driving controls

    void Update() override;
    void OnDisable() override;

private:
    bool m_accelerating = false;
    bool m_braking = false;
    bool m_toldEngineOff = false; ///< the engine-off message has been shown for the keys now held
};

} // namespace kerbside
