#include "scenes/DisplayCar.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/ui/UI.h"
#include "look/Style.h"
#include "vehicle/CarComponents.h"

#include <memory>
#include <string>

namespace kerbside
{

namespace ui = engine::ui;
namespace style = look::style;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace
{
constexpr float kShowBeamIntensity = 2.5f;
constexpr float kShowBeamRange = 7.0f; ///< m

constexpr float kDoorSwingSeconds = 0.8f;
// The gauges follow the sweep closely enough to read with the numbers, and still glide.
constexpr float kNeedleSmoothing = 3.0f; ///< per second

// ---- the door ------------------------------------------------------------------------------------

/// Shut (at load, still), Open and Closed: the open state swings the door out, the closed one back
/// in; "EtatAnim" 1 opens it and 2 shuts it, from any state, so a press mid-swing turns it round.
std::shared_ptr<engine::AnimatorController> DoorController()
{
    const engine::Quat shut(1.0f, 0.0f, 0.0f, 0.0f);
    const engine::Quat wide = engine::Quat(glm::radians(engine::Vec3(0.0f, kDoorOpenYaw, 0.0f)));
    const engine::Quat most = glm::slerp(shut, wide, 0.85f);
    // Quick off the latch, slowing at the stop; the shutting swing closes with a firmer end.
    auto open = std::make_shared<engine::AnimationClip>();
    open->name = "DoorOpen";
    open->length = kDoorSwingSeconds;
    open->Curve().rotation = {{0.0f, shut}, {kDoorSwingSeconds * 0.45f, most}, {kDoorSwingSeconds, wide}};
    auto close = std::make_shared<engine::AnimationClip>();
    close->name = "DoorClose";
    close->length = kDoorSwingSeconds * 0.75f;
    close->Curve().rotation = {
        {0.0f, wide}, {close->length * 0.6f, glm::slerp(shut, wide, 0.3f)}, {close->length, shut}};
    auto still = std::make_shared<engine::AnimationClip>();
    still->name = "DoorShut";
    still->Curve().rotation = {{0.0f, shut}};

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(std::string(OpenElement::kParameter), engine::AnimatorParameterType::Int, 0);
    controller->AddState("Shut", still);
    const int opened = controller->AddState("Open", open);
    const int closed = controller->AddState("Closed", close);
    controller->AddTransition(
        engine::kAnyState, opened,
        {{std::string(OpenElement::kParameter), engine::ConditionMode::Equals, OpenElement::kOpen}}, 0.15f);
    controller->AddTransition(
        engine::kAnyState, closed,
        {{std::string(OpenElement::kParameter), engine::ConditionMode::Equals, OpenElement::kClosed}}, 0.15f);
    return controller;
}

// ---- the dashboard card --------------------------------------------------------------------------

template <typename T> T& At(T& widget, Vec2 position)
{
    ui::RectTransform& r = *widget.gameObject().template GetComponent<ui::RectTransform>();
    r.AnchorAt({0.5f, 0.5f}, position, r.sizeDelta);
    return widget;
}

ui::Image& Disc(GameObject& parent, const char* name, look::Sprite sprite, float diameter, Color color)
{
    ui::Image& image = look::MakeIcon(parent, name, sprite, {diameter, diameter}, color);
    image.raycastTarget = false;
    return image;
}

/// A spoke at the dial's hub turned to an angle (from straight down, as the needles): its children
/// sit along it.
GameObject& Spoke(GameObject& dial, float angle)
{
    GameObject& spoke = ui::CreateUIObject(dial.GetScene(), "Spoke", dial);
    spoke.GetComponent<ui::RectTransform>()->AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    spoke.transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, angle));
    return spoke;
}

/// One round gauge: a dark face in a teal rim, the scale arc with its ticks (the last part red on
/// the rev counter), the unit under the hub, the needle and its read-out in the face's lower gap.
struct Dial
{
    engine::Transform* needle = nullptr;
    ui::Text* readout = nullptr;
};

