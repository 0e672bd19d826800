#pragma once
// How the driving controls are laid out, from the stored "Orientation": 1 the steering wheel with
// the zoom slider beside it, 2 the steering wheel alone (the zoom put away), 3 left and right
// steering buttons instead of the wheel.
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class CarUserControl;

class ControlsManager : public engine::Behaviour
{
public:
    CarUserControl* carUserControlscript = nullptr;
    std::vector<engine::GameObject*> steeringwheel; ///< the wheel of each side's panel
    std::vector<engine::GameObject*> buttons;       ///< the steering buttons of each side's panel
    std::vector<engine::GameObject*> sideControls;  ///< the zoom sliders, put away in layout 2

    void Start() override;
    /// Applies the stored layout; any value but 1, 2 or 3 changes nothing.
    void SetOrientation();
};

} // namespace kerbside
