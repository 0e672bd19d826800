/*
 * Builds the garage scene in one pass: a night-lit showroom, two 3D set-ups around the same
 * origin, and a canvas of menu screens over them. BuildGarageScene loads the garage data, creates
 * the managers, then calls one builder per screen; the helpers before it wrap widget creation and
 * placement. The builders share state through pointers: each widget or object that has to change
 * later is stored in the MenuManager, StoreManager, RewardPanel or a shop. Button presses travel
 * back through lambdas that hold references to those components, so the components must live as
 * long as the buttons. Order counts: prices are set before the store screen prints them, and the
 * normal levels are built before the hard ones.
 */
#include "scenes/GarageScene.h"

#include "camera/MenuCamera.h"
#include "camera/RealtimeReflection.h"
#include "camera/RotateObject.h"
#include "camera/StoreCameraMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "garage/CatalogueManager.h"
#include "garage/GarageData.h"
#include "garage/StoreManager.h"
#include "level/GameSounds.h"
#include "look/Style.h"
#include "menu/GarageViews.h"
#include "menu/MenuFocus.h"
#include "menu/MenuManager.h"
#include "menu/MenuScreen.h"
#include "menu/MenuSystem.h"
#include "progress/CarItem.h"
#include "progress/CashManager.h"
#include "progress/GameSettings.h"
#include "progress/RewardManager.h"
#include "scenes/CarModel.h"
#include "scenes/DisplayCar.h"
#include "scenes/SceneKit.h"
#include "scenes/Speaker.h"
#include "vehicle/CarTuning.h"

#include <array>
#include <string>
#include <vector>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace style = kerbside::look::style;

