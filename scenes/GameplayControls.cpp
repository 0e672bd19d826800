#include "scenes/GameplayControls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "level/GameSounds.h"
#include "level/LevelManager.h"
#include "level/SoundManager.h"
#include "level/TutorialManager.h"
#include "look/Style.h"
#include "scenes/GameplayWidgets.h"
#include "scenes/GameplayWiring.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/DashboardReadout.h"
#include "vehicle/GamepadDriving.h"
#include "vehicle/UserInput.h"

namespace kerbside::gameplay
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;

namespace
{
constexpr Vec2 kEngineButtonSize{150.0f, 150.0f};
constexpr float kEngineButtonInset = 640.0f; ///< from the wheel's edge of the screen, just inside the wheel
constexpr float kEngineButtonHeight = 120.0f;

GameObject& Face(GameObject& button, const char* name, const char* word, Color color)
{
    GameObject& face = Node(button, name, {0.5f, 0.5f}, {0, 0}, kEngineButtonSize);
    ui::Image& disc = face.AddComponent<ui::Image>();
    disc.sprite = look::Sprite::Circle;
    disc.color = color;
    disc.raycastTarget = false;
    ui::Image& rim = Icon(face, "Rim", look::Sprite::Ring, {0.5f, 0.5f}, {0, 0}, kEngineButtonSize * 0.92f,
                          Color{1, 1, 1, 0.55f});
    rim.raycastTarget = false;
    ui::Text& big =
        Label(face, "Word", word, look::TextRole::Body, {0.5f, 0.5f}, {0, 10.0f}, {136.0f, 50.0f});
    big.bold = true;
    big.fontSize = 34.0f;
    big.raycastTarget = false;
    ui::Text& small =
        Label(face, "Engine", "ENGINE", look::TextRole::Caption, {0.5f, 0.5f}, {0, -32.0f}, {140.0f, 36.0f});
    small.raycastTarget = false;
    return face;
}

ControlsUi::Side BuildSide(GameObject& screen, const DrivePanel& panel, bool rightHand, const char* suffix)
{
    ControlsUi::Side side;
    const float wheelSide = rightHand ? 1.0f : 0.0f;
    const float pedalSide = 1.0f - wheelSide;
    const float inward = rightHand ? -1.0f : 1.0f;

    // The engine button, just inside the wheel where a thumb finds it.
    std::string name = std::string("EngineButton") + suffix;
    GameObject& root = Node(screen, name.c_str(), {wheelSide, 0.0f},
                            {inward * kEngineButtonInset, kEngineButtonHeight}, kEngineButtonSize);
    ui::Image& hit = root.AddComponent<ui::Image>();
    hit.sprite = look::Sprite::Circle;
    hit.color = Color{0, 0, 0, 0.25f};
    side.engineButton = &root.AddComponent<ui::Button>();
    side.root = &root;
    side.onImage = &Face(root, "On", "START", style::kSuccess);
    side.offImage = &Face(root, "Off", "STOP", style::kDanger);
    side.offImage->SetActive(false);

    // The side panels the layouts slide: the zoom slider's strip at the pedal edge, and a speed and
    // gear read-out above the wheel at the wheel edge. Both start where layout 1 puts them.
    name = std::string("SidePanelPedals") + suffix;
    GameObject& pedals = Node(*panel.root, name.c_str(), {pedalSide, 0.5f}, {0, 40.0f}, {130.0f, 460.0f});
    RectOf(pedals).pivot = {0.5f, 0.5f};
    RectOf(pedals).anchoredPosition.x =
        ControlsManager::AnchoredTarget(ControlsManager::kLayouts[0].leftX, pedalSide);
    if (panel.zoomRow)
    {
        panel.zoomRow->transform().SetParent(&pedals.transform(), false);
        RectOf(*panel.zoomRow).AnchorAt({0.5f, 0.5f}, {0, 0}, RectOf(*panel.zoomRow).sizeDelta);
    }
    side.pedalSidePanel = &RectOf(pedals);

    // The layouts tween a panel to (x, 0) from its anchor, so the anchor's height is what puts the
    // read-out over the wheel's top rather than across it.
    name = std::string("SidePanelWheel") + suffix;
    GameObject& wheel = Node(*panel.root, name.c_str(), {wheelSide, 0.78f}, {0, 0}, {300.0f, 84.0f});
    RectOf(wheel).pivot = {0.5f, 0.5f};
    RectOf(wheel).anchoredPosition.x =
        ControlsManager::AnchoredTarget(ControlsManager::kLayouts[0].rightX, wheelSide);
    ui::Image& plate = wheel.AddComponent<ui::Image>();
    plate.color = Color{0.03f, 0.1f, 0.24f, 0.72f};
    plate.cornerRadius = 42.0f;
    plate.raycastTarget = false;
    ui::Text& readout =
        Label(wheel, "Readout", "0 MPH   D", look::TextRole::Body, {0.5f, 0.5f}, {0, 0}, {280.0f, 70.0f});
    readout.bold = true;
    readout.raycastTarget = false;
    wheel.AddComponent<DashboardReadout>().label = &readout;
    side.wheelSidePanel = &RectOf(wheel);
    return side;
}
} // namespace

