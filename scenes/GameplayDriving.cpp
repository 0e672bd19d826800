#include "scenes/GameplayDriving.h"

#include "look/Style.h"
#include "scenes/GameplayWidgets.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/SteeringWheelDisplay.h"
#include "vehicle/UserInput.h"

namespace kerbside::gameplay
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace
{
ui::Button& Pedal(GameObject& parent, const char* name, look::Sprite sprite, Vec2 anchor, Vec2 position,
                  Vec2 size)
{
    GameObject& o = Node(parent, name, anchor, position, size);
    ui::Image& img = o.AddComponent<ui::Image>();
    img.sprite = sprite;
    img.preserveAspect = true;
    ui::Button& button = o.AddComponent<ui::Button>();
    button.passDragToScrollView = false;
    // Held down, a pedal darkens to a clear grey-blue, the way a pressed pedal reads at a glance.
    button.colors.pressed = Color{0.5f, 0.6f, 0.72f, 1.0f};
    return button;
}
} // namespace

DrivePanel BuildDrivePanel(GameObject& drivingScreen, const char* name, bool rightHand, UserInput& input,
                           CarUserControl& driver)
{
    DrivePanel p;
    GameObject& root = FullScreen(drivingScreen, name);
    p.root = &root;
    // Left-hand drive keeps the wheel on the left thumb; right-hand drive mirrors the panel.
    const float wheelSide = rightHand ? 1.0f : 0.0f;
    const float pedalSide = 1.0f - wheelSide;
    const float inward = rightHand ? -1.0f : 1.0f;

    GameObject& wheelObject =
        Node(root, "SteeringWheel", {wheelSide, 0.0f}, {inward * 300.0f, 290.0f}, {460.0f, 460.0f});
    ui::Image& ring = wheelObject.AddComponent<ui::Image>();
    ring.color = Color{1, 1, 1, 0.0f};
    p.wheel = &wheelObject.AddComponent<ui::SteeringWheel>();
    GameObject& wheelGraphic = Node(wheelObject, "Graphic", {0.5f, 0.5f}, {0, 0}, {440.0f, 440.0f});
    ui::Image& wheelImage = wheelGraphic.AddComponent<ui::Image>();
    wheelImage.sprite = look::Sprite::SteeringWheel;
    wheelImage.preserveAspect = true;
    wheelImage.raycastTarget = false;
    p.wheel->wheelGraphic = &RectOf(wheelGraphic);
    p.wheel->maxAngle = 270.0f;
    wheelObject.AddComponent<SteeringWheelDisplay>().driver = &driver;

    // The third layout steers with two buttons where the wheel would be.
    GameObject& steer =
        Node(root, "SteerButtons", {wheelSide, 0.0f}, {inward * 120.0f, 150.0f}, {460.0f, 220.0f});
    for (float direction : {-1.0f, 1.0f})
    {
        GameObject& b = Node(steer, direction < 0.0f ? "SteerLeft" : "SteerRight", {0.5f, 0.5f},
                             {direction * 120.0f, 0.0f}, {200.0f, 200.0f});
        ui::Image& disc = b.AddComponent<ui::Image>();
        disc.sprite = look::Sprite::Circle;
        disc.color = Color{0.1f, 0.45f, 0.85f, 0.85f};
        Icon(b, "Arrow", direction < 0.0f ? look::Sprite::ArrowLeft : look::Sprite::ArrowRight, {0.5f, 0.5f},
             {0, 0}, {120.0f, 120.0f})
            .raycastTarget = false;
        ui::SteerButton& button = b.AddComponent<ui::SteerButton>();
        button.direction = direction;
        // Dark at rest and lit while held, so the player sees which way the car is steered.
        button.colors.normal = Color{0.3f, 0.3f, 0.3f, 1.0f};
        button.colors.pressed = Color::White();
        button.onSteer.AddListener([&driver](float v) { driver.Steer(static_cast<int>(v)); });
    }
    steer.SetActive(false);
    p.steerButtons = &steer;

    const float pedalX = -inward * 1.0f;
    ui::Button& accelerator = Pedal(root, "Accelerator", look::Sprite::PedalAccelerator, {pedalSide, 0.0f},
                                    {pedalX * 170.0f, 200.0f}, {190.0f, 300.0f});
    ui::Button& brake = Pedal(root, "Brake", look::Sprite::PedalBrake, {pedalSide, 0.0f},
                              {pedalX * 400.0f, 170.0f}, {200.0f, 240.0f});
    accelerator.onPress.AddListener(
        [&input]
        {
            input.Forward(true);
            input.StopCameraMove(true);
        });
    accelerator.onRelease.AddListener(
        [&input]
        {
            input.Forward(false);
            input.StopCameraMove(false);
        });
    brake.onPress.AddListener(
        [&input]
        {
            input.Handbreak(true);
            input.StopCameraMove(true);
        });
    // Letting go of the brake frees the wheels: the brake only holds the car while it is pressed.
    brake.onRelease.AddListener(
        [&input]
        {
            input.Handbreak(false);
            input.ResetTyreTorques();
            input.StopCameraMove(false);
        });
    p.accelerator = &accelerator.gameObject();
    p.brake = &brake.gameObject();

    // The gear lever: one button whose plate shows D or R.
    GameObject& lever =
        Node(root, "GearLever", {pedalSide, 0.0f}, {pedalX * 610.0f, 190.0f}, {150.0f, 260.0f});
    lever.AddComponent<ui::Image>().color = Color{1, 1, 1, 0.0f};
    ui::Button& leverButton = lever.AddComponent<ui::Button>();
    leverButton.onClick.AddListener([&input] { input.ShiftGear(); });
    p.gearLever = &leverButton;
    GameObject& drive = Node(lever, "Drive", {0.5f, 0.5f}, {0, 0}, {150.0f, 260.0f});
    ui::Image& driveImage = drive.AddComponent<ui::Image>();
    driveImage.sprite = look::Sprite::GearLeverDrive;
    driveImage.preserveAspect = true;
    driveImage.raycastTarget = false;
    GameObject& reverse = Node(lever, "Reverse", {0.5f, 0.5f}, {0, 0}, {150.0f, 260.0f});
    ui::Image& reverseImage = reverse.AddComponent<ui::Image>();
    reverseImage.sprite = look::Sprite::GearLeverReverse;
    reverseImage.preserveAspect = true;
    reverseImage.raycastTarget = false;
    reverse.SetActive(false);
    p.driveGear = &drive;
    p.reverseGear = &reverse;

    // Brake release: frees the wheels after the brake pedal held them.
    look::StyledButton release = Button(root, "BrakeRelease", "", look::ButtonKind::Icon, {pedalSide, 0.0f},
                                        {pedalX * 400.0f, 380.0f}, {110.0f, 110.0f}, look::Sprite::Restart);
    release.button.onClick.AddListener([&input] { input.ResetTyreTorques(); });
    p.release = &release.button;

    // Zoom: the driving camera's field of view.
    GameObject& zoomRow = Node(root, "Zoom", {pedalSide, 0.5f}, {pedalX * 90.0f, 40.0f}, {80.0f, 420.0f});
    look::StyledSlider zoom = look::MakeSlider(zoomRow, "ZoomSlider", {420.0f, 56.0f}, 35.0f, 75.0f, 50.0f);
    RectOf(zoom.slider.gameObject()).transform().SetLocalEulerAngles(Vec3(0, 0, 90.0f));
    // The slider sets the driving camera's field of view: up is wider (out), down is closer (in).
    Label(zoomRow, "ZoomCaption", "ZOOM", look::TextRole::Caption, {0.5f, 0.0f}, {0.0f, -44.0f},
          {140.0f, 44.0f})
        .bold = true;
    Label(zoomRow, "ZoomOut", "-", look::TextRole::Body, {0.5f, 1.0f}, {-62.0f, 0.0f}, {40.0f, 50.0f}).bold =
        true;
    Label(zoomRow, "ZoomIn", "+", look::TextRole::Body, {0.5f, 0.0f}, {-62.0f, 0.0f}, {40.0f, 50.0f}).bold =
        true;
    p.zoom = &zoom.slider;
    p.zoomRow = &zoomRow;
    return p;
}

} // namespace kerbside::gameplay
