#pragma once
// On the on-screen steering wheel: while no finger holds it, the wheel shows the steering the car is
// given, whatever gives it (the keyboard, a gamepad, the autopilot, the steering buttons). A finger on
// the wheel turns it as before.
#include "engine/core/Behaviour.h"

namespace engine::ui
{
class SteeringWheel;
}

namespace kerbside
{

class CarUserControl;

class SteeringWheelDisplay : public engine::Behaviour
{
public:
    engine::ui::SteeringWheel* wheel = nullptr; ///< on this object when null
    CarUserControl* driver = nullptr;           ///< the player's when null

    /// After the wheel's own update, so the shown angle wins over its spring back to straight.
    void LateUpdate() override;
};

} // namespace kerbside