/// redFrom is where along the scale (0..1) the red band starts; 1 or more for none.
Dial MakeDial(GameObject& card, const char* name, Vec2 at, float diameter, const char* unit, float redFrom)
{
    // A thin teal rim: the face is a touch smaller than the disc behind it.
    ui::Image& rim = At(Disc(card, name, look::Sprite::Circle, diameter, style::kTeal), at);
    GameObject& dial = rim.gameObject();
    At(Disc(dial, "Face", look::Sprite::Circle, diameter * 0.95f, Color{0.02f, 0.04f, 0.1f, 1}),
       {0.0f, 0.0f});
    // The scale: three quarters of a ring with its gap at the bottom, started at the lower left and
    // filled clockwise over the top.
    ui::Image& arc = At(
        Disc(dial, "Scale", look::Sprite::Ring, diameter * 0.86f, Color{0.2f, 0.5f, 0.75f, 0.45f}), {0, 0});
    arc.type = ui::ImageType::Filled;
    arc.fillMethod = ui::FillMethod::Radial360;
    arc.fillOrigin = ui::kRadialOriginBottom;
    arc.fillClockwise = true;
    arc.SetFillAmount(0.75f);
    arc.transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, -45.0f));
    if (redFrom < 1.0f)
    {
        // The red band runs back from the scale's end at the lower right.
        ui::Image& red =
            At(Disc(dial, "RedBand", look::Sprite::Ring, diameter * 0.86f, style::kDanger), {0, 0});
        red.type = ui::ImageType::Filled;
        red.fillMethod = ui::FillMethod::Radial360;
        red.fillOrigin = ui::kRadialOriginBottom;
        red.fillClockwise = false;
        red.SetFillAmount(0.75f * (1.0f - redFrom));
        red.transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 45.0f));
    }
    constexpr int kTicks = 9;
    for (int t = 0; t < kTicks; ++t)
    {
        const float f = static_cast<float>(t) / static_cast<float>(kTicks - 1);
        GameObject& spoke = Spoke(dial, engine::math::Lerp(kNeedleRest, kSpeedNeedleTop, f));
        const bool major = t % 2 == 0;
        ui::Image& tick = look::MakePanel(spoke, "Tick", {major ? 5.0f : 3.0f, major ? 16.0f : 10.0f},
                                          f >= redFrom ? style::kDanger : style::kText);
        tick.cornerRadius = 1.5f;
        tick.shadow.enabled = false;
        tick.raycastTarget = false;
        At(tick, {0.0f, -diameter * (major ? 0.33f : 0.35f)});
    }
    ui::Text& unitLabel =
        At(look::MakeLabel(dial, "Unit", unit, look::TextRole::Caption, {diameter * 0.6f, 24.0f}),
           {0.0f, diameter * 0.2f});
    unitLabel.fontSize = 19.0f;
    unitLabel.color = style::kTextMuted;

    ui::Text& readout =
        At(look::MakeLabel(dial, "Readout", "0", look::TextRole::Body, {diameter * 0.6f, 36.0f}),
           {0.0f, -diameter * 0.33f});
    readout.fontSize = 25.0f;
    readout.bold = true;
    readout.color = style::kPrimary;

    // The needle, drawn pointing down from the hub with a short tail past it; it turns about the hub.
    ui::Image& needle = look::MakePanel(dial, "Needle", {6.0f, diameter * 0.44f}, style::kPrimaryDeep);
    needle.cornerRadius = 3.0f;
    needle.shadow.enabled = false;
    needle.raycastTarget = false;
    ui::RectTransform& pivot = needle.rectTransform();
    pivot.AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, pivot.sizeDelta);
    pivot.pivot = {0.5f, 0.84f};
    needle.transform().SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, kNeedleRest));
    At(Disc(dial, "Hub", look::Sprite::Circle, diameter * 0.14f, style::kPanelLight), {0, 0});
    At(Disc(dial, "HubCap", look::Sprite::Circle, diameter * 0.06f, style::kPrimaryDeep), {0, 0});
    return {&needle.transform(), &readout};
}
} // namespace

