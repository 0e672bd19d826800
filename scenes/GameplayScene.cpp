/*
 * Builds the driving scene from the stored level, mode and car choices and the data files: course,
 * car, cameras, HUD and panels. The Build functions return structs of plain pointers to objects in
 * the scene, and BuildGameplayScene copies these into the managers' public fields. Order matters:
 * the course supplies the car's start, the camera rig needs the placed car, and the drive panels
 * need the driver and its input. Button listeners keep references to the managers, so these have
 * to exist before the panels and outlive them.
 */
#include "scenes/GameplayScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "camera/CameraAngleManager.h"
#include "engine/ui/UI.h"
#include "garage/CarSelectionManager.h"
#include "garage/GarageData.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"
#include "level/KeyboardPause.h"
#include "level/Layers.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/ScoreCounter.h"
#include "level/ShowLevel.h"
#include "level/TimerMode.h"
#include "level/course/CourseLoader.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "scenes/CarModel.h"
#include "scenes/CourseBuilder.h"
#include "scenes/GameplayRig.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/KeyboardPedals.h"
#include "vehicle/UserInput.h"

#include <array>
#include <string>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace style = engine::ui::style;

namespace
{
// Sizes both the level list and the timer's table of times; level n, from 1 to 100, is at index n
// - 1 in both.
constexpr int kLevelCount = 100;
// Indexed by the stored car number less one, so the order is part of what the saved number means:
// 1 is civic and 4 is prado. The names are also the file names LoadSpec opens, without the
// extension.
constexpr std::array<const char*, 4> kCarSpecs{"civic", "tesla", "truck", "prado"};

// ---------------------------------------------------------------------------------------------------
// Small UI helpers: every widget is placed by an anchor on its parent, a position and a size.

ui::RectTransform& RectOf(GameObject& o) { return *o.GetComponent<ui::RectTransform>(); }

// Creates a child with a RectTransform of its own, which RectOf and Place depend on. The anchor is
// a fraction of the parent with y growing upwards: {1, 1} is the top right corner, so widgets
// there take negative offsets to stay on the screen.
GameObject& Node(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent.transform());
    o.AddComponent<ui::RectTransform>().AnchorAt(anchor, position, size);
    return o;
}

GameObject& FullScreen(GameObject& parent, const char* name)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent.transform());
    o.AddComponent<ui::RectTransform>().Stretch();
    return o;
}