ControlsUi BuildControlsUi(Gameplay& g)
{
    ControlsUi c;
    GameObject& screen = *g.hud.gameplayPanel;

    // The veil over the driving controls while the engine is off: a touch on it says why nothing
    // moves. It reaches just above the top of the steering wheel in every layout and leaves the top
    // of the screen (pause, camera, level, speed) free. Its line sits in a chip under the top bar,
    // clear of the wheel, the car and the cards the level opens in the middle (the revival's count).
    GameObject& veil = Node(screen, "StopControlsPanel", {0.5f, 0.0f}, {0, 0}, {0, 760.0f});
    ui::RectTransform& veilRect = RectOf(veil);
    veilRect.anchorMin = {0.0f, 0.0f};
    veilRect.anchorMax = {1.0f, 0.0f};
    veilRect.pivot = {0.5f, 0.0f};
    ui::Image& shade = veil.AddComponent<ui::Image>();
    shade.color = Color{0.02f, 0.05f, 0.12f, 0.45f};
    veil.AddComponent<ui::Button>();
    GameObject& chip = Node(veil, "HintChip", {0.5f, 1.0f}, {0.0f, 168.0f}, {780.0f, 70.0f});
    ui::Image& chipBack = chip.AddComponent<ui::Image>();
    chipBack.color = Color{0.03f, 0.1f, 0.24f, 0.8f};
    chipBack.cornerRadius = 35.0f;
    chipBack.raycastTarget = false;
    ui::Text& hint = Label(chip, "Hint", "Engine off - tap START to drive", look::TextRole::Body,
                           {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 60.0f});
    hint.bold = true;
    hint.raycastTarget = false;
    c.stopControls = &veil;

    c.left = BuildSide(screen, g.left, false, "Left");
    c.right = BuildSide(screen, g.right, true, "Right");
    for (ControlsUi::Side* side : {&c.left, &c.right})
    {
        // A ring breathes round the START face so the eye finds it.
        ui::Image& ring = Icon(*side->onImage, "Pulse", look::Sprite::Ring, {0.5f, 0.5f}, {0, 0},
                               kEngineButtonSize * 1.15f, style::kPrimary);
        ring.raycastTarget = false;
        ring.gameObject().AddComponent<TutorialPulse>().grow = 0.22f;
    }

    // The random-car offer (one of the level's pop-ups) says on its card when there is no video to
    // watch, under its buttons.
    if (g.popUps.randomCarCard)
    {
        c.randomCarMessage = &Label(g.popUps.randomCarCard->gameObject(), "Message", "",
                                    look::TextRole::Caption, {0.5f, 0.0f}, {0.0f, 12.0f}, {1000.0f, 36.0f});
        c.randomCarMessage->color = style::kTextMuted;
    }
    return c;
}

void WireControlsUi(ControlsManager& controls, const Gameplay& g)
{
    const ControlsUi& c = g.controlsUi;
    controls.neutralcarsound =
        g.sound && g.sound->neutralcarsoundspeaker ? &g.sound->neutralcarsoundspeaker->gameObject() : nullptr;
    controls.RandomCarPopUp = g.popUps.randomCar;
    controls.userInput = g.input;
    controls.leftpanel = {c.left.pedalSidePanel, c.right.pedalSidePanel};
    controls.rightpanel = {c.left.wheelSidePanel, c.right.wheelSidePanel};
    controls.GameplayPopUpPanel = g.popUps.gameplay;
    controls.popuptext = g.popUps.popuptext;
    controls.StopControlsPanel = c.stopControls;
    controls.onImage = c.left.onImage;
    controls.offImage = c.left.offImage;
    controls.OnImageRight = c.right.onImage;
    controls.OffImageRight = c.right.offImage;
    controls.messageText = c.randomCarMessage;
    controls.EngineButtonLeft = c.left.root;
    controls.EngineButtonRight = c.right.root;
    controls.DrivePanelLeft = g.left.root;
    controls.DrivePanelRight = g.right.root;
    // The pause panel's three layout choices: a tap lays the controls out behind the panel at once
    // and enlarges the choice; the level keeps it as the player's layout from then on.
    const std::array<GameObject**, 3> choices{&controls.tempOrientation1, &controls.tempOrientation2,
                                              &controls.tempOrientation3};
    for (size_t i = 0; i < choices.size(); ++i)
    {
        ui::Button* choice = g.panels.pauseLayouts[i];
        if (!choice)
            continue;
        *choices[i] = &choice->gameObject();
        const int layout = static_cast<int>(i) + 1;
        LevelManager* lm = g.levelManager;
        choice->onClick.AddListener(
            [&controls, lm, layout]
            {
                controls.SetTempOrientation(layout);
                if (lm)
                    lm->SetOrientation(layout);
            });
    }

    for (const ControlsUi::Side* side : {&c.left, &c.right})
        side->engineButton->onClick.AddListener([&controls] { controls.SwitchEngine(); });
    // The pop-ups' own buttons (OK, the offer's) are bound with their animations.
    c.stopControls->GetComponent<ui::Button>()->onClick.AddListener([&controls]
                                                                    { controls.ShowPopUp(true); });
    for (ControlsUi::Side side : {c.left, c.right})
    {
        if (auto* readout = side.wheelSidePanel->gameObject().GetComponent<DashboardReadout>())
        {
            readout->car = g.car.parts.controller;
            readout->driver = g.car.parts.userControl;
        }
    }
}

