#pragma once
// The driving panel of one side of drive: steering on the outer side, pedals on the other, the gear
// lever by the pedals, the zoom slider and the brake-release button. Both sides are built; the level
// shows the one the player drives on. A new driving control joins DrivePanel and is made in
// BuildDrivePanel, so both sides get it.
namespace engine
{
class GameObject;
namespace ui
{
class Button;
class Slider;
class SteeringWheel;
} // namespace ui
} // namespace engine

namespace kerbside
{
class CarUserControl;
class UserInput;
} // namespace kerbside

namespace kerbside::gameplay
{

struct DrivePanel
{
    engine::GameObject* root = nullptr;
    engine::ui::SteeringWheel* wheel = nullptr;
    engine::GameObject* accelerator = nullptr;
    engine::GameObject* brake = nullptr;
    engine::GameObject* driveGear = nullptr;
    engine::GameObject* reverseGear = nullptr;
    engine::ui::Slider* zoom = nullptr;
    engine::ui::Button* release = nullptr;
    engine::GameObject* steerButtons = nullptr;
    engine::GameObject* zoomRow = nullptr;
    engine::ui::Button* gearLever = nullptr;
};

/// Builds the panel under the driving screen and binds its controls to the driver's input.
DrivePanel BuildDrivePanel(engine::GameObject& drivingScreen, const char* name, bool rightHand,
                           UserInput& input, CarUserControl& driver);

} // namespace kerbside::gameplay