// Moves a widget that a ui::Make function has already sized: the size is read from its
// RectTransform and handed in again, because AnchorAt takes anchor, position and size together.
// The object must have a RectTransform, since RectOf dereferences it unchecked. Returning the
// widget lets the helpers below create and place in one expression.
template <typename T>
T& Place(T& widget, Vec2 anchor, Vec2 position)
{
    ui::RectTransform& r = RectOf(widget.gameObject());
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

ui::Text& Label(GameObject& parent, const char* name, std::string_view text, ui::TextRole role, Vec2 anchor,
                Vec2 position, Vec2 size)
{
    return Place(ui::MakeLabel(parent, name, text, role, size), anchor, position);
}

ui::StyledButton Button(GameObject& parent, const char* name, std::string_view label, ui::ButtonKind kind, Vec2 anchor,
                        Vec2 position, Vec2 size = style::kButtonSize, ui::Sprite icon = ui::Sprite::None)
{
    ui::StyledButton b = ui::MakeButton(parent, name, label, kind, size, icon);
    Place(b.button, anchor, position);
    return b;
}

ui::Image& Icon(GameObject& parent, const char* name, ui::Sprite sprite, Vec2 anchor, Vec2 position, Vec2 size,
                Color color = Color::White())
{
    return Place(ui::MakeIcon(parent, name, sprite, size, color), anchor, position);
}

// A modal panel: a dim over the whole screen and a card in its middle; returns the root.
struct Modal
{
    GameObject* root;
    GameObject* card;
};

// The ribbon is a child of the card, anchored to its top centre and lifted 50 units, so it
// straddles the upper edge. Its width is 70 percent of the card's: a card 1100 wide gets a ribbon
// of 770. The root is switched off at the end, so the panel stays out of sight until a manager
// activates that root.
Modal MakeModal(GameObject& canvas, const char* name, Vec2 cardSize, std::string_view title, Color titleColor)
{
    GameObject& root = FullScreen(canvas, name);
    ui::MakeDim(root);
    ui::Image& card = ui::MakePanel(root, "Card", cardSize);
    ui::Image& ribbon = ui::MakePanel(card.gameObject(), "Ribbon", {cardSize.x * 0.7f, 130.0f}, titleColor);
    Place(ribbon, {0.5f, 1.0f}, {0.0f, 50.0f});
    ui::Text& heading = ui::MakeLabel(ribbon.gameObject(), "Title", title, ui::TextRole::Heading, {cardSize.x * 0.7f, 120.0f});
    heading.bold = true;
    root.SetActive(false);
    return {&root, &card.gameObject()};
}

// ---------------------------------------------------------------------------------------------------
// The course of every level number: the current one is built, the others are empty slots so that the
// level controller's one-of-a-hundred rule holds without building a hundred courses.

struct Courses
{
    std::vector<GameObject*> levels; ///< index = level number - 1
    GameObject* root = nullptr;
    GameObject* practice = nullptr;
    BuiltCourse built;
    // The data behind built. The car's start and the timer read it, so it has to match the course
    // that was really built, the fallback included.
    CourseData data;
};

// Returns a list of kLevelCount roots of which at most one holds a course. In practice mode, or
// when the level's data cannot be loaded, all hundred are empty slots and the practice ground is
// built beside them, so the caller gets the same shape of result either way.
Courses BuildCourses(Scene& scene, const std::filesystem::path& assetsDir, int level, bool practiceMode)
{
    Courses c;
    c.root = &scene.CreateObject("Levels");
    c.levels.reserve(kLevelCount);
    // Read even when a level is to be played, because a level that fails to load falls back to it
    // below. If loading the practice course fails too, the built-in ground takes its place.
    CourseResult practiceResult = LoadPracticeGround(assetsDir);
    CourseData practice = practiceResult ? practiceResult.Value() : BuiltInPracticeGround();
    // Kept apart from practiceMode because a failed load also turns it on; the code below must ask
    // this flag, not the mode, which course to build.
    bool showPractice = practiceMode;
    CourseData current;
    if (!practiceMode)
    {
        CourseResult result = LoadCourseForLevel(assetsDir, level);
        if (result)
            current = result.Value();
        else
        {
            engine::Log::Error("Gameplay", "level " + std::to_string(level) +
                                               " cannot be played: " + result.Error().Describe() +
                                               "; showing the practice ground instead");
            showPractice = true;
        }
    }
    // For level 7 the loop pushes six empty slots, the built course at index 6, and 93 more slots.
    // Leaving an empty one out would shift the later levels away from index n - 1.
    for (int n = 1; n <= kLevelCount; ++n)
    {
        if (!showPractice && n == level)
        {
            c.built = BuildCourse(scene, current, &c.root->transform(), false);
            c.data = current;
            c.levels.push_back(c.built.root);
        }
        else
        {
            GameObject& slot = scene.CreateObject("Level " + std::to_string(n), &c.root->transform());
            slot.SetActive(false);
            c.levels.push_back(&slot);
        }
    }
    if (showPractice)
    {
        // Built without a parent, outside the Levels object, so that the mode dresser can be
        // handed the two separately. It starts active, as no entry of the level list leads to it.
        c.built = BuildCourse(scene, practice, nullptr, true);
        c.data = practice;
        c.practice = c.built.root;
    }
    else
    {
        // The practice ground exists in every level scene, hidden, as the mode dresser expects.
        c.practice = &scene.CreateObject("Practice ground");
        c.practice->SetActive(false);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------
// The player's car: the physics car of the chosen main-menu car, with one body model per car of the
// garage list (the equipped one shown), lamps, wheels and the behaviours that ride on it.

struct PlayerCar
{
    CarParts parts;
    std::vector<GameObject*> bodies;   ///< one per garage car, same order
    std::vector<CarModel> models;
    CarItem* item = nullptr;
    std::array<GameObject*, 4> headlights{};
};

// Gives back a spec whatever happens: the named file first, then civic.json, and a default CarSpec
// if that fails too. Callers therefore need no check, and a file that cannot be read shows up as a
// log entry and a different car.
CarSpec LoadSpec(const std::filesystem::path& assetsDir, const std::string& name)
{
    std::optional<CarSpec> carSpec = LoadCarSpec((assetsDir / "cars" / (name + ".json")).string());
    if (!carSpec)
    {
        engine::Log::Error("Gameplay", "car \"" + name + "\" cannot be loaded; using the starting car");
        carSpec = LoadCarSpec((assetsDir / "cars" / "civic.json").string());
    }
    return carSpec.value_or(CarSpec{});
}

// Driving and looks come from separate stored choices: carIndex picks the spec BuildCar uses for
// the physics car, while equipped picks which garage body is visible on it. The course must be
// loaded first, since its start places the car.
PlayerCar BuildPlayerCar(Scene& scene, const std::filesystem::path& assetsDir, const GarageData& garage,
                         const CourseData& course)
{
    engine::ProgressStore& store = scene.GetEngine().Store();
    // The car that drives is the main-menu choice, or the temporary car while one is lent.
    int carIndex = prefs::Get(store, keys::TempCar, 0) == 1 ? prefs::Get(store, keys::TempCarIndex, 4)
                                                           : prefs::Get(store, keys::CarIndex, 1);
    // Keeps the lookup inside the four-entry table whatever number is stored: 0 becomes 1 (civic)
    // and 9 becomes 4 (prado).
    carIndex = std::clamp(carIndex, 1, 4);
    CarSpec carSpec = LoadSpec(assetsDir, kCarSpecs[static_cast<size_t>(carIndex - 1)]);

    PlayerCar car;
    CarBuildOptions options;
    options.name = "Player";
    const float startY = 0.05f;
    // The course is a flat plan, so the y of its start becomes the world's z: a start at (3, -7)
    // puts the car at (3, 0.05, -7). The small height sets the car's origin just above the floor,
    // whose top is at y = 0.
    options.position = Vec3(course.start.position.x, startY, course.start.position.y);
    options.rotation = engine::QuatFromEuler(Vec3(0.0f, course.start.yaw, 0.0f));
    car.parts = BuildCar(scene, carSpec, options);
    GameObject& body = *car.parts.body;
    body.tag = "Player";

    const int equipped = prefs::Get(store, keys::CarEquiped, 0);
    // At least one pass, even with an empty garage list: the fallback civic body keeps bodies and
    // models non-empty, which the size() - 1 arithmetic here and in BuildGameplayScene relies on.
    const size_t storeCount = std::max<size_t>(garage.storeCars.size(), 1);
    for (size_t i = 0; i < storeCount; ++i)
    {
        const std::string specName = i < garage.storeCars.size() ? garage.storeCars[i].carSpec : "civic";
        CarSpec look = specName == kCarSpecs[static_cast<size_t>(carIndex - 1)] ? carSpec : LoadSpec(assetsDir, specName);
        CarModel model = BuildCarModel(scene, body.transform(), look, StyleForCar(specName), garage.colours.mainMenuColours[0]);
        model.root->name = i < garage.storeCars.size() ? garage.storeCars[i].name : "Car";
        // Bodies that are not shown are built too, because the whole list goes to the GUI manager
        // as Cars and the headlight slots are filled from it.
        model.root->SetActive(static_cast<int>(i) == equipped);
        car.bodies.push_back(model.root);
        car.models.push_back(model);
        // The array has four places; the check keeps a longer garage list from writing past its
        // end.
        if (i < car.headlights.size())
            car.headlights[i] = model.headlights;
    }
    for (size_t w = 0; w < car.parts.wheelVisuals.size(); ++w)
    {
        if (car.parts.wheelVisuals[w] && car.parts.wheels[w])
            DressWheel(scene, *car.parts.wheelVisuals[w], car.parts.wheels[w]->radius, w % 2 == 0);
    }

    // The equipped car's record: its sensor decides the lives.
    size_t shown = std::min(static_cast<size_t>(std::max(equipped, 0)), car.bodies.size() - 1);
    // shown is held between 0 and the last body: with two bodies, a stored 5 gives 1. The record
    // sits on that body's own object, and Body points back at the same object.
    car.item = &car.bodies[shown]->AddComponent<CarItem>();
    if (shown < garage.storeCars.size())
        ApplyStoreCarEntry(*car.item, garage.storeCars[shown]);
    car.item->Body = car.bodies[shown];

    body.AddComponent<CollisionDetection>();
    // Runs after the bodies are built, because it reaches what hangs under the car at this moment.
    // The mirror camera and the confetti, which the rig attaches to the car later, are not touched
    // by this call.
    layers::SetLayerRecursively(body, layers::kPlayerCar);
    return car;
}

// ---------------------------------------------------------------------------------------------------
// The world: sun, sky and the sounds.

engine::Light& BuildSun(Scene& scene)
{
    GameObject& sunObject = scene.CreateObject("Directional Light");
    sunObject.transform().SetEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
    engine::Light& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.intensity = 1.1f;
    sun.shadows = true;
    sun.shadowStrength = 0.65f;
    engine::RenderSettings::For(scene).ApplyDay();
    return sun;
}

// Makes a sound source that starts silent: the volume is 0, so a looping clip that plays from the
// start is not heard until something raises it. The loop flag also decides playOnAwake, so a
// speaker that does not loop waits to be played.
GameObject& Speaker(Scene& scene, const char* name, engine::AudioClipPtr clip, bool loop)
{
    GameObject& o = scene.CreateObject(name);
    engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    source.playOnAwake = loop;
    source.volume = 0.0f;
    return o;
}

// ---------------------------------------------------------------------------------------------------
// The driving panel of one side of drive: steering on the outer side, pedals on the other, the gear
// lever by the pedals, the zoom slider and the brake-release button.

struct DrivePanel
{
    GameObject* root = nullptr;
    ui::SteeringWheel* wheel = nullptr;
    GameObject* accelerator = nullptr;
    GameObject* brake = nullptr;
    GameObject* driveGear = nullptr;
    GameObject* reverseGear = nullptr;
    ui::Slider* zoom = nullptr;
    ui::Button* release = nullptr;
    GameObject* steerButtons = nullptr;
    GameObject* zoomRow = nullptr;
};

ui::Button& Pedal(GameObject& parent, const char* name, ui::Sprite sprite, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = Node(parent, name, anchor, position, size);
    ui::Image& img = o.AddComponent<ui::Image>();
    img.sprite = sprite;
    img.preserveAspect = true;
    ui::Button& button = o.AddComponent<ui::Button>();
    button.passDragToScrollView = false;
    return button;
}

// Builds one side's full set of controls. The scene makes both sides and they differ just by
// mirrored positions, so a change here reaches both. The listeners hold references to input and
// driver, which have to live as long as the panel.
DrivePanel BuildDrivePanel(GameObject& canvas, const char* name, bool rightHand, UserInput& input,
                           CarUserControl& driver)
{
    DrivePanel p;
    GameObject& root = FullScreen(canvas, name);
    p.root = &root;
    // Left-hand drive keeps the wheel on the left thumb; right-hand drive mirrors the panel.
    const float wheelSide = rightHand ? 1.0f : 0.0f;
    // These factors mirror the layout. Left-hand drive gives wheelSide 0, pedalSide 1 and inward
    // 1, so the wheel sits 300 units in from the left edge and the accelerator 170 in from the
    // right. Right-hand drive gives 1, 0 and -1, and the same sums put them at the opposite edges.
    const float pedalSide = 1.0f - wheelSide;
    const float inward = rightHand ? -1.0f : 1.0f;

    GameObject& wheelObject = Node(root, "SteeringWheel", {wheelSide, 0.0f}, {inward * 300.0f, 290.0f}, {460.0f, 460.0f});
    // Fully transparent: the player sees the Graphic child, while this slightly larger image
    // covers the touch area. The child has raycastTarget off so that touches go to the object
    // carrying the SteeringWheel.
    ui::Image& ring = wheelObject.AddComponent<ui::Image>();
    ring.color = Color{1, 1, 1, 0.0f};
    p.wheel = &wheelObject.AddComponent<ui::SteeringWheel>();
    GameObject& wheelGraphic = Node(wheelObject, "Graphic", {0.5f, 0.5f}, {0, 0}, {440.0f, 440.0f});
    ui::Image& wheelImage = wheelGraphic.AddComponent<ui::Image>();
    wheelImage.sprite = ui::Sprite::SteeringWheel;
    wheelImage.preserveAspect = true;
    wheelImage.raycastTarget = false;
    p.wheel->wheelGraphic = &RectOf(wheelGraphic);
    p.wheel->maxAngle = 270.0f;

    // The third layout steers with two buttons where the wheel would be.
    GameObject& steer = Node(root, "SteerButtons", {wheelSide, 0.0f}, {inward * 120.0f, 150.0f}, {460.0f, 220.0f});
    for (float direction : {-1.0f, 1.0f})
    {
        // The sign also places the button: -1 goes 120 units left of the middle and 1 goes 120
        // right. At 200 wide, the two leave a gap of 40 between them.
        GameObject& b = Node(steer, direction < 0.0f ? "SteerLeft" : "SteerRight", {0.5f, 0.5f},
                             {direction * 120.0f, 0.0f}, {200.0f, 200.0f});
        ui::Image& disc = b.AddComponent<ui::Image>();
        disc.sprite = ui::Sprite::Circle;
        disc.color = Color{0.03f, 0.1f, 0.24f, 0.7f};
        Icon(b, "Arrow", direction < 0.0f ? ui::Sprite::ArrowLeft : ui::Sprite::ArrowRight, {0.5f, 0.5f}, {0, 0},
             {120.0f, 120.0f})
            .raycastTarget = false;
        ui::SteerButton& button = b.AddComponent<ui::SteerButton>();
        button.direction = direction;
        button.onSteer.AddListener([&driver](float v) { driver.Steer(static_cast<int>(v)); });
    }
    steer.SetActive(false);
    p.steerButtons = &steer;

    // Points from the pedals' edge towards the middle of the screen: -1 with the pedals on the
    // right, 1 on the left. Multiplying distances by it keeps the order accelerator, brake, gear
    // lever from the edge inwards on both panels.
    const float pedalX = -inward * 1.0f;
    ui::Button& accelerator = Pedal(root, "Accelerator", ui::Sprite::PedalAccelerator, {pedalSide, 0.0f},
                                    {pedalX * 170.0f, 200.0f}, {190.0f, 300.0f});
    ui::Button& brake = Pedal(root, "Brake", ui::Sprite::PedalBrake, {pedalSide, 0.0f}, {pedalX * 400.0f, 170.0f},
                              {200.0f, 240.0f});
    // Press and release are a pair here and on the brake: what a press turns on, the release turns
    // off. Without the second StopCameraMove call the camera stop would stay set after the finger
    // is lifted.
    accelerator.onPress.AddListener([&input] {
        input.Forward(true);
        input.StopCameraMove(true);
    });
    accelerator.onRelease.AddListener([&input] {
        input.Forward(false);
        input.StopCameraMove(false);
    });
    brake.onPress.AddListener([&input] {
        input.Handbreak(true);
        input.StopCameraMove(true);
    });
    brake.onRelease.AddListener([&input] {
        input.Handbreak(false);
        input.StopCameraMove(false);
    });
    p.accelerator = &accelerator.gameObject();
    p.brake = &brake.gameObject();

    // The gear lever: one button whose plate shows D or R.
    GameObject& lever = Node(root, "GearLever", {pedalSide, 0.0f}, {pedalX * 610.0f, 190.0f}, {150.0f, 260.0f});
    // A transparent touch surface for the lever. Both plates inside it have raycastTarget off, so
    // a tap is left to the lever's button whichever plate is showing.
    lever.AddComponent<ui::Image>().color = Color{1, 1, 1, 0.0f};
    ui::Button& leverButton = lever.AddComponent<ui::Button>();
    leverButton.onClick.AddListener([&input] { input.ShiftGear(); });
    GameObject& drive = Node(lever, "Drive", {0.5f, 0.5f}, {0, 0}, {150.0f, 260.0f});
    ui::Image& driveImage = drive.AddComponent<ui::Image>();
    driveImage.sprite = ui::Sprite::GearLeverDrive;
    driveImage.preserveAspect = true;
    driveImage.raycastTarget = false;
    GameObject& reverse = Node(lever, "Reverse", {0.5f, 0.5f}, {0, 0}, {150.0f, 260.0f});
    ui::Image& reverseImage = reverse.AddComponent<ui::Image>();
    reverseImage.sprite = ui::Sprite::GearLeverReverse;
    reverseImage.preserveAspect = true;
    reverseImage.raycastTarget = false;
    // The lever starts on the D plate. The driver is later given the plates of both sides, so that
    // the two panels can be kept in agreement.
    reverse.SetActive(false);
    p.driveGear = &drive;
    p.reverseGear = &reverse;

    // Brake release: frees the wheels after the brake pedal held them.
    ui::StyledButton release = Button(root, "BrakeRelease", "", ui::ButtonKind::Icon, {pedalSide, 0.0f},
                                      {pedalX * 400.0f, 380.0f}, {110.0f, 110.0f}, ui::Sprite::Restart);
    release.button.onClick.AddListener([&input] { input.ResetTyreTorques(); });
    p.release = &release.button;

    // Zoom: the driving camera's field of view.
    GameObject& zoomRow = Node(root, "Zoom", {pedalSide, 0.5f}, {pedalX * 90.0f, 40.0f}, {80.0f, 420.0f});
    // Built lying down, 420 long and 56 high, then turned by 90 degrees to stand in the 80 by 420
    // row. The range is a field of view from 35 to 75, and the starting 50 equals the one
    // BuildGameplayRig gives the main camera, so slider and camera agree from the start.
    ui::StyledSlider zoom = ui::MakeSlider(zoomRow, "ZoomSlider", {420.0f, 56.0f}, 35.0f, 75.0f, 50.0f);
    RectOf(zoom.slider.gameObject()).transform().SetLocalEulerAngles(Vec3(0, 0, 90.0f));
    p.zoom = &zoom.slider;
    p.zoomRow = &zoomRow;
    return p;
}

// ---------------------------------------------------------------------------------------------------
// HUD and panels.

struct Hud
{
    GameObject* canvas = nullptr;
    GameObject* gameplayPanel = nullptr;
    ui::Text* level = nullptr;
    GameObject* levelChip = nullptr;
    ui::Text* lives = nullptr;
    ui::Text* hits = nullptr;
    ui::Text* coins = nullptr;
    ui::Text* message = nullptr;
    GameObject* timer = nullptr;
    GameObject* timerClock = nullptr;
    ui::Image* timerRing = nullptr;
    GameObject* skip = nullptr;
    GameObject* randomCar = nullptr;
    ui::Button* cameraAngle = nullptr;
    ui::Text* angleName = nullptr;
    GameObject* mirrorFrame = nullptr;
    GameObject* practiceButtons = nullptr;
};

// The text box takes what the icon leaves: it begins at 100 and keeps 16 free at the right, so a
// chip 300 wide has 184 for its value. The value's Text is returned for later updates; chipOut,
// when not null, also receives the chip so that a caller can hide it or add to it.
ui::Text& Chip(GameObject& parent, const char* name, ui::Sprite sprite, Color iconColor, Vec2 anchor, Vec2 position,
               float width, std::string_view text, GameObject** chipOut = nullptr)
{
    ui::Image& chip = ui::MakePanel(parent, name, {width, 96.0f}, Color{0.03f, 0.1f, 0.24f, 0.72f});
    chip.cornerRadius = 48.0f;
    Place(chip, anchor, position);
    Icon(chip.gameObject(), "Icon", sprite, {0.0f, 0.5f}, {16.0f, 0.0f}, {70.0f, 70.0f}, iconColor);
    ui::Text& label = Label(chip.gameObject(), "Value", text, ui::TextRole::Body, {0.0f, 0.5f}, {100.0f, 0.0f},
                            {width - 116.0f, 80.0f});
    label.alignment = ui::TextAnchor::MiddleLeft;
    label.bold = true;
    if (chipOut)
        *chipOut = &chip.gameObject();
    return label;
}

Hud BuildHud(GameObject& canvas)
{
    Hud h;
    h.canvas = &canvas;
    GameObject& play = FullScreen(canvas, "GamePlayPanel");
    h.gameplayPanel = &play;

    h.level = &Chip(play, "LevelChip", ui::Sprite::Car, style::kPrimary, {0.0f, 1.0f}, {30.0f, -28.0f}, 300.0f, "1",
                    &h.levelChip);
    ui::Text& levelCaption = Label(*h.levelChip, "Caption", "LEVEL", ui::TextRole::Caption, {0.0f, 0.5f},
                                   {100.0f, 0.0f}, {120.0f, 60.0f});
    levelCaption.alignment = ui::TextAnchor::MiddleLeft;
    levelCaption.color = style::kTextMuted;
    // Moves the value from x 100 to 210, because the LEVEL caption now takes the value's usual
    // place.
    RectOf(h.level->gameObject()).anchoredPosition.x = 210.0f;
    h.lives = &Chip(play, "LivesChip", ui::Sprite::Heart, style::kDanger, {0.0f, 1.0f}, {350.0f, -28.0f}, 200.0f, "2");
    h.hits = &Chip(play, "HitsChip", ui::Sprite::Close, Color{1.0f, 0.6f, 0.4f, 1}, {0.0f, 1.0f}, {570.0f, -28.0f},
                   200.0f, "0");
    h.coins = &Chip(play, "CoinsChip", ui::Sprite::Coin, style::kCoin, {1.0f, 1.0f}, {-200.0f, -28.0f}, 320.0f, "0");


    // The timed mode's ring and clock, hidden unless the mode shows them.
    GameObject& timer = Node(play, "TimerMode", {0.0f, 1.0f}, {40.0f, -140.0f}, {150.0f, 150.0f});
    GameObject& clock = Node(timer, "Timer", {0.5f, 0.5f}, {0, 0}, {150.0f, 150.0f});
    ui::Image& back = clock.AddComponent<ui::Image>();
    back.sprite = ui::Sprite::Circle;
    back.color = Color{0.03f, 0.1f, 0.24f, 0.75f};
    GameObject& ringObject = Node(clock, "Ring", {0.5f, 0.5f}, {0, 0}, {138.0f, 138.0f});
    ui::Image& ring = ringObject.AddComponent<ui::Image>();
    ring.sprite = ui::Sprite::Ring;
    ring.color = style::kPrimary;
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.SetFillAmount(0.0f);
    Icon(clock, "Clock", ui::Sprite::Camera, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui::Text& clockLabel = Label(clock, "Label", "TIME", ui::TextRole::Caption, {0.5f, 0.5f}, {0, 0}, {130.0f, 50.0f});
    clockLabel.bold = true;
    // Hides the clock and ring with it. TimerMode is added to this hidden object later, and the
    // mode dresser gets both the object and its clock.
    timer.SetActive(false);
    h.timer = &timer;
    h.timerClock = &clock;
    h.timerRing = &ring;

    ui::StyledButton angle = Button(play, "CameraAngle", "", ui::ButtonKind::Icon, {1.0f, 1.0f}, {-560.0f, -28.0f},
                                    {96.0f, 96.0f}, ui::Sprite::Camera);
    h.cameraAngle = &angle.button;
    h.angleName = &Label(play, "ViewName", "", ui::TextRole::Caption, {1.0f, 1.0f}, {-530.0f, -128.0f}, {160.0f, 40.0f});
    ui::StyledButton skip = Button(play, "Skip", "SKIP", ui::ButtonKind::Secondary, {1.0f, 1.0f}, {-720.0f, -32.0f},
                                   {230.0f, 88.0f}, ui::Sprite::Video);
    h.skip = &skip.button.gameObject();
    ui::StyledButton random = Button(play, "RandomCar", "", ui::ButtonKind::Icon, {1.0f, 1.0f}, {-930.0f, -28.0f},
                                     {96.0f, 96.0f}, ui::Sprite::Gift);
    h.randomCar = &random.button.gameObject();

    // The rear-view mirror's frame; the mirror camera draws inside it while reversing.
    ui::Image& mirror = ui::MakePanel(canvas, "MirrorFrame", {500.0f, 190.0f}, Color{0.05f, 0.05f, 0.06f, 0.95f});
    // The frame and the mirror camera's rect in BuildGameplayRig are set separately but must cover
    // the same spot. Both are centred across the screen, 0.375 plus half of 0.25 being 0.5, so
    // moving or resizing one means changing the other.
    mirror.cornerRadius = 40.0f;
    Place(mirror, {0.5f, 1.0f}, {0.0f, -175.0f});
    mirror.gameObject().SetActive(false);
    h.mirrorFrame = &mirror.gameObject();

    ui::Text& message = Label(canvas, "Message", "", ui::TextRole::Heading, {0.5f, 0.5f}, {0.0f, 240.0f}, {1400.0f, 100.0f});
    message.gameObject().SetActive(false);
    h.message = &message;
    return h;
}

struct Panels
{
    // Modal gives its pointers no default value, so these seven mean nothing until BuildPanels
    // assigns each from MakeModal. A panel added here needs its own assignment there.
    Modal pause, failed, passed, win, gameOver, countdown, orientation;
    GameObject* loading = nullptr;
    ui::Image* loadingFill = nullptr;
    ui::Text* loadingPercent = nullptr;
    ui::Text* winCoins = nullptr;
    ui::Text* winGems = nullptr;
    ui::Text* noHitBonus = nullptr;
    ui::Text* noReviveBonus = nullptr;
    ui::Text* total = nullptr;
    ui::Button* reviveCoins = nullptr;
    ui::Text* failures = nullptr;
    GameObject* next = nullptr;
    GameObject* home = nullptr;
    GameObject* skip = nullptr;
    GameObject* reviveButtons = nullptr;
    ui::Text* countdownDigit = nullptr;
    ui::Image* countdownRing = nullptr;
    GameObject* backIn = nullptr;
    ui::Slider* cameraSpeed = nullptr;
    ui::Slider* turningAngle = nullptr;
    ui::Slider* steeringSize = nullptr;
    std::array<GameObject*, 3> orientationMarks{};
};

ui::Slider& SettingRow(GameObject& card, const char* name, std::string_view label, float y, float lo, float hi, float value)
{
    ui::Text& text = Label(card, name, label, ui::TextRole::Body, {0.0f, 0.5f}, {70.0f, y}, {420.0f, 70.0f});
    text.alignment = ui::TextAnchor::MiddleLeft;
    ui::StyledSlider slider = ui::MakeSlider(card, std::string(name) + "Slider", {560.0f, 56.0f}, lo, hi, value);
    Place(slider.slider, {1.0f, 0.5f}, {-70.0f, y});
    return slider.slider;
}

// Places label, icon and value at fixed distances from the card's centre, so rows with different y
// line up in columns. The value's Text is returned because the amount is not known while the panel
// is built.
ui::Text& RewardRow(GameObject& card, const char* name, std::string_view label, ui::Sprite sprite, Color tint, float y)
{
    ui::Text& text = Label(card, name, label, ui::TextRole::Body, {0.5f, 0.5f}, {-150.0f, y}, {420.0f, 70.0f});
    text.alignment = ui::TextAnchor::MiddleLeft;
    Icon(card, "Icon", sprite, {0.5f, 0.5f}, {110.0f, y}, {64.0f, 64.0f}, tint);
    ui::Text& value = Label(card, "Value", "0", ui::TextRole::Heading, {0.5f, 0.5f}, {280.0f, y}, {220.0f, 80.0f});
    value.alignment = ui::TextAnchor::MiddleLeft;
    value.bold = true;
    value.color = tint;
    return value;
}

// Builds the seven modals hidden and the loading cover visible. BuildGameplayScene fills the
// managers' panel fields afterwards, so nothing here may call a manager directly; the calls sit in
// listeners that run on a press or a slider move.
Panels BuildPanels(GameObject& canvas, LevelManager& lm, GUIManager& gui, ControlsManager& controls)
{
    Panels p;
    const Vec2 buttonSize{330.0f, 110.0f};

    // Pause, with the three driving settings.
    p.pause = MakeModal(canvas, "PausePanel", {1100.0f, 720.0f}, "PAUSED", style::kTeal);
    GameObject& pauseCard = *p.pause.card;
    p.cameraSpeed = &SettingRow(pauseCard, "CameraSpeed", "Camera speed", 150.0f, 0.2f, 3.0f, 1.0f);
    p.turningAngle = &SettingRow(pauseCard, "TurningAngle", "Steering angle", 40.0f, 15.0f, 45.0f, 30.0f);
    p.steeringSize = &SettingRow(pauseCard, "SteeringSize", "Wheel size", -70.0f, 0.6f, 1.4f, 1.0f);
    // The listeners are added after the sliders have their starting values, so building the panel
    // cannot set off a LevelManager call before its references are in place.
    p.cameraSpeed->onValueChanged.AddListener([&lm](float v) { lm.SetCameraTurningSpeed(v); });
    p.turningAngle->onValueChanged.AddListener([&lm](float v) { lm.SetCarTurningAngle(v); });
    // SetSteeringSize takes no value; LevelManager is handed the slider itself as
    // steeringSizeSlider, so that field has to be set before the player can move it.
    p.steeringSize->onValueChanged.AddListener([&lm](float) { lm.SetSteeringSize(); });
    Button(pauseCard, "Resume", "RESUME", ui::ButtonKind::Success, {0.5f, 0.0f}, {-360.0f, 70.0f}, buttonSize,
           ui::Sprite::Play)
        .button.onClick.AddListener([&lm] { lm.Resume(); });
    // RETRY goes to the GUI manager on all three panels that offer it. HOME goes to the level
    // manager, except on the game-over panel, which asks the GUI manager.
    Button(pauseCard, "Restart", "RETRY", ui::ButtonKind::Secondary, {0.5f, 0.0f}, {0.0f, 70.0f}, buttonSize,
           ui::Sprite::Restart)
        .button.onClick.AddListener([&gui] { gui.Restart(); });
    Button(pauseCard, "Home", "HOME", ui::ButtonKind::Primary, {0.5f, 0.0f}, {360.0f, 70.0f}, buttonSize, ui::Sprite::Home)
        .button.onClick.AddListener([&lm] { lm.Home(); });

    // Failure: revive for coins or a video, or leave.
    p.failed = MakeModal(canvas, "LevelFailedPanel", {1100.0f, 640.0f}, "LEVEL FAILED", style::kDanger);
    GameObject& failCard = *p.failed.card;
    Label(failCard, "Hint", "Revive and carry on from here?", ui::TextRole::Body, {0.5f, 0.5f}, {0.0f, 130.0f},
          {900.0f, 70.0f});
    ui::Text& failCaption = Label(failCard, "FailuresCaption", "Failures", ui::TextRole::Caption, {0.5f, 0.5f},
                                  {-60.0f, 80.0f}, {200.0f, 50.0f});
    failCaption.color = style::kTextMuted;
    p.failures = &Label(failCard, "Failures", "0", ui::TextRole::Body, {0.5f, 0.5f}, {70.0f, 80.0f}, {100.0f, 50.0f});
    GameObject& revive = Node(failCard, "ReviveButtons", {0.5f, 0.5f}, {0.0f, -10.0f}, {1000.0f, 130.0f});
    // One parent for both revive buttons lets them be hidden together; the level manager and the
    // mode dresser are each given it.
    p.reviveButtons = &revive;
    // Teal, not yellow: a yellow button darkens its icon, and the coin must stay gold.
    ui::StyledButton coinsButton = Button(revive, "ReviveCoins", "100", ui::ButtonKind::Secondary, {0.5f, 0.5f},
                                          {-220.0f, 0.0f}, {400.0f, 120.0f}, ui::Sprite::Coin);
    coinsButton.button.onClick.AddListener([&lm] { lm.ReviveWithCoins(); });
    p.reviveCoins = &coinsButton.button;
    Button(revive, "ReviveVideo", "FREE", ui::ButtonKind::Success, {0.5f, 0.5f}, {220.0f, 0.0f}, {400.0f, 120.0f},
           ui::Sprite::Video)
        .button.onClick.AddListener([&lm] { lm.Revivebtn(); });
    Button(failCard, "Retry", "RETRY", ui::ButtonKind::Secondary, {0.5f, 0.0f}, {-190.0f, 70.0f}, buttonSize,
           ui::Sprite::Restart)
        .button.onClick.AddListener([&gui] { gui.Restart(); });
    Button(failCard, "Home", "HOME", ui::ButtonKind::Primary, {0.5f, 0.0f}, {190.0f, 70.0f}, buttonSize, ui::Sprite::Home)
        .button.onClick.AddListener([&lm] { lm.Home(); });

    // Game over: the lives are used up.
    p.gameOver = MakeModal(canvas, "GameOverPanel", {1000.0f, 560.0f}, "OUT OF LIVES", style::kDanger);
    GameObject& overCard = *p.gameOver.card;
    Label(overCard, "Hint", "Too many bumps this time. Try again!", ui::TextRole::Body, {0.5f, 0.5f}, {0.0f, 70.0f},
          {900.0f, 80.0f});
    Button(overCard, "Retry", "RETRY", ui::ButtonKind::Success, {0.5f, 0.0f}, {-190.0f, 80.0f}, buttonSize,
           ui::Sprite::Restart)
        .button.onClick.AddListener([&gui] { gui.Restart(); });
    Button(overCard, "Home", "HOME", ui::ButtonKind::Primary, {0.5f, 0.0f}, {190.0f, 80.0f}, buttonSize, ui::Sprite::Home)
        .button.onClick.AddListener([&gui] { gui.Home(); });

    // Parked: the level reward being counted.
    p.win = MakeModal(canvas, "GameWinPanel", {1000.0f, 620.0f}, "PARKED!", style::kSuccess);
    GameObject& winCard = *p.win.card;
    p.winCoins = &RewardRow(winCard, "Coins", "Coins", ui::Sprite::Coin, style::kCoin, 120.0f);
    p.winGems = &RewardRow(winCard, "Gems", "Gems", ui::Sprite::Gem, style::kGem, 20.0f);
    Button(winCard, "Next", "NEXT", ui::ButtonKind::Success, {0.5f, 0.0f}, {190.0f, 80.0f}, buttonSize, ui::Sprite::Next)
        .button.onClick.AddListener([&lm] { lm.NextLevel(); });
    Button(winCard, "Home", "HOME", ui::ButtonKind::Primary, {0.5f, 0.0f}, {-190.0f, 80.0f}, buttonSize, ui::Sprite::Home)
        .button.onClick.AddListener([&lm] { lm.Home(); });

    // Level passed: the success sequence's bonuses and total.
    p.passed = MakeModal(canvas, "LevelPassedPanel", {1100.0f, 760.0f}, "LEVEL COMPLETE", style::kSuccess);
    GameObject& passCard = *p.passed.card;
    // A fixed text, so its Text is not kept. The three rows below start at 0 and are kept for the
    // level manager to fill.
    RewardRow(passCard, "Clear", "Level cleared", ui::Sprite::Star, style::kPrimary, 230.0f).text = "100";
    p.noHitBonus = &RewardRow(passCard, "NoHit", "No-hit bonus", ui::Sprite::Check, style::kSuccess, 145.0f);
    p.noReviveBonus = &RewardRow(passCard, "NoRevive", "No-revive bonus", ui::Sprite::Heart, style::kDanger, 60.0f);
    p.total = &RewardRow(passCard, "Total", "Total", ui::Sprite::Coin, style::kCoin, -30.0f);
    // Next and home share a place: a mode's last level shows home instead of next.
    ui::StyledButton next = Button(passCard, "Next", "NEXT", ui::ButtonKind::Success, {0.5f, 0.0f}, {190.0f, 70.0f},
                                   buttonSize, ui::Sprite::Next);
    next.button.onClick.AddListener([&lm] { lm.NextLevel(); });
    p.next = &next.button.gameObject();
    ui::StyledButton home = Button(passCard, "Home", "HOME", ui::ButtonKind::Primary, {0.5f, 0.0f}, {190.0f, 70.0f},
                                   buttonSize, ui::Sprite::Home);
    home.button.onClick.AddListener([&lm] { lm.Home(); });
    p.home = &home.button.gameObject();
    ui::StyledButton doubled = Button(passCard, "Double", "2X", ui::ButtonKind::Secondary, {0.5f, 0.0f}, {-190.0f, 70.0f},
                                      buttonSize, ui::Sprite::Video);
    doubled.button.onClick.AddListener([&lm] { lm.Get2TimesReward(); });
    ui::StyledButton skip = Button(passCard, "Skip", "SKIP", ui::ButtonKind::Secondary, {0.5f, 0.0f}, {0.0f, 195.0f},
                                   {240.0f, 90.0f}, ui::Sprite::Video);
    skip.button.onClick.AddListener([&lm] { lm.SkipBtn(); });
    // Separate from the HUD's skip button, though both call SkipBtn. The level manager gets this
    // one and the mode dresser the other, so each can be hidden on its own.
    p.skip = &skip.button.gameObject();

    // The revival's countdown.
    p.countdown = MakeModal(canvas, "CountDownPanel", {560.0f, 560.0f}, "GET READY", style::kTeal);
    GameObject& countCard = *p.countdown.card;
    // Ring and digit share a centre 30 units below the card's middle, so that the number stands
    // inside the ring; move them together.
    GameObject& ringObject = Node(countCard, "Ring", {0.5f, 0.5f}, {0.0f, -30.0f}, {300.0f, 300.0f});
    ui::Image& ring = ringObject.AddComponent<ui::Image>();
    ring.sprite = ui::Sprite::Ring;
    ring.color = style::kPrimary;
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    p.countdownRing = &ring;
    p.countdownDigit = &Label(countCard, "Digit", "3", ui::TextRole::Title, {0.5f, 0.5f}, {0.0f, -30.0f}, {260.0f, 200.0f});
    p.countdownDigit->bold = true;
    p.backIn = &Label(countCard, "BackIn", "Back in...", ui::TextRole::Body, {0.5f, 0.0f}, {0.0f, 40.0f}, {400.0f, 60.0f})
                    .gameObject();

    // The first-run choice of control layout.
    p.orientation = MakeModal(canvas, "SetOrientationPanel", {1200.0f, 520.0f}, "CHOOSE CONTROLS", style::kTeal);
    GameObject& orientCard = *p.orientation.card;
    ui::Text& orientHint = Label(orientCard, "Hint", "How would you like to steer?", ui::TextRole::Body, {0.5f, 0.5f},
                                 {0.0f, 110.0f}, {1000.0f, 70.0f});
    orientHint.color = style::kTextMuted;
    const std::array<const char*, 3> layoutNames{"WHEEL", "WHEEL ONLY", "BUTTONS"};
    for (int i = 0; i < 3; ++i)
    {
        // Subtracting 1 centres the three buttons: i = 0, 1, 2 gives x = -360, 0, 360. At 320 wide
        // they leave gaps of 40.
        const float x = (static_cast<float>(i) - 1.0f) * 360.0f;
        Button(orientCard, layoutNames[static_cast<size_t>(i)], layoutNames[static_cast<size_t>(i)],
               i == 0 ? ui::ButtonKind::Primary : ui::ButtonKind::Secondary, {0.5f, 0.5f}, {x, -60.0f},
               {320.0f, 140.0f})
            .button.onClick.AddListener([&lm, &controls, i] {
                // Layouts are numbered from 1, so the third button passes 3. The level manager is
                // called first because ControlsManager is given no number and has to find the
                // choice already made.
                lm.SetOrientation(i + 1);
                controls.SetOrientation();
            });
        p.orientationMarks[static_cast<size_t>(i)] =
            &Icon(orientCard, "Current", ui::Sprite::Check, {0.5f, 0.5f}, {x + 130.0f, 10.0f}, {60.0f, 60.0f}, style::kSuccess)
                 .gameObject();
    }

    // Loading cover, hidden as the level starts.
    GameObject& loading = FullScreen(canvas, "LoadingPanel");
    // Unlike the modals, this panel is left active here, so it is up to the level manager, which
    // receives it as loadingpanel, to take it away.
    loading.AddComponent<ui::Image>().color = style::kBackdrop;
    Label(loading, "Title", "KERBSIDE", ui::TextRole::Title, {0.5f, 0.5f}, {0.0f, 120.0f}, {1200.0f, 140.0f}).bold = true;
    ui::StyledProgressBar bar = ui::MakeProgressBar(loading, "Bar", {900.0f, 40.0f});
    Place(bar.back, {0.5f, 0.5f}, {0.0f, -60.0f});
    p.loadingFill = &bar.fill;
    p.loadingPercent = &Label(loading, "Percent", "0", ui::TextRole::Body, {0.5f, 0.5f}, {0.0f, -130.0f}, {300.0f, 60.0f});
    p.loading = &loading;
    return p;
}

} // namespace

// Runs as the scene's builder from the build list, so the stored level, mode and car are read
// afresh each time. The locals are mostly bundles of pointers that end with the function; what
// must last lives in scene objects and their components.
void BuildGameplayScene(Scene& scene, const std::filesystem::path& assetsDir)
{
    engine::ProgressStore& store = scene.GetEngine().Store();
    const int level = prefs::Get(store, keys::CurrentLevel, 1);
    const int mode = prefs::Get(store, keys::Mode, 1);
    const GarageData garage = LoadGarageData(assetsDir);

    // The event system first, so touches reach the controls before any other update.
    GameObject& eventObject = scene.CreateObject("EventSystem");
    eventObject.AddComponent<ui::EventSystem>();

    GameObject& managers = scene.CreateObject("Managers");
    // Created before anything that wires a button, because the listeners keep references to them.
    // Their fields are filled near the end, once the objects to put there exist.
    LevelManager& lm = managers.AddComponent<LevelManager>();
    GUIManager& gui = managers.AddComponent<GUIManager>();
    ScoreCounter& counter = managers.AddComponent<ScoreCounter>();
    (void)counter;

    engine::Light& sun = BuildSun(scene);
    Courses courses = BuildCourses(scene, assetsDir, level, mode == LevelManager::kPracticeMode);
    if (courses.built.parkingSpot)
    {
        // The behaviour goes on the trigger object itself, which carries the bay's collider, and
        // not on the course root.
        courses.built.parkingSpot->AddComponent<ParkingSpot>();
        layers::SetLayerRecursively(*courses.built.parkingSpot, layers::kParkingSpot);
    }
    layers::RestrictParkingSpotLayer(scene);

    // Takes courses.data rather than the requested level, so after a fallback the car stands at
    // the practice ground's own start.
    PlayerCar car = BuildPlayerCar(scene, assetsDir, garage, courses.data);
    CarUserControl& driver = *car.parts.userControl;
    GameObject& inputObject = scene.CreateObject("UserInput");
    UserInput& input = inputObject.AddComponent<UserInput>();
    input.Controller = &driver;
    inputObject.AddComponent<KeyboardPedals>().input = &input;

    // Needs the car already at its start: the pivot copies the body's position and rotation, and
    // the mirror camera and the confetti are attached to that body.
    GameplayRig rig = BuildGameplayRig(scene, *car.parts.body, lm);

    engine::ui::Canvas& canvasComponent = ui::CreateCanvas(scene, "Canvas", 0);
    GameObject& canvas = canvasComponent.gameObject();
    Hud hud = BuildHud(canvas);
    // Both drive panels go inside the HUD's gameplay panel, so hiding that panel hides them too;
    // the HUD has to be built first.
    DrivePanel left = BuildDrivePanel(*hud.gameplayPanel, "GamePlayPanelLeft", false, input, driver);
    DrivePanel right = BuildDrivePanel(*hud.gameplayPanel, "GamePlayPanelRight", true, input, driver);
    ControlsManager& controls = managers.AddComponent<ControlsManager>();
    controls.carUserControlscript = &driver;
    for (const DrivePanel* panel : {&left, &right})
    {
        // The same index means the same side in all three lists, 0 for left and 1 for right, so
        // each pass has to push to every one of them.
        controls.steeringwheel.push_back(&panel->wheel->gameObject());
        controls.buttons.push_back(panel->steerButtons);
        controls.sideControls.push_back(panel->zoomRow);
    }
    Panels panels = BuildPanels(canvas, lm, gui, controls);
    if (rig.angles)
        rig.angles->anglename = hud.angleName;
    // The listener keeps its own copy of rig, since the local is gone once this function returns.
    // The copied onCameraAngle still refers to the angle manager in the scene, which must outlive
    // the button.
    hud.cameraAngle->onClick.AddListener([rig] {
        if (rig.onCameraAngle)
            rig.onCameraAngle();
    });
    if (ui::Button* skipButton = hud.skip->GetComponent<ui::Button>())
        skipButton->onClick.AddListener([&lm] { lm.SkipBtn(); });
    GameObject& pauseButton = Button(*hud.gameplayPanel, "Pause", "", ui::ButtonKind::Icon, {1.0f, 1.0f},
                                     {-30.0f, -150.0f}, {110.0f, 110.0f}, ui::Sprite::Pause)
                                  .button.gameObject();
    pauseButton.GetComponent<ui::Button>()->onClick.AddListener([&lm] { lm.Pause(); });
    managers.AddComponent<KeyboardPause>().level = &lm;

    // A stored 1 under LeftDrive selects the right-hand panel; a missing value counts as 0 and
    // gives the left-hand one.
    const bool rightHand = prefs::Get(store, keys::LeftDrive, 0) == 1;
    // Chosen once, while the scene is built. Fields that take a single control, such as
    // steeringSize, breakbutton and fovSlider, point at this side alone, while the gear plates are
    // wired for both.
    const DrivePanel& active = rightHand ? right : left;

    // The level controller's references.
    lm.GetRandomCarButton = hud.randomCar;
    lm.TimesFailedtext = panels.failures;
    lm.TotalLife = hud.lives;
    lm.revivebuttons = panels.reviveButtons;
    lm.currentOrientation1 = panels.orientationMarks[0];
    lm.currentOrientation2 = panels.orientationMarks[1];
    lm.currentOrientation3 = panels.orientationMarks[2];
    lm.Revivewithcoinsbutton = panels.reviveCoins;
    lm.nohitbonuscoinstext = panels.noHitBonus;
    lm.norevicebonuscoinstext = panels.noReviveBonus;
    lm.totaltext = panels.total;
    lm.loadingpanel = panels.loading;
    // Holds the camera mount's Animator, not a Camera. The rig leaves it disabled, and enabling it
    // plays the opening glide.
    lm.StartingCamera = rig.introAnimator;
    lm.mainCamera = rig.mainCamera;
    lm.steeringSize = &active.wheel->transform();
    lm.breakbutton = active.release;
    lm.backinpanel = panels.backIn;
    lm.followPlayerscript = rig.followPlayer;
    lm.cameraFollowScript = rig.cameraFollow;
    lm.objectToRotate = rig.pivot;
    lm.player_transform = &car.parts.body->transform();
    lm.followplayer_transform = rig.followTransform;
    lm.player = &driver;
    // gui.levels below is filled from the same list, so both managers switch the same objects and
    // find level n at index n - 1.
    lm.Levels = courses.levels;
    lm.Nextbutton = panels.next;
    lm.homebutton = panels.home;
    lm.Skipbutton = panels.skip;
    lm.GamePlayPanelleft = left.root;
    lm.GamePlayPanelRight = right.root;
    lm.LevelFailedPanel = panels.failed.root;
    lm.LevelPassedPanel = panels.passed.root;
    lm.PausePanel = panels.pause.root;
    lm.CountDownPanel = panels.countdown.root;
    lm.SpeakerSound = &Speaker(scene, "SpeakerSound", nullptr, false);
    lm.SpeakerMusic = &Speaker(scene, "SpeakerMusic", engine::synth::MusicLoop(), true);
    lm.player_rigidbody = car.parts.rigidbody;
    lm.cameraTurningSpeed = panels.cameraSpeed;
    lm.carTurningAngle = panels.turningAngle;
    lm.steeringSizeSlider = panels.steeringSize;
    lm.currentLevelText = hud.level;
    lm.countDownText = panels.countdownDigit;
    // Despite the field's name, this is the filled ring round the countdown digit.
    lm.randomimage = panels.countdownRing;
    lm.fillbar = panels.loadingFill;
    lm.fillamount = panels.loadingPercent;
    lm.SetOrientationPanel = panels.orientation.root;
    lm.ParticleEffects = rig.celebration;

    // The GUI controller's references.
    gui.GamePlayPanel = hud.gameplayPanel;
    // The GUI manager holds the game-over and parked panels; the other five modals went to the
    // level manager above.
    gui.GameOverPanel = panels.gameOver.root;
    gui.GameWinpanel = panels.win.root;
    gui.LeftDrivePanel = left.root;
    gui.RightDrivePanel = right.root;
    gui.Message = hud.message;
    gui.levels = courses.levels;
    gui.Fialed = hud.hits;
    gui.coins = hud.coins;
    gui.LevelRewardCoins = panels.winCoins;
    gui.LevelRewarGems = panels.winGems;
    gui.Cars = car.bodies;

    // The driver's controls and the lamps they switch.
    const CarModel& shownModel = car.models[static_cast<size_t>(
        std::clamp(prefs::Get(store, keys::CarEquiped, 0), 0, static_cast<int>(car.models.size()) - 1))];
    // shownModel refers into the local car.models, so the pointers are copied out of it and the
    // reference itself must not be kept. Its index is clamped to the same range as in
    // BuildPlayerCar, so the lamps belong to the same body as the car's record.
    driver.CarBreakLights = shownModel.brakeLights;
    driver.CarReverseLights = shownModel.reverseLights;
    driver.racePadel = active.accelerator;
    driver.breakPadel = active.brake;
    // The mirror is two objects, the camera on the car and its frame on the canvas, and both start
    // hidden. The driver needs the pair, as showing one alone would leave an empty frame or a view
    // without one.
    driver.BackViewMirror = rig.mirrorCamera;
    driver.BackViewMirrorPanel = hud.mirrorFrame;
    driver.driveGear = left.driveGear;
    driver.reverseeGear = left.reverseGear;
    driver.DriveGearRight = right.driveGear;
    driver.ReverseGearRight = right.reverseGear;
    driver.mainCamera = rig.mainCamera;
    driver.fovSlider = active.zoom;
    // Only the driver's side is on screen, so its slider is the one that zooms.
    active.zoom->onValueChanged.AddListener([&driver](float) { driver.Zoom(); });

    // The mode dresser: look, headlights, timer and floor.
    GameObject& modeObject = scene.CreateObject("ModeManager");
    ModeManager& modes = modeObject.AddComponent<ModeManager>();
    ConfigureModeLook(modes, scene, sun, rig, courses.built, car.headlights);
    modes.CurrentLevel = hud.levelChip;
    modes.SkipButton = hud.skip;
    // Levels takes the common parent of the hundred roots, not the list, so switching one object
    // hides them all. ParingLevel takes the practice ground, which lies outside that parent.
    modes.Levels = courses.root;
    modes.ParingLevel = courses.practice;
    modes.revivebuttons = panels.reviveButtons;
    modes.TimerMode = hud.timer;
    modes.TimerClock = hud.timerClock;

    TimerMode& timer = hud.timer->AddComponent<TimerMode>();
    // The table is filled with the fallback time, then the current level's entry is replaced if
    // the course gives a time above 0: level 7 with 45 sets index 6 to 45. The range check guards
    // the index, since a level of 0 would turn into a huge size_t.
    timer.TimeToComplete.assign(kLevelCount, kFallbackTimeToComplete);
    if (courses.data.timeToComplete > 0.0f && level >= 1 && level <= kLevelCount)
        timer.TimeToComplete[static_cast<size_t>(level - 1)] = courses.data.timeToComplete;
    timer.timerImage = hud.timerRing;
    timer.Timer = hud.timerClock;

    // The chosen car's colours and wheels.
    GameObject& selectionObject = scene.CreateObject("CarSelectionManager");
    CarSelectionManager& selection = selectionObject.AddComponent<CarSelectionManager>();
    selection.SetColours(garage.colours);
    selection.CarController = car.parts.controller;
    selection.Player = car.parts.body;
    // Paint and root come from the equipped body, while the colliders and wheel hubs come from the
    // physics car, which is the same whichever body is shown.
    selection.TruckBody = shownModel.paint;
    selection.TruckColliders = car.parts.wheels;
    selection.TruckWheelHubs = car.parts.wheelVisuals;
    selection.Truck = shownModel.root;

    // The intro camera hands over to the follow camera.
    ShowLevel& show = rig.introObject->AddComponent<ShowLevel>();
    show.camerachangeanglebutton = hud.cameraAngle;
    show.mainCamera = &rig.mainCamera->gameObject();
    // This is the pivot's transform, not a camera: the main camera hangs below it by way of the
    // mount, so moving the pivot carries the view along.
    show.realCamera = rig.followTransform;
    show.scriptfollowplayer = rig.followPlayer;
}

} // namespace kerbside