ShowCar DressShowCar(GameObject& car, const CarModel& model, const CarTuning& tuning, CarStyle style)
{
    ShowCar show;
    show.show = &car.AddComponent<CarComponents>();
    show.show->frontLightEffects = model.headlights;
    show.show->brakeEffects = model.brakeLights;
    show.show->_NeedleSmoothing = kNeedleSmoothing;
    // The blink shows and hides the beams' object; the key switches the beams themselves, so a
    // showroom can keep its floor dark while the tail lamps go on blinking.
    show.headlightKey = &car.AddComponent<on_off_light>();
    show.headlightKey->keyboard = engine::Key::H;
    if (model.headlights)
    {
        for (engine::Transform* beam : model.headlights->transform().Children())
        {
            if (auto* light = beam->gameObject().GetComponent<engine::Light>())
            {
                // Road beams would burn white pools into a lit showroom floor: a soft show light.
                light->intensity = kShowBeamIntensity;
                light->range = kShowBeamRange;
                show.headlightKey->lights.push_back(light);
            }
        }
    }
    if (model.root)
    {
        GameObject& hinge = BuildCarDoor(car.GetScene(), model, tuning, style);
        engine::Animator& swing = hinge.AddComponent<engine::Animator>();
        swing.controller = DoorController();
        show.door = &hinge.AddComponent<OpenElement>();
        show.door->Opening = &swing;
        show.door->keyboard = engine::Key::O;
    }
    return show;
}

ShowDash BuildShowDash(GameObject& parent)
{
    ShowDash dash;
    ui::Image& card =
        look::MakePanel(parent, "ShowDash", {420.0f, 240.0f}, Color{0.02f, 0.06f, 0.16f, 0.86f});
    card.raycastTarget = false;
    dash.card = &card.gameObject();
    constexpr float kDiameter = 150.0f;
    const Dial speed = MakeDial(card.gameObject(), "Speedometer", {-102.0f, 31.0f}, kDiameter, "km/h", 2.0f);
    // The rev counter's scale is the speedometer's; its needle tops out where the red band begins.
    const float redFrom = (kNeedleRest - kRpmNeedleTop) / (kNeedleRest - kSpeedNeedleTop);
    const Dial revs = MakeDial(card.gameObject(), "RevCounter", {102.0f, 31.0f}, kDiameter, "rpm", redFrom);
    dash.speedNeedle = speed.needle;
    dash.speed = speed.readout;
    dash.rpmNeedle = revs.needle;
    dash.rpm = revs.readout;

    ui::Text& caption =
        At(look::MakeLabel(card.gameObject(), "RpmCaption", "REVS", look::TextRole::Caption, {90.0f, 36.0f}),
           {-158.0f, -82.0f});
    caption.fontSize = 22.0f;
    caption.bold = true;
    caption.color = style::kTextMuted;
    // The rev bar only shows: no handle, and a finger on it goes through to what is behind.
    look::StyledSlider bar =
        look::MakeSlider(card.gameObject(), "RpmBar", {300.0f, 34.0f}, 0.0f, 2000.0f, 0.0f);
    At(bar.slider, {45.0f, -82.0f});
    bar.handle.gameObject().SetActive(false);
    bar.fill.color = style::kPrimaryDeep;
    if (auto* hit = bar.slider.gameObject().GetComponent<ui::Image>())
        hit->raycastTarget = false;
    dash.rpmBar = &bar.slider;
    return dash;
}

void PutOnShow(const std::vector<ShowCar>& cars, std::size_t shown, const ShowDash* dash)
{
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        const ShowCar& car = cars[i];
        const bool onShow = i == shown;
        if (car.show)
        {
            CarComponents& gauges = *car.show;
            const bool drives = onShow && dash;
            gauges.SpeedNeedle = drives ? dash->speedNeedle : nullptr;
            gauges.RpmNeedle = drives ? dash->rpmNeedle : nullptr;
            gauges.txtSpeed = drives ? dash->speed : nullptr;
            gauges.txtRPM = drives ? dash->rpm : nullptr;
            gauges.sliderRPM = drives ? dash->rpmBar : nullptr;
            gauges.SpeedNeedleRotateRange = {kNeedleRest, kSpeedNeedleTop};
            gauges.RpmNeedleRotateRange = {kNeedleRest, kRpmNeedleTop};
        }
        if (car.door)
        {
            car.door->SetEnabled(onShow);
            if (!onShow && car.door->Opening &&
                car.door->Opening->GetInteger(OpenElement::kParameter) == OpenElement::kOpen)
                car.door->Opening->SetInteger(OpenElement::kParameter, OpenElement::kClosed);
        }
    }
}

} // namespace kerbside