namespace
{

// ---------------------------------------------------------------------------------------------------
// Small layout helpers.

template <typename T> T& Place(T& widget, Vec2 anchor, Vec2 position)
{
    // The widget's object must already carry a RectTransform, as the result is dereferenced
    // directly. Handing the current sizeDelta back keeps the size the widget was made with, so
    // anchor and offset are what change. Returning the widget lets callers wrap a look::Make...
    // call in Place and keep the reference.
    ui::RectTransform& r = *widget.gameObject().template GetComponent<ui::RectTransform>();
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

// Creates an empty UI object that fills its parent, so whatever is anchored inside it is anchored
// to the parent's own edges and corners.
GameObject& Stretched(Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = ui::CreateUIObject(scene, name, parent);
    o.GetComponent<ui::RectTransform>()->Stretch();
    return o;
}

/// A screen of the garage menu: a full-canvas root with its MenuScreen, active at load so the
/// screen stack finds it.
GameObject& Screen(Scene& scene, GameObject& canvas, const char* name)
{
    GameObject& root = Stretched(scene, name, canvas);
    root.AddComponent<MenuScreen>();
    return root;
}

// Colour and weight are set after MakeLabel, so they win over whatever the text role chose. The
// text comes back by reference because several callers still change its alignment or store its
// address for later updates.
ui::Text& Label(GameObject& parent, const std::string& name, std::string_view text, look::TextRole role,
                Vec2 size, Vec2 anchor, Vec2 position, Color color = style::kText, bool bold = false)
{
    ui::Text& t = Place(look::MakeLabel(parent, name, text, role, size), anchor, position);
    t.color = color;
    t.bold = bold;
    return t;
}

// The action is added as a listener and not assigned, so more can follow on the same button; the
// click sound attached at the end of BuildGarageScene relies on that. Actions passed in here
// capture managers by reference, so a manager must not be destroyed before its buttons.
look::StyledButton Button(GameObject& parent, const std::string& name, std::string_view label,
                          look::ButtonKind kind, Vec2 size, Vec2 anchor, Vec2 position,
                          std::function<void()> onClick, look::Sprite icon = look::Sprite::None)
{
    look::StyledButton b = look::MakeButton(parent, name, label, kind, size, icon);
    Place(b.button, anchor, position);
    b.button.onClick.AddListener(std::move(onClick));
    return b;
}

/// A coin (or gem) price chip: icon and number.
ui::Text& PriceChip(GameObject& parent, const char* name, int price, Vec2 anchor, Vec2 position,
                    look::Sprite icon = look::Sprite::Coin)
{
    ui::Image& chip = Place(look::MakePanel(parent, name, {170.0f, 56.0f}, Color{0.02f, 0.06f, 0.16f, 0.85f}),
                            anchor, position);
    // Half of the chip's height, 56 / 2 = 28, which turns both ends into half circles; change the
    // two together. Balance does the same with 90 and 45.
    chip.cornerRadius = 28.0f;
    Place(look::MakeIcon(chip.gameObject(), "Icon", icon, {44.0f, 44.0f},
                         icon == look::Sprite::Coin ? style::kCoin : style::kGem),
          {0.0f, 0.5f}, {8.0f, 0.0f});
    ui::Text& value = Label(chip.gameObject(), "Value", std::to_string(price), look::TextRole::Caption,
                            {110.0f, 50.0f}, {0.0f, 0.5f}, {56.0f, 0.0f}, style::kText, true);
    // What is returned is the number, not the chip, so that an owner can rewrite the price.
    // CatalogueRow reaches the chip as the parent of this text, so the number must stay a direct
    // child of it.
    value.alignment = ui::TextAnchor::MiddleLeft;
    return value;
}

// A larger relative of PriceChip for the player's totals, anchored to the parent's top right
// corner, so a negative x moves it inwards. The number starts at 0 and is returned for the menu to
// keep up to date.
ui::Text& Balance(GameObject& parent, const char* name, look::Sprite icon, Color iconColor, Vec2 position)
{
    ui::Image& chip = Place(look::MakePanel(parent, name, {280.0f, 90.0f}, Color{0.02f, 0.07f, 0.2f, 0.82f}),
                            {1.0f, 1.0f}, position);
    chip.cornerRadius = 45.0f;
    Place(look::MakeIcon(chip.gameObject(), "Icon", icon, {66.0f, 66.0f}, iconColor), {0.0f, 0.5f},
          {14.0f, 0.0f});
    ui::Text& value = Label(chip.gameObject(), "Value", "0", look::TextRole::Body, {180.0f, 80.0f},
                            {0.0f, 0.5f}, {92.0f, 0.0f}, style::kText, true);
    value.alignment = ui::TextAnchor::MiddleLeft;
    return value;
}

/// A title bar across the top of a screen with a back button.
void TitleBar(GameObject& screen, const char* title, MenuManager& menu)
{
    // Each title bar leads back through the same BackBtn call, so a screen needs no knowledge of
    // what lies beneath it. The label is empty because the arrow icon stands for it.
    Button(
        screen, "Back", "", look::ButtonKind::Icon, style::kIconButtonSize * 0.8f, {0.0f, 1.0f},
        {40.0f, -30.0f}, [&menu] { menu.BackBtn(); }, look::Sprite::ArrowLeft);
    Label(screen, "Title", title, look::TextRole::Heading, {900.0f, 90.0f}, {0.5f, 1.0f}, {0.0f, -42.0f},
          style::kText, true);
}

ui::Image& Card(GameObject& parent, const char* name, Vec2 size, Vec2 anchor, Vec2 position,
                Color color = style::kPanel)
{
    return Place(look::MakePanel(parent, name, size, color), anchor, position);
}

// ---------------------------------------------------------------------------------------------------
// The showroom: floor, back wall, light and the reflection probe.

struct Showroom
{
    // The platform and ring materials are used again by Platform(), after the room is finished.
    // The ring material also covers the low strip on the back wall, so a new ring colour changes
    // the strip and both platforms together.
    std::shared_ptr<Material> floor, platform, platformRing, wall;
};

Showroom MakeShowroom(Scene& scene)
{
    engine::RenderSettings& look = engine::RenderSettings::For(scene);
    look.ApplyNight();
    // These ambient values come after ApplyNight so that they have the last word; set before it,
    // they could be replaced by the preset's own.
    look.ambientSkyColor = Color{0.46f, 0.52f, 0.66f, 1};
    look.ambientGroundColor = Color{0.16f, 0.15f, 0.18f, 1};
    look.ambientIntensity = 1.0f;

    Showroom s;
    s.floor = Paint("ShowroomFloor", Color{0.09f, 0.1f, 0.13f, 1}, 0.85f);
    s.platform = Paint("Platform", Color{0.2f, 0.22f, 0.26f, 1}, 0.9f);
    s.platformRing = Glow("PlatformRing", Color{0.2f, 0.75f, 1.0f, 1}, Color{0.25f, 0.9f, 1.3f, 1});
    s.wall = Paint("Wall", Color{0.13f, 0.15f, 0.2f, 1}, 0.2f);

    PlaceMesh(scene, "Floor", Mesh::Plane(60.0f, 60.0f, 1.0f), s.floor, Vec3(0.0f, 0.0f, 0.0f));
    // Taking a box as centred on its position, 9 high at y 4.5 stands exactly on the floor, and
    // the back wall's front face lies at -9 + 0.2 = -8.8. The side walls reach from z -15 to 15,
    // past both cameras, and the side towards positive z, where the cameras stand, has no wall.
    PlaceMesh(scene, "BackWall", Mesh::Box(Vec3(40.0f, 9.0f, 0.4f)), s.wall, Vec3(0.0f, 4.5f, -9.0f));
    PlaceMesh(scene, "LeftWall", Mesh::Box(Vec3(0.4f, 9.0f, 30.0f)), s.wall, Vec3(-13.0f, 4.5f, 0.0f));
    PlaceMesh(scene, "RightWall", Mesh::Box(Vec3(0.4f, 9.0f, 30.0f)), s.wall, Vec3(13.0f, 4.5f, 0.0f));
    // A low neon line along the back wall, and lighter panels behind the bays that give the room
    // depth; nothing bright runs behind the buttons.
    PlaceMesh(scene, "WallStripLow", Mesh::Box(Vec3(26.0f, 0.05f, 0.05f)), s.platformRing,
              Vec3(0.0f, 0.35f, -8.75f));
    auto panel = Paint("WallPanel", Color{0.2f, 0.23f, 0.3f, 1}, 0.35f);
    // Panels 6 wide at a spacing of 7 leave a gap of 1 between them. At z -8.76 and 0.08 thick,
    // their backs touch the wall face at -8.8 without sharing their visible face with it, which
    // would make the two surfaces flicker.
    for (const float x : {-7.0f, 0.0f, 7.0f})
        PlaceMesh(scene, "WallPanel", Mesh::Box(Vec3(6.0f, 3.2f, 0.08f)), panel, Vec3(x, 2.4f, -8.76f));

    GameObject& key = scene.CreateObject("Directional Light");
    key.transform().SetEulerAngles(Vec3(52.0f, 150.0f, 0.0f));
    engine::Light& sun = key.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = Color{1.0f, 0.97f, 0.92f, 1};
    sun.intensity = 1.15f;
    sun.shadows = true;
    sun.shadowStrength = 0.7f;
    const std::array<Vec3, 3> spots{{{-4.0f, 6.5f, 3.5f}, {4.0f, 6.5f, 3.5f}, {0.0f, 7.0f, -3.0f}}};
    for (const Vec3& p : spots)
    {
        GameObject& o = scene.CreateObject("Spot");
        o.transform().SetPosition(p);
        // Each spot is turned towards a point 0.4 above the middle of the platform. None may be
        // placed straight above that point: the direction would then be parallel to the up vector,
        // and the roll of the rotation would be undefined.
        o.transform().SetRotation(
            engine::LookRotation(glm::normalize(Vec3(0.0f, 0.4f, 0.0f) - p), Vec3(0, 1, 0)));
        engine::Light& l = o.AddComponent<engine::Light>();
        l.type = engine::LightType::Spot;
        l.color = Color{1.0f, 0.96f, 0.9f, 1};
        l.intensity = 1.6f;
        // The range has to cover the distance to the target. The front pair are the farthest away,
        // at the square root of 4² + 6.1² + 3.5², about 8.1, so 14 reaches the car and the floor
        // around it.
        l.range = 14.0f;
        l.spotAngle = 55.0f;
    }
    // Shiny paint reflects the room from the camera's side.
    GameObject& probe = scene.CreateObject("Reflection Probe");
    probe.AddComponent<engine::ReflectionProbe>();
    probe.AddComponent<RealtimeReflection>();
    return s;
}

GameObject& Platform(Scene& scene, const Showroom& s, const char* name, engine::Transform* parent)
{
    GameObject& p =
        PlaceMesh(scene, name, Mesh::Cylinder(3.1f, 0.16f, 48), s.platform, Vec3(0.0f, 0.08f, 0.0f), parent);
    PlaceMesh(scene, "Ring", Mesh::Cylinder(3.18f, 0.05f, 48), s.platformRing, Vec3(0.0f, -0.04f, 0.0f),
              &p.transform());
    return p;
}

// ---------------------------------------------------------------------------------------------------
// Cars: a body from the car's data with its four dressed wheels and its own rim finish.

struct DisplayCar
{
    // Carries what BuildDisplayCar made to whoever takes the car over: the showroom display or a
    // CarItem. The objects belong to the scene, and the materials are the same ones handed to the
    // car's meshes, so a holder can recolour the car without searching through it.
    GameObject* root = nullptr;
    std::shared_ptr<Material> paint;
    std::shared_ptr<Material> rim;
    std::array<GameObject*, 2> sensors{}; ///< rear set, front set
    ShowCar show;
};

/// Round sensor heads set into a bumper, facing out; hidden until a sensor is fitted.
GameObject* SensorSet(Scene& scene, engine::Transform& body, const CarTuning& tuning, bool front, int count)
{
    // Made on the first call and then shared by the sensor heads of all cars, for as long as the
    // program runs. A change to this material would therefore show on each of them at once.
    static std::shared_ptr<Material> head =
        Glow("SensorHead", Color{0.1f, 0.6f, 0.9f, 1}, Color{0.2f, 1.0f, 1.5f, 1});
    // The first box of the tuning serves as the lower body whose ends are the bumpers, so the
    // order of the boxes matters here. A tuning without boxes falls back to a default CarBox
    // instead of reading an empty list.
    const CarBox lower = tuning.boxes.empty() ? CarBox{} : tuning.boxes.front();
    GameObject& set = scene.CreateObject(front ? "FrontSensors" : "RearSensors", &body);
    // Half the box length from its centre gives the bumper's face, and 0.03 more lets the heads
    // stand out of it. With a centre at 0 and a length of 4, the front set lies at 2.03 and the
    // rear set at -2.03, so positive z is the car's front.
    const float z = lower.center.z + (front ? 0.5f : -0.5f) * lower.size.z + (front ? 0.03f : -0.03f);
    const float y = lower.center.y - lower.size.y * 0.15f;
    for (int k = 0; k < count; ++k)
    {
        // Spreads the heads evenly about the middle, 0.26 of the car's width apart. Four heads on
        // a car 2 wide get the factors -1.5, -0.5, 0.5 and 1.5, which is x = -0.78, -0.26, 0.26
        // and 0.78; a single head would land at 0.
        const float x =
            (static_cast<float>(k) - (static_cast<float>(count) - 1.0f) * 0.5f) * lower.size.x * 0.26f;
        // The quarter turn about x lays the upright cylinder down, so that its flat end faces
        // along the car. Parenting it to the set lets one SetActive call show or hide the whole
        // row.
        PlaceMesh(scene, "Sensor", Mesh::Cylinder(0.055f, 0.04f, 12), head, Vec3(x, y, z), &set.transform(),
                  Vec3(90.0f, 0.0f, 0.0f));
    }
    set.SetActive(false);
    return &set;
}

// Called twice for each catalogue entry, once for the showroom and once for the store, so the two
// set-ups share no car objects. The caller has to pass on what it wants to change later from the
// returned struct, since nothing else here records it.
DisplayCar BuildDisplayCar(Scene& scene, engine::Transform* parent, const CarTuning& tuning,
                           const std::string& carFile, const std::string& name)
{
    DisplayCar car;
    GameObject& root = scene.CreateObject(name, parent);
    car.root = &root;
    // Standing on the platform: the body sits its wheels' radius above the floor.
    GameObject& body = scene.CreateObject("Body", &root.transform());
    // 0.16 is the platform's thickness; the rest lifts the body so that the rear tyres touch its
    // top when the root is at floor height. With radius 0.3 and mount height 0.1 the body goes to
    // 0.16 + 0.3 - 0.1 = 0.36, the wheel centre to 0.46, and the tyre's lowest point to 0.46 - 0.3
    // = 0.16.
    body.transform().SetLocalPosition(Vec3(0.0f, 0.16f + tuning.rear.radius - tuning.rear.mount.y, 0.0f));
    const CarStyle style = StyleForCar(carFile);
    CarModel model = BuildCarModel(scene, body.transform(), tuning, style, CarItem::PaintColours()[0]);
    car.paint = model.paint;
    // A model may come without reverse lights, hence the check. A car on display is not reversing,
    // so they start dark.
    if (model.reverseLights)
        model.reverseLights->SetActive(false);
    car.show = DressShowCar(root, model, tuning, style); // lamps blinking, beams on H, the door on O
    car.rim = Paint("Rim", CarItem::RimColours()[0], 0.8f);
    car.sensors = {SensorSet(scene, body.transform(), tuning, false, 4),
                   SensorSet(scene, body.transform(), tuning, true, 2)};
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear, and even numbers are on the left, at
    // negative x. Wheel 3, for example, takes the rear axle and the positive mount.x. The mount
    // describes one side and the other is its mirror image.
    for (int w = 0; w < 4; ++w)
    {
        const AxleSetup& axle = w < 2 ? tuning.front : tuning.rear;
        const bool left = w % 2 == 0;
        GameObject& wheel = scene.CreateObject("Wheel", &body.transform());
        wheel.transform().SetLocalPosition(
            Vec3(left ? -axle.mount.x : axle.mount.x, axle.mount.y, axle.mount.z));
        DressWheel(scene, wheel, axle.radius, left);
        // DressWheel adds the parts of the wheel, and the rim is found among the direct children
        // by its name, so the name here must match the one given there. All four rims then share
        // the car's rim material, and one colour change reaches them together.
        for (engine::Transform* child : wheel.transform().Children())
            if (child->gameObject().name == "Rim")
                if (auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>())
                    renderer->SetSharedMaterial(car.rim);
    }
    return car;
}

// Reads the tuning from cars/<name>.json below the assets directory. When no tuning comes back, a
// default one is used, so the car is still built and the lists that run parallel to the catalogue
// keep their length.
CarTuning TuningFor(const std::filesystem::path& assetsDir, const std::string& name)
{
    std::optional<CarTuning> tuning = LoadCarTuning((assetsDir / "cars" / (name + ".json")).string());
    return tuning.value_or(CarTuning{});
}

// ---------------------------------------------------------------------------------------------------
// The 3D set-ups: the main screen's showroom and the car store.

struct Setups
{
    // BuildSetups fills each of these pointers, and the scene owns what they point to. The store's
    // camera needs no entry, as it is a child of storeGarage; the main camera has no parent and
    // must be handed to the menu on its own.
    GameObject* mainGarage = nullptr;
    GameObject* storeGarage = nullptr;
    GameObject* mainCamera = nullptr;
    StoreManager* store = nullptr;
    ShowroomDisplay* display = nullptr;
    std::vector<ShowCar> showroomCars; ///< the main screen's, in the display's order
};

// Places a camera by eye point and target in world space, whatever its parent. The two points must
// differ, and the target must not lie straight above or below the eye, or the look rotation has no
// defined result. Both garage cameras get the same tag, so only the object name tells them apart.
engine::Camera& MakeCamera(Scene& scene, const char* name, engine::Transform* parent, Vec3 eye, Vec3 target)
{
    GameObject& o = scene.CreateObject(name, parent);
    o.tag = "MainCamera";
    o.transform().SetPosition(eye);
    o.transform().SetRotation(engine::LookRotation(glm::normalize(target - eye), Vec3(0, 1, 0)));
    engine::Camera& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.backgroundColor = Color{0.05f, 0.06f, 0.1f, 1};
    camera.farClipPlane = 120.0f;
    return camera;
}

// Builds the room once and sets both garages into it around the same origin. Their platforms and
// cars overlap if both are visible; neither is hidden here, and both roots go to the MenuManager.
// The store's cars are separate copies, built from the same entries in the same order as the
// showroom's.
Setups BuildSetups(Scene& scene, const std::filesystem::path& assetsDir, const GarageData& garage)
{
    const Showroom room = MakeShowroom(scene);
    Setups set;

    // Main screen: the equipped car turning on the platform, the others parked at the back.
    GameObject& mainGarage = scene.CreateObject("MainGarage");
    set.mainGarage = &mainGarage;
    GameObject& turning = Platform(scene, room, "TurningPlatform", &mainGarage.transform());
    RotateObject& spin = turning.AddComponent<RotateObject>();
    spin.rotation = Vec3(0.0f, 14.0f, 0.0f);
    spin.space = RotateObject::Space::World;
    // An empty object below the turning platform, so that whatever is parented to it turns along
    // without a RotateObject of its own.
    GameObject& onPlatform = scene.CreateObject("CarSpot", &turning.transform());
    onPlatform.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    ShowroomDisplay& display = mainGarage.AddComponent<ShowroomDisplay>();
    display.platform = &onPlatform.transform();
    // The other three parked along the back wall, noses out, as a dealer lines them up.
    const std::array<std::pair<Vec3, float>, 3> bays{
        {{{-5.6f, 0.0f, -5.6f}, 28.0f}, {{5.6f, 0.0f, -5.6f}, -28.0f}, {{0.0f, 0.0f, -6.6f}, 0.0f}}};
    // The yaw turns a car's nose, which points along positive z, towards the middle of the room:
    // the bay at x -5.6 turns by 28 towards positive x, and the one at 5.6 mirrors it. Setting the
    // angles in world space gives the same result as local ones while MainGarage is unrotated.
    for (const auto& [position, yaw] : bays)
    {
        GameObject& bay = scene.CreateObject("Bay", &mainGarage.transform());
        bay.transform().SetLocalPosition(position);
        bay.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
        display.bays.push_back(&bay.transform());
    }
    // The display's four lists and showroomCars grow together, so index i means
    // garage.storeCars[i] in all of them. An entry must be added to all five or to none; otherwise
    // one car would be matched with another's paint, rims, sensors or lamps.
    for (const StoreCarEntry& entry : garage.storeCars)
    {
        DisplayCar car = BuildDisplayCar(scene, &mainGarage.transform(), TuningFor(assetsDir, entry.carFile),
                                         entry.carFile, entry.name + " (showroom)");
        display.models.push_back(car.root);
        display.paints.push_back(car.paint);
        display.rims.push_back(car.rim);
        display.sensors.push_back(car.sensors);
        set.showroomCars.push_back(car.show);
    }
    set.display = &display;
    engine::Camera& mainCamera =
        MakeCamera(scene, "MainCamera", nullptr, Vec3(0.0f, 3.9f, 10.5f), Vec3(0.0f, 0.9f, -1.6f));
    set.mainCamera = &mainCamera.gameObject();

    // Car store: one car at a time on its own platform; a finger turns it, the camera glides
    // between the paint, rim and sensor views.
    GameObject& storeGarage = scene.CreateObject("StoreGarage");
    set.storeGarage = &storeGarage;
    GameObject& platform = Platform(scene, room, "StorePlatform", &storeGarage.transform());
    (void)platform;
    // A finger spins the car about its vertical axis; tilting a car on a platform only looks broken.
    MenuCamera& turntable = storeGarage.AddComponent<MenuCamera>();
    // With both limits at 0, the vertical angle has no range to move in, which leaves the turn
    // about the upright axis.
    turntable.yMinLimit = 0.0f;
    turntable.yMaxLimit = 0.0f;
    GameObject& storeObject = scene.CreateObject("StoreManager", &storeGarage.transform());
    StoreManager& store = storeObject.AddComponent<StoreManager>();
    set.store = &store;
    for (const StoreCarEntry& entry : garage.storeCars)
    {
        DisplayCar car = BuildDisplayCar(scene, &storeGarage.transform(), TuningFor(assetsDir, entry.carFile),
                                         entry.carFile, entry.name);
        CarItem& item = car.root->AddComponent<CarItem>();
        ApplyStoreCarEntry(item, entry);
        item.Body = car.root;
        item.BodyMaterial = car.paint;
        item.RimMaterial = car.rim;
        item.SensorMarks = car.sensors;
        // Comes last for a reason: the entry has to fill the item first, as the paint number is
        // read from it, and the item must already know the material of this particular car.
        item.ChangeColour(item.Paint);
        store.cars.push_back(&item);
    }
    engine::Camera& storeCamera = MakeCamera(scene, "StoreCamera", &storeGarage.transform(),
                                             Vec3(5.8f, 2.5f, 7.6f), Vec3(0.0f, 0.7f, 0.0f));
    StoreCameraMovement& glide = storeCamera.gameObject().AddComponent<StoreCameraMovement>();
    // Creates an empty marker at a world position inside the store set-up. The references it
    // captures are good enough because the lambda is not kept beyond this function.
    auto point = [&scene, &storeGarage](const char* name, Vec3 at)
    {
        GameObject& o = scene.CreateObject(name, &storeGarage.transform());
        o.transform().SetPosition(at);
        return &o;
    };
    // The same coordinates as the eye of StoreCamera above, so the camera already stands at its
    // general view when the store opens. Move one and the other has to follow. The other two
    // points serve the rim and sensor views.
    glide.GenralPoint = point("GenralPoint", Vec3(5.8f, 2.5f, 7.6f));
    glide.RimPoint = point("RimPoint", Vec3(7.4f, 1.5f, 5.0f));
    glide.DecalePoint = point("DecalePoint", Vec3(-5.4f, 2.8f, 6.8f));
    return set;
}

// ---------------------------------------------------------------------------------------------------
// Screens.

struct Canvas
{
    GameObject* root = nullptr;
    MenuManager* menu = nullptr;
};

// Builds the first screen and connects two things beyond its buttons: the due badge goes to the
// reward panel, and the dashboard is tied to the showroom display. BuildSetups must have run
// before it, because the callback takes a copy of the finished car list.
void MainScreen(Scene& scene, GameObject& canvas, MenuManager& menu, RewardPanel& reward, Setups& set)
{
    GameObject& screen = Screen(scene, canvas, "MainPanel");
    ui::Text& brand = Label(screen, "Brand", "KERBSIDE GARAGE", look::TextRole::Title, {1100.0f, 120.0f},
                            {0.0f, 1.0f}, {50.0f, -30.0f}, style::kPrimary, true);
    brand.alignment = ui::TextAnchor::MiddleLeft;
    Label(screen, "Tagline", "Pick your ride, make it yours", look::TextRole::Body, {900.0f, 60.0f},
          {0.0f, 1.0f}, {54.0f, -150.0f}, style::kTextMuted)
        .alignment = ui::TextAnchor::MiddleLeft;

    // Left column: the small buttons.
    const float x = 50.0f;
    // The five buttons of this column are 100 high and step down by 120, from 290 to -190, which
    // leaves 20 between them. The offsets are measured from the middle of the left edge.
    Button(
        screen, "Setting", "SETTINGS", look::ButtonKind::Secondary, {380.0f, 100.0f}, {0.0f, 0.5f},
        {x, 290.0f}, [&menu] { menu.Setting(); }, look::Sprite::Settings);
    Button(
        screen, "More", "MORE GAMES", look::ButtonKind::Secondary, {380.0f, 100.0f}, {0.0f, 0.5f},
        {x, 170.0f}, [&menu] { menu.MoreBtn(); }, look::Sprite::Play);
    Button(
        screen, "About", "ABOUT", look::ButtonKind::Secondary, {380.0f, 100.0f}, {0.0f, 0.5f}, {x, 50.0f},
        [&menu] { menu.AboutUS(); }, look::Sprite::Star);
    Button(
        screen, "Rate", "RATE US", look::ButtonKind::Secondary, {380.0f, 100.0f}, {0.0f, 0.5f}, {x, -70.0f},
        [&menu] { menu.Ratebtn(); }, look::Sprite::Trophy);
    Button(
        screen, "Share", "SHARE", look::ButtonKind::Secondary, {380.0f, 100.0f}, {0.0f, 0.5f}, {x, -190.0f},
        [&menu] { menu.Share(); }, look::Sprite::Next);

    // Right column: daily reward and free coins.
    look::StyledButton daily = Button(
        screen, "DailyReward", "DAILY REWARD", look::ButtonKind::Success, {420.0f, 110.0f}, {1.0f, 0.5f},
        {-50.0f, 120.0f}, [&menu] { menu.DailyRewardBtn(); }, look::Sprite::Gift);
    // A child of the daily reward button, so it moves and hides with it. It hangs over the
    // button's top right corner by 14 each way, and its radius of 27, half of 54, makes it a
    // circle. RewardPanel receives the object so that it can switch it.
    ui::Image& badge =
        Place(look::MakePanel(daily.button.gameObject(), "Due", {54.0f, 54.0f}, style::kDanger), {1.0f, 1.0f},
              {14.0f, 14.0f});
    badge.cornerRadius = 27.0f;
    Label(badge.gameObject(), "Mark", "!", look::TextRole::Body, {54.0f, 54.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
          style::kText, true);
    reward.dueBadge = &badge.gameObject();
    Button(
        screen, "FreeCoins", "FREE COINS", look::ButtonKind::Secondary, {420.0f, 110.0f}, {1.0f, 0.5f},
        {-50.0f, -10.0f}, [&menu] { menu.FreeCoins(); }, look::Sprite::Video);

    // Bottom: leave, play.
    Button(
        screen, "Home", "", look::ButtonKind::Icon, style::kIconButtonSize, {0.0f, 0.0f}, {50.0f, 40.0f},
        [&menu] { menu.HomeBtn(); }, look::Sprite::Home);
    Button(
        screen, "Exit", "", look::ButtonKind::Icon, style::kIconButtonSize, {0.0f, 0.0f}, {210.0f, 40.0f},
        [&menu] { menu.Exitbtn(); }, look::Sprite::Close);
    // This button and PLAY are 420 wide and their offsets are 470 apart, which leaves 50 between
    // them.
    Button(
        screen, "Garage", "GARAGE", look::ButtonKind::Secondary, {420.0f, 130.0f}, {1.0f, 0.0f},
        {-520.0f, 50.0f}, [&menu] { menu.CarStoreBtn(); }, look::Sprite::Car);
    Button(
        screen, "Play", "PLAY", look::ButtonKind::Primary, {420.0f, 130.0f}, {1.0f, 0.0f}, {-50.0f, 50.0f},
        [&menu] { menu.Playbtn(); }, look::Sprite::Play);

    // The car on the platform's dashboard, in the right column between the free coins and the play
    // buttons, clear of the platform it turns on: its needles, numbers and rev bar sweep with its
    // lamps. Only that car drives it; the cars parked at the back let go of it.
    ShowDash dash = BuildShowDash(screen);
    Place(*dash.card->GetComponent<ui::RectTransform>(), {1.0f, 0.5f}, {-50.0f, -212.0f});
    // The car list and the dash are captured by value, because both the Setups and this function's
    // locals are gone by the time the display calls back. The number it passes is an index in the
    // display's order, the order in which showroomCars was filled.
    if (set.display)
        set.display->onArranged = [cars = set.showroomCars, dash](std::size_t shown)
        { PutOnShow(cars, shown, &dash); };
}

/// One catalogue row: swatch buttons with their lock mark (child 0) and price tag (child 1).
std::vector<GameObject*> CatalogueRow(Scene& scene, GameObject& panel, const std::function<int(int)>& prices,
                                      bool freeFirst, int count, const std::vector<Color>& swatches,
                                      const std::vector<std::string>& names, std::function<void(int)> onPick)
{
    std::vector<GameObject*> entries;
    const float width = 230.0f, gap = 30.0f;
    // Centre of the first button, chosen so that the row is centred in its panel. Five buttons
    // take 5 * 230 + 4 * 30 = 1270, so the first sits at -635 + 115 = -520 and the rest follow
    // every 260, up to 520. Two buttons land at -130 and 130.
    const float start =
        -(static_cast<float>(count) * width + static_cast<float>(count - 1) * gap) * 0.5f + width * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        // The names are indexed without a length check, so the list must hold at least count
        // entries. Swatches may be fewer or none at all; the sensor row passes an empty list and
        // gets no colour dots.
        look::StyledButton b = look::MakeButton(panel, names[static_cast<std::size_t>(i)], "",
                                                look::ButtonKind::Secondary, {width, 210.0f});
        Place(b.button, {0.5f, 0.5f}, {start + static_cast<float>(i) * (width + gap), 10.0f});
        GameObject& entry = b.button.gameObject();
        // The marks first, as the shops hide children 0 and 1 once the item is owned; an item owned
        // from the start has none to show.
        ui::Image& lock =
            Place(look::MakeIcon(entry, "Lock", look::Sprite::Lock, {44.0f, 44.0f}, style::kText),
                  {1.0f, 1.0f}, {-10.0f, -8.0f});
        // The price is asked for once, while the row is being built, and written as plain text.
        // The shop must therefore have its prices before this runs, and a later change of them
        // does not reach the tag.
        ui::Text& tag = PriceChip(entry, "Price", prices(i), {0.5f, 0.0f}, {0.0f, 10.0f});
        const bool free = i == 0 && freeFirst;
        lock.gameObject().SetActive(!free);
        // The text's parent is the chip, so the whole tag disappears, icon included, and not just
        // the number.
        tag.transform().Parent()->gameObject().SetActive(!free);
        if (static_cast<std::size_t>(i) < swatches.size())
        {
            ui::Image& swatch =
                Place(look::MakePanel(entry, "Swatch", {96.0f, 96.0f}, swatches[static_cast<std::size_t>(i)]),
                      {0.5f, 0.5f}, {0.0f, 8.0f});
            swatch.cornerRadius = 48.0f;
            // The dot covers the middle of the button; as a ray target it would catch the press
            // meant for the button below it.
            swatch.raycastTarget = false;
        }
        Label(entry, "Name", names[static_cast<std::size_t>(i)], look::TextRole::Caption, {170.0f, 40.0f},
              {0.0f, 1.0f}, {12.0f, -8.0f}, style::kText, true)
            .alignment = ui::TextAnchor::MiddleLeft;
        // Each listener keeps its own copy of the action and of the index. A reference to either
        // would outlive the loop and the function's parameter.
        b.button.onClick.AddListener([onPick, i] { onPick(i); });
        entries.push_back(&entry);
    }
    (void)scene;
    return entries;
}

struct StoreWidgets
{
    GameObject* play = nullptr;
    GameObject* buy = nullptr;
    ui::Text* price = nullptr;
};

// Wires four parties to one screen: the StoreManager gets the buy and select buttons with the
// price, StoreReadout the name, ratings and marks, MenuManager the three panels, and each shop the
// entries of its row. All three shops must already hold their prices.
void CarStoreScreen(Scene& scene, GameObject& canvas, MenuManager& menu, StoreManager& store,
                    PaintManager& paints, RimManager& rims, SensorManager& sensors)
{
    GameObject& screen = Screen(scene, canvas, "CarStore");
    TitleBar(screen, "CAR STORE", menu);
    StoreReadout& readout = screen.AddComponent<StoreReadout>();

    // The car's name and ratings on the left.
    ui::Image& info = Card(screen, "CarInfo", {520.0f, 470.0f}, {0.0f, 1.0f}, {40.0f, -170.0f},
                           Color{0.03f, 0.09f, 0.22f, 0.82f});
    readout.carName = &Label(info.gameObject(), "CarName", "", look::TextRole::Heading, {480.0f, 80.0f},
                             {0.5f, 1.0f}, {0.0f, -20.0f}, style::kPrimary, true);
    const char* ratingNames[] = {"SPEED", "POWER", "BRAKES", "HANDLING"};
    for (int r = 0; r < 4; ++r)
    {
        const float y = -120.0f - 70.0f * static_cast<float>(r);
        Label(info.gameObject(), ratingNames[r], ratingNames[r], look::TextRole::Caption, {180.0f, 40.0f},
              {0.0f, 1.0f}, {24.0f, y}, style::kTextMuted, true)
            .alignment = ui::TextAnchor::MiddleLeft;
        look::StyledProgressBar bar = look::MakeProgressBar(
            info.gameObject(), std::string("Rating") + ratingNames[r], {270.0f, 26.0f}, style::kTeal);
        Place(bar.back, {0.0f, 1.0f}, {220.0f, y - 8.0f});
        // The bars are stored in the order of ratingNames: 0 speed, 1 power, 2 brakes, 3 handling.
        // Whoever fills them has to keep to this order, as the readout gets no names.
        readout.ratings[static_cast<std::size_t>(r)] = &bar.fill;
    }
    ui::Image& equipped =
        Card(info.gameObject(), "Equipped", {250.0f, 56.0f}, {0.5f, 0.0f}, {0.0f, 18.0f}, style::kSuccess);
    equipped.cornerRadius = 28.0f;
    Label(equipped.gameObject(), "Text", "EQUIPPED", look::TextRole::Caption, {240.0f, 50.0f}, {0.5f, 0.5f},
          {0, 0}, style::kText, true);
    readout.equippedMark = &equipped.gameObject();

    // Browse arrows either side of the car.
    Button(
        screen, "Previous", "", look::ButtonKind::Icon, style::kIconButtonSize, {0.0f, 0.5f}, {600.0f, 60.0f},
        [&store] { store.Previous(); }, look::Sprite::ArrowLeft);
    Button(
        screen, "Next", "", look::ButtonKind::Icon, style::kIconButtonSize, {1.0f, 0.5f}, {-60.0f, 60.0f},
        [&store] { store.Next(); }, look::Sprite::ArrowRight);
    ui::Image& lock =
        Place(look::MakeIcon(screen, "CarLocked", look::Sprite::Lock, {110.0f, 110.0f}, style::kText),
              {0.5f, 0.5f}, {120.0f, 250.0f});
    readout.lockMark = &lock.gameObject();

    // Buy (with its price) or select, bottom right.
    look::StyledButton buy = Button(screen, "Buy", "BUY", look::ButtonKind::Primary, {420.0f, 130.0f},
                                    {1.0f, 0.0f}, {-50.0f, 400.0f}, [&store] { store.BuyBtn(); });
    store.Buy = &buy.button.gameObject();
    // The chip is a child of the buy button, just above its top edge, so the price goes away
    // together with the button. The 0 is a placeholder for the StoreManager, which holds the text
    // from here on.
    store.price = &PriceChip(buy.button.gameObject(), "Price", 0, {0.5f, 1.0f}, {0.0f, 66.0f});
    // Has the same anchor, offset and size as the buy button, so the two cover each other and are
    // meant to be shown one at a time. The StoreManager receives both objects, while the press
    // itself goes to the menu and leads on to the choice of mode.
    look::StyledButton play = Button(
        screen, "PlayCar", "SELECT", look::ButtonKind::Success, {420.0f, 130.0f}, {1.0f, 0.0f},
        {-50.0f, 400.0f}, [&menu] { menu.Modebtn(); }, look::Sprite::Play);
    store.Play = &play.button.gameObject();
    readout.selectLabel = play.label;

    // Tabs and their panels along the bottom.
    const std::array<std::pair<const char*, std::function<void()>>, 3> tabs{{
        {"PAINT", [&menu] { menu.Paint(); }},
        {"RIMS", [&menu] { menu.Rim(); }},
        {"SENSORS", [&menu] { menu.Decale(); }},
    }};
    auto panel = [&](const char* name)
    {
        ui::Image& p = Card(screen, name, {1300.0f, 270.0f}, {0.0f, 0.0f}, {40.0f, 20.0f},
                            Color{0.03f, 0.09f, 0.22f, 0.86f});
        return &p.gameObject();
    };
    // The three panels share one rectangle and lie on top of each other, so just one should be
    // open at a time. They are filled while active; the rim and sensor panels are switched off at
    // the end.
    GameObject* paintPanel = panel("PaintPanel");
    GameObject* rimPanel = panel("RimPanel");
    GameObject* sensorPanel = panel("DecalePanel");
    // Runs parallel to the tabs array: panel t belongs to tab t. A new tab needs an entry in both,
    // in the same place, or its mark would light up for the wrong panel.
    const std::array<GameObject*, 3> tabPanels{paintPanel, rimPanel, sensorPanel};
    for (std::size_t t = 0; t < tabs.size(); ++t)
    {
        // The tabs are 250 wide and start at 40, 310 and 580, which leaves 20 between them. Each
        // button gets a copy of its action, as the array itself ends with this function.
        look::StyledButton tab = Button(screen, std::string("Tab") + tabs[t].first, tabs[t].first,
                                        look::ButtonKind::Secondary, {250.0f, 80.0f}, {0.0f, 0.0f},
                                        {40.0f + 270.0f * static_cast<float>(t), 300.0f}, tabs[t].second);
        // The open tab lights up, the others sit back.
        TabMark& mark = tab.button.gameObject().AddComponent<TabMark>();
        mark.panel = tabPanels[t];
        mark.background = &tab.background;
        mark.label = tab.label;
        mark.shownColor = style::kPrimary;
        mark.hiddenColor = Color{0.05f, 0.22f, 0.36f, 0.92f};
        mark.shownText = style::kTextDark;
        mark.hiddenText = style::kText;
    }
    menu.PaintPanel = paintPanel;
    menu.RimPanel = rimPanel;
    menu.DecalePanel = sensorPanel;

    const auto& paintColours = CarItem::PaintColours();
    const auto& rimColours = CarItem::RimColours();
    paints.paints = CatalogueRow(
        scene, *paintPanel, [&paints](int i) { return paints.PriceOf(i); }, true, 5,
        {paintColours.begin(), paintColours.end()}, {"RED", "GREEN", "YELLOW", "BLUE", "WHITE"},
        [&menu, &paints](int i)
        {
            // Asking a second time after the purchase covers both outcomes with one press: if the
            // paint is now unlocked, it is applied at once, and if the purchase did not go
            // through, the car keeps its colour. A paint already owned skips the purchase.
            if (!paints.isUnlocked(i))
                paints.BuyPaint(i);
            if (paints.isUnlocked(i))
                menu.Colour(i);
        });
    rims.Rims = CatalogueRow(
        scene, *rimPanel, [&rims](int i) { return rims.PriceOf(i); }, true, 5,
        {rimColours.begin(), rimColours.end()}, {"SILVER", "BLACK", "GOLD", "RED", "BLUE"},
        [&menu, &rims](int i)
        {
            // The same buy-then-ask-again order as for the paints, with Rim(i) as the call that
            // fits the choice; the overload without an argument is the one the tab uses.
            if (!rims.isUnlocked(i))
                rims.BuyRim(i);
            if (rims.isUnlocked(i))
                menu.Rim(i);
        });
    // Sensor buttons count from 1; the prices follow the button number.
    sensors.Sensors = CatalogueRow(
        scene, *sensorPanel, [&sensors](int i) { return sensors.PriceOf(i + 1); }, false, 2, {},
        {"REAR", "FULL"},
        [&menu, &sensors](int i)
        {
            // Two ways of counting meet here: isUnlocked and Sensor take the entry's index,
            // BuySensor and PriceOf the button number. REAR is index 0 and button 1, FULL is index
            // 1 and button 2. Unlike the other two rows, a purchase is not followed by the menu
            // call in the same press.
            if (sensors.isUnlocked(i))
                menu.Sensor(i);
            else
                sensors.BuySensor(i + 1);
        });
    // What a sensor buys is lives: a heart with the level's life total on it (the sensor value + 2).
    for (std::size_t i = 0; i < sensors.Sensors.size(); ++i)
    {
        const int lives = SensorManager::SensorValue(static_cast<int>(i)) + 2;
        // Added after the row is complete, so the lock and the price tag keep their places as
        // children 0 and 1. The life total is written once from the sensor's value and is not
        // refreshed afterwards.
        ui::Image& heart =
            Place(look::MakeIcon(*sensors.Sensors[i], "Heart", look::Sprite::Heart, {104.0f, 104.0f}),
                  {0.5f, 0.5f}, {0.0f, 10.0f});
        heart.raycastTarget = false;
        Label(heart.gameObject(), "Lives", std::to_string(lives), look::TextRole::Body, {100.0f, 60.0f},
              {0.5f, 0.5f}, {0.0f, 4.0f}, style::kText, true);
    }
    // The paint panel stays active, so the store starts with the paints open. Hiding waits until
    // here, when the rows and hearts are in place.
    rimPanel->SetActive(false);
    sensorPanel->SetActive(false);
}

/// A big mode card: the icon above its name, a line of detail along the bottom.
look::StyledButton ModeCard(GameObject& screen, const char* name, const char* label, look::ButtonKind kind,
                            float x, look::Sprite icon, Color iconColor, const char* hint, Color hintColor,
                            std::function<void()> onClick)
{
    // The button is created without an icon of its own, and a large one is placed near its top
    // edge instead. The offset x moves the card from the middle of the screen, so -320 and 320 put
    // two cards 560 wide side by side with 80 between them.
    look::StyledButton card =
        Button(screen, name, label, kind, {560.0f, 360.0f}, {0.5f, 0.5f}, {x, -20.0f}, std::move(onClick));
    Place(look::MakeIcon(card.button.gameObject(), "Icon", icon, {150.0f, 150.0f}, iconColor), {0.5f, 1.0f},
          {0.0f, -34.0f});
    // The styled button may come without a label. When there is one, it moves down by 30 to make
    // room for the icon, and its size is capped at heading size.
    if (card.label)
    {
        card.label->rectTransform().anchoredPosition = {0.0f, -30.0f};
        card.label->maxSize = style::kHeading;
    }
    Label(card.button.gameObject(), "Hint", hint, look::TextRole::Caption, {500.0f, 50.0f}, {0.5f, 0.0f},
          {0.0f, 30.0f}, hintColor, true);
    return card;
}

void ModeScreen(Scene& scene, GameObject& canvas, MenuManager& menu)
{
    GameObject& screen = Screen(scene, canvas, "ModePanel");
    look::MakeDim(screen, "Dim");
    TitleBar(screen, "CHOOSE MODE", menu);
    // The argument picks the list: 0 for the normal levels, 1 for the hard ones. The level ranges
    // on the cards, and the 25 in the lock's text, are typed in, while LevelScreen counts with
    // MenuManager::kLevelsPerScreen; a change of that constant has to be carried over here by
    // hand.
    ModeCard(screen, "Normal", "NORMAL", look::ButtonKind::Primary, -320.0f, look::Sprite::Car,
             style::kTextDark, "Levels 1 to 25", style::kTextDark, [&menu] { menu.ShowLevels(0); });
    look::StyledButton hard =
        ModeCard(screen, "Hard", "HARD", look::ButtonKind::Danger, 320.0f, look::Sprite::Trophy,
                 Color::White(), "Levels 26 to 50", style::kText, [&menu] { menu.ShowLevels(1); });
    // Locked from the start, and the menu gets the button so that it can open it. Until something
    // sets interactable again, the hard levels cannot be reached from this card.
    hard.button.interactable = false;
    menu.HardMode = &hard.button;
    // The lock and what opens it go together once the hard levels open.
    ui::Image& lock =
        Place(look::MakeIcon(hard.button.gameObject(), "Lock", look::Sprite::Lock, {90.0f, 90.0f}),
              {1.0f, 1.0f}, {-20.0f, -20.0f});
    Label(lock.gameObject(), "Needs", "Clear 25 levels first", look::TextRole::Caption, {500.0f, 44.0f},
          {0.5f, 0.5f}, {-215.0f, -192.0f}, style::kCoin, true);
    LockMark& mark = hard.button.gameObject().AddComponent<LockMark>();
    mark.button = &hard.button;
    mark.mark = &lock.gameObject();
}

// Builds one strip of levels and is called once per mode, with a different first level. It has two
// outputs besides the screen: the scroll bar, written through the reference to the caller's
// pointer, and the buttons, appended to menu.Levels.
void LevelScreen(Scene& scene, GameObject& canvas, MenuManager& menu, const char* name, const char* title,
                 int firstLevel, engine::ui::Scrollbar*& slider)
{
    GameObject& screen = Screen(scene, canvas, name);
    look::MakeDim(screen, "Dim");
    TitleBar(screen, title, menu);
    // One strip of levels, left to right; the scroll bar's position follows the cleared levels, so
    // the next level to play is in view.
    const int count = MenuManager::kLevelsPerScreen;
    const float width = 250.0f, gap = 40.0f;
    // The content is as wide as all buttons with a gap before each one and another after the last.
    // Three levels would need 3 * 290 + 40 = 910: the buttons start at 40, 330 and 620, the last
    // ends at 870, and 40 remain on the right.
    look::StyledScrollView view =
        look::MakeScrollView(screen, "Levels", {1700.0f, 520.0f},
                             {static_cast<float>(count) * (width + gap) + gap, 500.0f}, false, true);
    Place(*view.scroll.gameObject().GetComponent<ui::RectTransform>(), {0.5f, 0.5f}, {0.0f, -40.0f});
    slider = view.scrollbar;
    for (int i = 0; i < count; ++i)
    {
        const int level = firstLevel + i;
        const float x = gap + static_cast<float>(i) * (width + gap);
        look::StyledButton b =
            look::MakeButton(view.content.gameObject(), "Level " + std::to_string(level),
                             std::to_string(level), look::ButtonKind::Primary, {width, 320.0f});
        ui::RectTransform& r = *b.button.gameObject().GetComponent<ui::RectTransform>();
        r.AnchorAt({0.0f, 0.5f}, {x, 10.0f}, r.sizeDelta);
        if (b.label)
            b.label->fontSize = style::kTitle;
        // Level 1 is the one that can be played from the start; the others wait for the menu to
        // open them through menu.Levels.
        b.button.interactable = level == 1;
        // The level is captured by value, so each button keeps its own number after the loop has
        // moved on.
        b.button.onClick.AddListener([&menu, level] { menu.laodlevel(level); });
        Label(b.button.gameObject(), "Caption", "LEVEL", look::TextRole::Caption, {220.0f, 40.0f},
              {0.5f, 1.0f}, {0.0f, -20.0f}, style::kTextDark, true);
        ui::Image& lock =
            Place(look::MakeIcon(b.button.gameObject(), "Lock", look::Sprite::Lock, {70.0f, 70.0f}),
                  {0.5f, 0.0f}, {0.0f, 24.0f});
        LockMark& mark = b.button.gameObject().AddComponent<LockMark>();
        mark.button = &b.button;
        mark.mark = &lock.gameObject();
        // Both strips append to the same list, so a button is found at level number - 1 as long as
        // the normal levels are built first and each strip runs without gaps.
        menu.Levels.push_back(&b.button);
    }
}

// Creates the controls with fixed starting values, left hand on and both sliders at 0, and gives
// their addresses to the menu. Listeners are added after creation, so these starting values do not
// reach the menu as if the player had chosen them.
void SettingScreen(Scene& scene, GameObject& canvas, MenuManager& menu)
{
    GameObject& screen = Screen(scene, canvas, "Setting");
    look::MakeDim(screen, "Dim");
    TitleBar(screen, "SETTINGS", menu);
    ui::Image& card = Card(screen, "Card", {1100.0f, 640.0f}, {0.5f, 0.5f}, {0.0f, -40.0f});
    Label(card.gameObject(), "DriveTitle", "SIDE OF DRIVE", look::TextRole::Body, {600.0f, 60.0f},
          {0.5f, 1.0f}, {0.0f, -40.0f}, style::kTextMuted, true);
    look::StyledToggle left = look::MakeToggle(card.gameObject(), "LeftToggle", "LEFT HAND", true);
    Place(left.toggle, {0.5f, 1.0f}, {-220.0f, -130.0f});
    // Reacts to being switched on and ignores being switched off. When one side is chosen and the
    // other toggle is cleared in return, the clearing starts no second change and the two cannot
    // set each other off in a loop.
    left.toggle.onValueChanged.AddListener(
        [&menu](bool on)
        {
            if (on)
                menu.LeftHandDrive();
        });
    look::StyledToggle right = look::MakeToggle(card.gameObject(), "RightToggle", "RIGHT HAND", false);
    Place(right.toggle, {0.5f, 1.0f}, {220.0f, -130.0f});
    right.toggle.onValueChanged.AddListener(
        [&menu](bool on)
        {
            if (on)
                menu.RightHandDrive();
        });
    menu.LeftToggle = &left.toggle;
    menu.RightToggle = &right.toggle;

    auto slider =
        [&](const char* name, const char* text, float y, look::Sprite icon, std::function<void()> changed)
    {
        Place(look::MakeIcon(card.gameObject(), std::string(name) + "Icon", icon, {70.0f, 70.0f}),
              {0.0f, 1.0f}, {80.0f, y});
        Label(card.gameObject(), std::string(name) + "Label", text, look::TextRole::Body, {260.0f, 60.0f},
              {0.0f, 1.0f}, {170.0f, y}, style::kText, true)
            .alignment = ui::TextAnchor::MiddleLeft;
        look::StyledSlider s = look::MakeSlider(card.gameObject(), name, {560.0f, 50.0f}, 0.0f, 1.0f, 0.0f);
        // The slider is 50 high and its label 60, so the extra 5, half the difference, keeps their
        // middles level.
        Place(s.slider, {0.0f, 1.0f}, {450.0f, y - 5.0f});
        // The new value is dropped here, as Music() and Sound() take no argument; the menu holds
        // the slider pointers assigned below. The action is copied into the listener because the
        // parameter ends with this call.
        s.slider.onValueChanged.AddListener([changed](float) { changed(); });
        return &s.slider;
    };
    menu.MusicSlider =
        slider("MusicSlider", "MUSIC", -300.0f, look::Sprite::MusicOn, [&menu] { menu.Music(); });
    menu.SoundSlider =
        slider("SoundSlider", "SOUND", -430.0f, look::Sprite::SoundOn, [&menu] { menu.Sound(); });
}

// Holds four short screens, each in a block of its own so that the names screen and card can be
// used again. The loading screen has no back button, and the exit question uses STAY for the same
// BackBtn call that the title bars make.
void SmallScreens(Scene& scene, GameObject& canvas, MenuManager& menu, const std::string& moreGamesLink,
                  const std::string& version)
{
    {
        GameObject& screen = Screen(scene, canvas, "ExitPanel");
        look::MakeDim(screen, "Dim");
        ui::Image& card = Card(screen, "Card", {900.0f, 460.0f}, {0.5f, 0.5f}, {0.0f, 0.0f});
        Label(card.gameObject(), "Question", "Leave the game?", look::TextRole::Heading, {800.0f, 90.0f},
              {0.5f, 1.0f}, {0.0f, -70.0f}, style::kText, true);
        Button(
            card.gameObject(), "Yes", "QUIT", look::ButtonKind::Danger, {330.0f, 120.0f}, {0.5f, 0.0f},
            {-190.0f, 60.0f}, [&menu] { menu.Quit(); }, look::Sprite::Close);
        Button(
            card.gameObject(), "No", "STAY", look::ButtonKind::Success, {330.0f, 120.0f}, {0.5f, 0.0f},
            {190.0f, 60.0f}, [&menu] { menu.BackBtn(); }, look::Sprite::Check);
    }
    {
        GameObject& screen = Screen(scene, canvas, "LoadingPanel");
        // The size given here does not last: Stretch makes the backdrop follow its parent, so it
        // fills screens of other proportions too. The corner radius goes to 0, since rounded
        // corners would let the scene show through at the edges.
        ui::Image& back = look::MakePanel(screen, "Backdrop", {1920.0f, 1080.0f}, style::kBackdrop);
        back.cornerRadius = 0.0f;
        back.gameObject().GetComponent<ui::RectTransform>()->Stretch();
        Place(look::MakeIcon(screen, "Car", look::Sprite::Car, {220.0f, 220.0f}, style::kPrimary),
              {0.5f, 0.5f}, {0.0f, 230.0f});
        Label(screen, "Loading", "LOADING...", look::TextRole::Title, {1000.0f, 130.0f}, {0.5f, 0.5f},
              {0.0f, 60.0f}, style::kPrimary, true);
        Label(screen, "Tip", "Tip: the brake pedal holds the car still", look::TextRole::Body,
              {1200.0f, 60.0f}, {0.5f, 0.5f}, {0.0f, -60.0f}, style::kTextMuted);
    }
    {
        GameObject& screen = Screen(scene, canvas, "MoreGamePanel");
        look::MakeDim(screen, "Dim");
        TitleBar(screen, "MORE GAMES", menu);
        ui::Image& card = Card(screen, "Card", {1000.0f, 500.0f}, {0.5f, 0.5f}, {0.0f, -40.0f});
        Label(card.gameObject(), "Text", "More parking and driving games from us", look::TextRole::Body,
              {900.0f, 70.0f}, {0.5f, 1.0f}, {0.0f, -90.0f});
        const std::array<look::Sprite, 3> kinds{look::Sprite::Car, look::Sprite::SteeringWheel,
                                                look::Sprite::Trophy};
        // Subtracting 1 from the index centres the three icons, at -170, 0 and 170. The 1 is tied
        // to the count of three and has to change with it.
        for (std::size_t k = 0; k < kinds.size(); ++k)
            Place(look::MakeIcon(card.gameObject(), "Game", kinds[k], {110.0f, 110.0f}, style::kPrimary),
                  {0.5f, 0.5f}, {(static_cast<float>(k) - 1.0f) * 170.0f, 35.0f});
        // The link is captured by value, because the string is a parameter passed by reference and
        // the button may be pressed long after this function has returned.
        Button(
            card.gameObject(), "Open", "SEE THEM", look::ButtonKind::Primary, {420.0f, 120.0f}, {0.5f, 0.0f},
            {0.0f, 70.0f}, [&menu, moreGamesLink] { menu.OpenLink(moreGamesLink); }, look::Sprite::Play);
    }
    {
        GameObject& screen = Screen(scene, canvas, "ABoutUsPanel");
        look::MakeDim(screen, "Dim");
        TitleBar(screen, "ABOUT", menu);
        ui::Image& card = Card(screen, "Card", {1000.0f, 520.0f}, {0.5f, 0.5f}, {0.0f, -40.0f});
        Label(card.gameObject(), "Name", "Kerbside", look::TextRole::Title, {900.0f, 120.0f}, {0.5f, 1.0f},
              {0.0f, -60.0f}, style::kPrimary, true);
        Label(card.gameObject(), "Text", "Park in the marked bay without a scratch.", look::TextRole::Body,
              {900.0f, 70.0f}, {0.5f, 0.5f}, {0.0f, -10.0f});
        Label(card.gameObject(), "Version", "Version " + version, look::TextRole::Caption, {900.0f, 50.0f},
              {0.5f, 0.0f}, {0.0f, 50.0f}, style::kTextMuted);
    }
}

// Fills the rest of the RewardPanel that MainScreen started with the due badge: the cash line, the
// claim button and the countdown. Both texts start empty, so they show nothing until they are
// written.
void DailyRewardScreen(Scene& scene, GameObject& canvas, MenuManager& menu, RewardManager& reward,
                       RewardPanel& panel)
{
    GameObject& screen = Screen(scene, canvas, "DailyRewardPanel");
    look::MakeDim(screen, "Dim");
    TitleBar(screen, "DAILY REWARD", menu);
    ui::Image& card = Card(screen, "Card", {900.0f, 640.0f}, {0.5f, 0.5f}, {0.0f, -40.0f});
    Place(look::MakeIcon(card.gameObject(), "Gift", look::Sprite::Gift, {220.0f, 220.0f}), {0.5f, 1.0f},
          {0.0f, -40.0f});
    // The range is fixed text and is not read from the RewardManager, so it has to be edited by
    // hand when the reward amounts change.
    Label(card.gameObject(), "Text", "Come back every day for 30 to 59 cash", look::TextRole::Body,
          {840.0f, 60.0f}, {0.5f, 1.0f}, {0.0f, -280.0f});
    panel.cash = &Label(card.gameObject(), "Cash", "", look::TextRole::Body, {600.0f, 60.0f}, {0.5f, 1.0f},
                        {0.0f, -350.0f}, style::kSuccess, true);
    look::StyledButton claim = Button(
        card.gameObject(), "Claim", "CLAIM", look::ButtonKind::Success, {420.0f, 130.0f}, {0.5f, 0.0f},
        {0.0f, 50.0f}, [&reward] { reward.Claim(); }, look::Sprite::Gift);
    panel.claimButton = &claim.button.gameObject();
    // Lies over the claim button with the same middle: 60 + 110 / 2 = 115 against 50 + 130 / 2 =
    // 115, measured from the card's lower edge. Both are active here, so the panel, which gets
    // both objects, has to show one and hide the other.
    ui::Image& wait = Card(card.gameObject(), "Countdown", {640.0f, 110.0f}, {0.5f, 0.0f}, {0.0f, 60.0f},
                           Color{0.02f, 0.06f, 0.16f, 0.9f});
    wait.cornerRadius = 55.0f;
    panel.countdown = &wait.gameObject();
    panel.countdownText = &Label(wait.gameObject(), "Text", "", look::TextRole::Body, {620.0f, 90.0f},
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, style::kText, true);
}

} // namespace

// The single entry point, meant to be called once on a fresh scene. The loop at its end walks over
// the objects that exist by then, so a button created after it would stay without the click sound;
// new screens belong before it.
void BuildGarageScene(Scene& scene, const std::filesystem::path& assetsDir)
{
    const GarageData garage = LoadGarageData(assetsDir);
    scene.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    scene.CreateObject("CashManager").AddComponent<CashManager>();
    Speaker(scene, "Music Manager", sounds::MusicLoop(), true);
    engine::AudioSource& clicks =
        *Speaker(scene, "Sound Manager", sounds::ButtonClick(), false).GetComponent<engine::AudioSource>();

    // Has to come before the canvas work: the menu takes its garages and camera from the result,
    // the main screen its display, and the store screen the StoreManager.
    Setups set = BuildSetups(scene, assetsDir, garage);

    GameObject& canvas = ui::CreateCanvas(scene, "Canvas", 0).gameObject();
    MenuSystem& screens = canvas.AddComponent<MenuSystem>();
    MenuManager& menu = canvas.AddComponent<MenuManager>();
    // The keyboard reaches the buttons of the screen on top, as in the main menu.
    canvas.AddComponent<MenuFocus>().topPanel = [&screens]() -> GameObject*
    {
        // Looked up anew at each call, so the focus follows the screen stack as it changes. With
        // no screen on the stack, the answer is null instead of an object.
        MenuScreen* current = screens.CurrentScreen();
        return current ? &current->gameObject() : nullptr;
    };
    menu.MainGarage = set.mainGarage;
    menu.StoreGarage = set.storeGarage;
    menu.MainCamera = set.mainCamera;
    const GameSettings& settings = Settings();
    menu.storePageAddress = settings.storePage;
    menu.shareTitle = settings.shareTitle;

    GameObject& shops = scene.CreateObject("Shops");
    PaintManager& paints = shops.AddComponent<PaintManager>();
    RimManager& rims = shops.AddComponent<RimManager>();
    SensorManager& sensors = shops.AddComponent<SensorManager>();
    // The three shops take the same price table. This must stay ahead of CarStoreScreen, which
    // asks PriceOf while it builds the rows and writes the answers into the tags.
    paints.prices = rims.prices = sensors.prices = garage.prices;

    GameObject& rewardObject = scene.CreateObject("RewardManager");
    RewardManager& reward = rewardObject.AddComponent<RewardManager>();
    reward.ShowMessage = [&menu](std::string_view msg) { menu.ShowMessage(msg); };
    // Created before the screens because two of them fill it: the main screen adds the badge, and
    // the daily reward screen the remaining widgets.
    RewardPanel& rewardPanel = canvas.AddComponent<RewardPanel>();

    MainScreen(scene, canvas, menu, rewardPanel, set);
    CarStoreScreen(scene, canvas, menu, *set.store, paints, rims, sensors);
    ModeScreen(scene, canvas, menu);
    // Must run before the hard levels, since both calls append to menu.Levels and the position
    // there stands for the level number. The second call continues right after the last level of
    // this one, at kLevelsPerScreen + 1.
    LevelScreen(scene, canvas, menu, "LevelPanelNormal", "LEVELS", 1, menu.NormalSlider);
    LevelScreen(scene, canvas, menu, "LevelPanelThunder", "HARD LEVELS", MenuManager::kLevelsPerScreen + 1,
                menu.HardSlider);
    SettingScreen(scene, canvas, menu);
    SmallScreens(scene, canvas, menu, settings.moreGames, scene.GetEngine().Platform().Version());
    DailyRewardScreen(scene, canvas, menu, reward, rewardPanel);

    // On every screen: the balances, top right, and the message line, bottom centre.
    menu.coins = &Balance(canvas, "Coins", look::Sprite::Coin, style::kCoin, {-40.0f, -30.0f});
    // 300 to the left of the coins; with chips 280 wide, that leaves 20 between the two balances.
    menu.gems = &Balance(canvas, "Gems", look::Sprite::Gem, style::kGem, {-340.0f, -30.0f});
    // Measured from the middle of the canvas and raised by 330, so the line appears in the upper
    // half. It hangs on the canvas itself and not on a screen, so it does not go away with one,
    // and it stays hidden until there is something to say.
    ui::Image& messageBox =
        Place(look::MakePanel(canvas, "MessageBox", {760.0f, 90.0f}, Color{0.02f, 0.05f, 0.14f, 0.92f}),
              {0.5f, 0.5f}, {0.0f, 330.0f});
    messageBox.cornerRadius = 45.0f;
    menu.Message = &Label(messageBox.gameObject(), "Message", "", look::TextRole::Body, {740.0f, 80.0f},
                          {0.5f, 0.5f}, {0.0f, 0.0f}, style::kPrimary, true);
    menu.MessageBox = &messageBox.gameObject();
    messageBox.gameObject().SetActive(false);

    // Every button of the garage answers a press with a click, at the sound slider's volume.
    for (const auto& object : scene.Objects())
        if (ui::Button* button = object->GetComponent<ui::Button>())
            button->onClick.AddListener([&clicks] { clicks.PlayOneShot(clicks.clip); });
}

} // namespace kerbside