SoundManager& BuildSound(Gameplay& g)
{
    engine::Scene& scene = g.car.parts.body->GetScene();
    GameObject& object = scene.CreateObject("SoundManager");
    SoundManager& sound = object.AddComponent<SoundManager>();
    auto speaker = [&](const char* name, engine::AudioClipPtr clip, bool loop) -> engine::AudioSource&
    {
        GameObject& o = scene.CreateObject(name, &object.transform());
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.playOnAwake = loop;
        return source;
    };
    sound.speaker = &speaker("Speaker", nullptr, false);
    // Both engine loops play from the moment their objects are shown: the driving one while the
    // accelerator is held, the idle one two seconds after the engine starts.
    sound.raceSound = &speaker("RaceSound", sounds::EngineDriveLoop(), true);
    sound.raceSound->gameObject().SetActive(false);
    sound.neutralcarsoundspeaker = &speaker("NeutralCarSound", sounds::EngineIdleLoop(), true);
    sound.brakeSound = sounds::BrakeSqueal();
    sound.sparkleSound = sounds::Sparkle();
    sound.gearSound = sounds::GearClunk();
    sound.startSound = sounds::EngineStart();
    sound.crashSound = sounds::Crash();
    sound.buttonClickSound = sounds::ButtonClick();
    sound.car = g.car.parts.controller;
    return sound;
}

void BuildGamepad(Gameplay& g)
{
    GamepadDriving& pad = g.input->gameObject().AddComponent<GamepadDriving>();
    pad.input = g.input;
    pad.controls = g.controls;
    for (const DrivePanel* panel : {&g.left, &g.right})
    {
        pad.acceleratorPedals.push_back(panel->accelerator->GetComponent<ui::Button>());
        pad.brakePedals.push_back(panel->brake->GetComponent<ui::Button>());
    }
    LevelManager* lm = g.levelManager;
    pad.onPause = [lm] { lm->Pause(); };
    pad.onCameraView = [onCameraAngle = g.rig.onCameraAngle]
    {
        if (onCameraAngle)
            onCameraAngle();
    };
    // The A button works whichever lever is on the screen, so it shifts and sounds as a finger does.
    pad.onGearLever = [left = g.left.gearLever, right = g.right.gearLever, input = g.input]
    {
        ui::Button* lever = right && right->gameObject().activeInHierarchy() ? right : left;
        lever ? lever->onClick.Invoke() : input->ShiftGear();
    };
}

void WireSoundButtons(SoundManager& sound, const Gameplay& g)
{
    for (const DrivePanel* panel : {&g.left, &g.right})
    {
        if (panel->gearLever)
            panel->gearLever->onClick.AddListener([&sound] { sound.PlayGearSound(); });
    }
    // Every other button clicks, except the driving controls (they have their own sounds or none)
    // and the engine buttons (the engine's start is its sound).
    auto quiet = [&](const GameObject& o)
    {
        for (const GameObject* root : {g.left.root, g.right.root, g.controlsUi.left.root,
                                       g.controlsUi.right.root, g.controlsUi.stopControls})
        {
            if (root && (&o == root || o.transform().IsChildOf(root->transform())))
                return true;
        }
        return false;
    };
    for (const auto& object : sound.GetScene().Objects())
    {
        if (auto* button = object->GetComponent<ui::Button>(); button && !quiet(*object))
            button->onClick.AddListener([&sound] { sound.PlayeButtonClickSound(); });
    }
}

} // namespace kerbside::gameplay
