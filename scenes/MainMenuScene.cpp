/*
 * Builds the main menu in three layers: a street corner with a turning podium and four cars, a
 * canvas holding the menu's panels, and the managers that drive both. BuildMainMenuScene creates
 * the managers before the panels, because the button listeners capture references to them, and the
 * panel builders in turn store pointers to their widgets in those managers. Elements that slide or
 * grow are gathered by name in MenuElements, then matched to the fields of AnimationManager and
 * moved to their hidden starting places. Rank and level counts are read from the progress store
 * once during the build. The click sound is attached at the very end, so it reaches only the
 * buttons that exist by then.
 */
#include "scenes/MainMenuScene.h"

#include "camera/RotateObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "garage/GarageData.h"
#include "garage/LockManager.h"
#include "level/GameSounds.h"
#include "level/LevelNumbers.h"
#include "level/SoundManager.h"
#include "look/Style.h"
#include "menu/AnimationManager.h"
#include "menu/MainManager.h"
#include "menu/MenuFocus.h"
#include "menu/RankManager.h"
#include "menu/UpdateManager.h"
#include "progress/CarItem.h"
#include "progress/GameSettings.h"
#include "progress/Keys.h"
#include "progress/Ranks.h"
#include "scenes/CarModel.h"
#include "scenes/DisplayCar.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/Speaker.h"
#include "vehicle/CarTuning.h"

#include <array>
#include <string>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace style = kerbside::look::style;
using namespace menukit;

namespace
{
// The order here is the car order everywhere in the scene. Index i picks the tuning file, the
// store entry, the paint material and the record, and the lock manager's body fields are filled by
// fixed index, so a reordering has to be carried through to them.
constexpr std::array<const char*, 4> kCarFiles{"civic", "tesla", "truck", "prado"};
// The podium drums and the cars are placed relative to this point. The camera targets and the spot
// light use plain coordinates around the origin, so moving the podium means moving those as well.
constexpr Vec3 kPodium{0.0f, 0.0f, 0.0f};

/// The elements the panel animations move, kept for wiring them up.
struct MenuElements
{
    // The name is the key by which an element is later found, both for its animation field and for
    // its hidden starting place. It is kept as a bare pointer, so pass a string literal or other
    // text that outlives the build.
    std::vector<std::pair<const char*, ui::RectTransform*>> slots;
    void Add(const char* name, GameObject& o) { slots.emplace_back(name, &RectOf(o)); }
};

// ---------------------------------------------------------------------------------------------------
// The 3D backdrop: a plaza at a street corner, a round podium with the four cars, lights and camera.

struct Backdrop
{
    // Shared because both the plaza mesh and the main manager are handed this material.
    std::shared_ptr<engine::Material> sidewalk;
    engine::Light* sun = nullptr;
    engine::Camera* camera = nullptr;
    engine::Animator* cameraAnimator = nullptr;
};

// The position given is the middle of the building's footprint on the ground. The box is centred
// on its own origin, so it is raised by half its height, and the roof and windows are then placed
// in the box's local space, where y = 0 is halfway up.
void Building(Scene& scene, const char* name, Vec3 at, Vec3 size, const Color& wall, const Color& roof)
{
    GameObject& b =
        PlaceMesh(scene, name, Mesh::Box(size), Paint(name, wall, 0.1f), at + Vec3(0, size.y * 0.5f, 0));
    // The roof slab is 0.4 thick, so its centre goes 0.2 above the top of the wall and its
    // underside rests on it. For a building 9 high that is 4.7 in local space. The extra 0.4 in
    // width and depth gives an overhang of 0.2 on each side.
    PlaceMesh(scene, "Roof", Mesh::Box(Vec3(size.x + 0.4f, 0.4f, size.z + 0.4f)), Paint("Roof", roof, 0.1f),
              Vec3(0.0f, size.y * 0.5f + 0.2f, 0.0f), &b.transform());
    // Rows of windows on the side that faces the plaza.
    auto glass = Glow("Window", Color{0.55f, 0.72f, 0.86f, 1}, Color{0.05f, 0.07f, 0.09f, 1});
    // The casts round down, so only whole windows are placed. The shop, 12 wide and 9 high, gets 4
    // columns (12 / 2.6 is 4.6) and 3 rows. A building lower than 3 or narrower than 2.6 gets
    // none.
    const int rows = static_cast<int>(size.y / 3.0f);
    const int cols = static_cast<int>(size.x / 2.6f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            // Columns start 1.3 in from the left edge and rows 2.0 above the ground. On the shop
            // the columns fall at -4.7, -2.1, 0.5 and 3.1, and the width left over from the
            // rounding stays on the right.
            const float x = -size.x * 0.5f + 1.3f + 2.6f * static_cast<float>(c);
            const float y = -size.y * 0.5f + 2.0f + 3.0f * static_cast<float>(r);
            // The pane is 0.1 thick and its centre lies 0.05 outside the wall, so its back face is
            // flush with the wall and the whole pane stands proud of it.
            PlaceMesh(scene, "Window", Mesh::Box(Vec3(1.4f, 1.6f, 0.1f)), glass,
                      Vec3(x, y, -size.z * 0.5f - 0.05f), &b.transform());
        }
}

// Trunk and leaves hang from a root at ground level, so scaling the root makes the tree grow
// upwards from the ground instead of sinking into it.
void Tree(Scene& scene, float x, float z, float scale)
{
    GameObject& root = scene.CreateObject("Tree");
    root.transform().SetPosition(Vec3(x, 0.0f, z));
    root.transform().SetLocalScale(Vec3(scale));
    // A cylinder is centred on its origin, so a trunk 1.6 high is raised by 0.8 to stand on the
    // ground.
    PlaceMesh(scene, "Trunk", Mesh::Cylinder(0.16f, 1.6f, 6),
              Paint("Trunk", Color{0.36f, 0.24f, 0.15f, 1}, 0.05f), Vec3(0.0f, 0.8f, 0.0f),
              &root.transform());
    // A cone rises from its base, so the leaves start at 1.3, overlapping the top 0.3 of the trunk
    // and hiding the join.
    PlaceMesh(scene, "Leaves", Mesh::Cone(1.3f, 3.6f, 8), Paint("Leaves", Color{0.22f, 0.5f, 0.2f, 1}, 0.1f),
              Vec3(0.0f, 1.3f, 0.0f), &root.transform());
}

// Builds a controller with two states that each hold one fixed camera pose. The clips themselves
// do not move; the travel between menu and garage is the 0.8 second blend of the transitions. Both
// poses are passed in, so the caller can use the same values for the camera's starting transform.
std::shared_ptr<engine::AnimatorController> CameraMoves(Vec3 menuEye, Vec3 garageEye, engine::Quat menuLook,
                                                        engine::Quat garageLook)
{
    auto still = std::make_shared<engine::AnimationClip>();
    still->name = "Menu";
    still->length = 0.8f;
    // A curve with a single key holds that value for the whole clip.
    still->Curve().position = {{0.0f, menuEye}};
    still->Curve().rotation = {{0.0f, menuLook}};
    auto garage = std::make_shared<engine::AnimationClip>();
    garage->name = "Garage";
    garage->length = 0.8f;
    garage->Curve().position = {{0.0f, garageEye}};
    garage->Curve().rotation = {{0.0f, garageLook}};
    auto controller = std::make_shared<engine::AnimatorController>();
    // Transitions find this parameter by its text, so code that sets it must use exactly this
    // spelling. It starts at 0, which keeps the camera in the menu state.
    controller->AddParameter("ingaradge", engine::AnimatorParameterType::Bool, 0);
    const int menu = controller->AddState("Menu", still);
    const int inGarage = controller->AddState("Garage", garage);
    // The two transitions test the same flag in opposite senses, so setting it brings the camera
    // to the garage and clearing it brings it back. Without the second one the camera could never
    // leave the garage pose.
    controller->AddTransition(menu, inGarage, {{"ingaradge", engine::ConditionMode::If, 0}}, 0.8f);
    controller->AddTransition(inGarage, menu, {{"ingaradge", engine::ConditionMode::IfNot, 0}}, 0.8f);
    controller->defaultState = menu;
    return controller;
}

// Creates the surroundings and returns the four things the main manager needs later: the sidewalk
// material, the sun, the camera and its animator. The rest of the scenery is left to the scene and
// is not referred to again.
Backdrop BuildBackdrop(Scene& scene)
{
    Backdrop b;
    engine::RenderSettings& look = engine::RenderSettings::For(scene);
    look.ApplyDay();
    // Set after the day preset so that the preset cannot replace it.
    look.fogDensity = 0.012f;

    GameObject& sunObject = scene.CreateObject("Directional Light");
    sunObject.transform().SetEulerAngles(Vec3(42.0f, 140.0f, 0.0f));
    b.sun = &sunObject.AddComponent<engine::Light>();
    b.sun->type = engine::LightType::Directional;
    b.sun->shadows = true;
    b.sun->intensity = 1.2f;
    b.sun->shadowStrength = 0.8f;

    auto asphalt = std::make_shared<engine::Material>("Asphalt");
    asphalt->SetMainTexture(engine::Texture::Asphalt(256, 11));
    b.sidewalk = std::make_shared<engine::Material>("Sidewalk", Color{0.92f, 0.9f, 0.86f, 1});
    b.sidewalk->SetMainTexture(engine::Texture::Concrete(256, 5));
    auto grass = std::make_shared<engine::Material>("Grass");
    grass->SetMainTexture(engine::Texture::Grass(256, 8));
    // The flat layers are kept at slightly different heights so they do not flicker through each
    // other: grass at -0.02, the plaza at 0 and the road at 0.01. The plaza ends at z = -11,
    // exactly where the road begins.
    PlaceMesh(scene, "Grass", Mesh::Plane(240.0f, 240.0f, 40.0f), grass, Vec3(0.0f, -0.02f, 0.0f));
    PlaceMesh(scene, "Plaza", Mesh::Plane(34.0f, 26.0f, 6.0f), b.sidewalk, Vec3(0.0f, 0.0f, 2.0f));
    PlaceMesh(scene, "Road", Mesh::Plane(140.0f, 12.0f, 20.0f), asphalt, Vec3(0.0f, 0.01f, -17.0f));
    auto line = Paint("Line", Color{1.0f, 0.85f, 0.2f, 1}, 0.2f);
    // Fourteen dashes run from x = -60 to x = 57, one every 9 units, which leaves gaps of 6.6 and
    // stays within the 140 long road. At 0.02 thick and centred at 0.03, their undersides clear
    // the road surface by 0.01.
    for (int i = 0; i < 14; ++i)
        PlaceMesh(scene, "Dash", Mesh::Box(Vec3(2.4f, 0.02f, 0.25f)), line,
                  Vec3(-60.0f + 9.0f * static_cast<float>(i), 0.03f, -17.0f));

    // The podium: a low drum with a glowing rim, turned by the showroom.
    PlaceMesh(scene, "Podium Base", Mesh::Cylinder(4.3f, 0.3f, 40),
              Paint("PodiumBase", Color{0.16f, 0.2f, 0.28f, 1}, 0.5f), kPodium + Vec3(0.0f, 0.15f, 0.0f));
    // The three drums share one centre, and each is narrower and 0.04 higher than the one before
    // it. That leaves a visible ring of 0.3 of the base and 0.2 of the glowing rim around the top.
    // Each is raised by half its height, so all of them stand on the ground.
    PlaceMesh(scene, "Podium Rim", Mesh::Cylinder(4.0f, 0.34f, 40),
              Glow("PodiumRim", Color{1.0f, 0.78f, 0.18f, 1}, Color{0.9f, 0.6f, 0.08f, 1}),
              kPodium + Vec3(0.0f, 0.17f, 0.0f));
    PlaceMesh(scene, "Podium Top", Mesh::Cylinder(3.8f, 0.38f, 40),
              Paint("PodiumTop", Color{0.9f, 0.92f, 0.95f, 1}, 0.6f), kPodium + Vec3(0.0f, 0.19f, 0.0f));

    Building(scene, "Shop", Vec3(-15.0f, 0.0f, 14.0f), Vec3(12.0f, 9.0f, 8.0f), Color{0.93f, 0.55f, 0.35f, 1},
             Color{0.35f, 0.3f, 0.3f, 1});
    Building(scene, "Offices", Vec3(1.0f, 0.0f, 20.0f), Vec3(16.0f, 15.0f, 8.0f),
             Color{0.55f, 0.7f, 0.86f, 1}, Color{0.3f, 0.33f, 0.38f, 1});
    Building(scene, "Flats", Vec3(17.0f, 0.0f, 15.0f), Vec3(11.0f, 12.0f, 8.0f),
             Color{0.95f, 0.86f, 0.55f, 1}, Color{0.45f, 0.3f, 0.25f, 1});
    // The size depends on the depth: a tree at z = 7 gets a scale of 1.2 and one at z = -5 about
    // 1.03, so the trees at the back are slightly larger.
    for (const Vec3& t : {Vec3(-9.0f, 0.0f, 7.0f), Vec3(9.5f, 0.0f, 7.5f), Vec3(-13.0f, 0.0f, -4.0f),
                          Vec3(13.0f, 0.0f, -5.0f), Vec3(-22.0f, 0.0f, 2.0f), Vec3(23.0f, 0.0f, 3.0f)})
        Tree(scene, t.x, t.z, 1.1f + 0.1f * t.z / 7.0f);
    auto cone = Paint("Cone", Color{1.0f, 0.38f, 0.05f, 1}, 0.35f);
    for (float x : {-6.0f, -5.2f, 5.4f, 6.2f})
        PlaceMesh(scene, "Cone", Mesh::Cone(0.22f, 0.72f, 12), cone, Vec3(x, 0.0f, -5.6f));

    // The camera looks at the podium from the front; in the garage it comes closer and lower.
    GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    // The garage view also aims 1.4 to the side of the podium's centre, so the car stands off
    // centre there, while the menu view looks straight at it.
    const Vec3 eye(0.0f, 2.9f, -9.6f), target(0.0f, 1.0f, 0.0f);
    const Vec3 garageEye(-2.2f, 2.2f, -8.4f), garageTarget(1.4f, 0.8f, 0.0f);
    const engine::Quat lookMenu = engine::LookRotation(glm::normalize(target - eye), Vec3(0, 1, 0));
    const engine::Quat lookGarage =
        engine::LookRotation(glm::normalize(garageTarget - garageEye), Vec3(0, 1, 0));
    // The camera starts in the same pose as the animator's default state, so there is no jump when
    // the animator takes over.
    camObject.transform().SetPosition(eye);
    camObject.transform().SetRotation(lookMenu);
    b.camera = &camObject.AddComponent<engine::Camera>();
    b.camera->fieldOfView = 46.0f;
    b.camera->clearFlags = engine::CameraClearFlags::Skybox;
    b.camera->farClipPlane = 300.0f;
    b.cameraAnimator = &camObject.AddComponent<engine::Animator>();
    b.cameraAnimator->controller = CameraMoves(eye, garageEye, lookMenu, lookGarage);

    // A warm spot light over the podium, so the car on show stands out from the street.
    GameObject& spotObject = scene.CreateObject("Showroom Light");
    spotObject.transform().SetPosition(Vec3(0.0f, 9.0f, -4.0f));
    // The direction is the light's position with its sign reversed, so the beam passes through the
    // origin, where the podium stands. If the light is moved, this vector has to change with it.
    spotObject.transform().SetRotation(
        engine::LookRotation(glm::normalize(Vec3(0.0f, -9.0f, 4.0f)), Vec3(0, 1, 0)));
    engine::Light& spot = spotObject.AddComponent<engine::Light>();
    spot.type = engine::LightType::Spot;
    spot.color = Color{1.0f, 0.95f, 0.85f, 1};
    spot.intensity = 3.0f;
    spot.range = 22.0f;
    spot.spotAngle = 50.0f;
    return b;
}

// What the showroom hands to the managers. The arrays share one index, the position in kCarFiles.
struct Showroom
{
    GameObject* parent = nullptr;
    std::array<GameObject*, 4> cars{};
    // The body material of each car, which the lock manager is given for painting.
    std::array<std::shared_ptr<engine::Material>, 4> paints{};
    std::array<CarItem*, 4> records{}; ///< each car's record, whose save file says whether it is owned
};

// Builds the four cars on one turning parent. They get no offset of their own, so they all stand
// in the same spot, and showing just one of them is left to the main manager, which receives the
// whole array. Each car is made from its tuning file, painted in the first menu colour, dressed,
// and tied to its store record.
Showroom BuildShowroom(Scene& scene, const std::filesystem::path& assetsDir, const GarageData& garage)
{
    Showroom s;
    GameObject& parent = scene.CreateObject("Showroom Cars");
    // 0.38 is the height of the podium's top drum, so the wheels stand on its surface. Change the
    // two together.
    parent.transform().SetPosition(kPodium + Vec3(0.0f, 0.38f, 0.0f));
    parent.transform().SetEulerAngles(Vec3(0.0f, 210.0f, 0.0f));
    RotateObject& turn = parent.AddComponent<RotateObject>();
    turn.rotation = Vec3(0.0f, 14.0f, 0.0f);
    turn.space = RotateObject::Space::World;
    s.parent = &parent;
    for (size_t i = 0; i < kCarFiles.size(); ++i)
    {
        std::optional<CarTuning> tuning =
            LoadCarTuning((assetsDir / "cars" / (std::string(kCarFiles[i]) + ".json")).string());
        // A file that cannot be loaded gives a car with default tuning, so the array of cars is
        // filled either way and the pointers handed on are not null.
        if (!tuning)
            tuning = CarTuning{};
        // A store list shorter than four falls back to the file name, so the index stays within
        // the list.
        const std::string name = i < garage.storeCars.size() ? garage.storeCars[i].name : kCarFiles[i];
        GameObject& car = scene.CreateObject(name, &parent.transform());
        // Wheels at their mounts with the springs half-way, the body lifted to match.
        const float lift =
            tuning->rear.radius - tuning->rear.mount.y + tuning->rear.suspensionDistance * 0.5f;
        // The lift cancels the mount height and the half-used spring, leaving each rear wheel's
        // centre one radius above the podium. With a radius of 0.35, a mount at 0.1 and a spring
        // travel of 0.2, the lift is 0.35, the wheel sits at 0.0 in the body, and its centre ends
        // at 0.35. The front axle touches the podium only if its own figures give the same result.
        GameObject& body = scene.CreateObject("Body", &car.transform());
        body.transform().SetLocalPosition(Vec3(0.0f, lift, 0.0f));
        CarModel model = BuildCarModel(scene, body.transform(), *tuning, StyleForCar(kCarFiles[i]),
                                       garage.colours.mainMenuColours[0]);
        // A model may come without reverse lights. Where it has them they are put out, since a car
        // on show is not reversing.
        if (model.reverseLights)
            model.reverseLights->SetActive(false);
        // Head and brake lamps blinking, beams on H, the door on O.
        DressShowCar(car, model, *tuning, StyleForCar(kCarFiles[i]));
        for (const AxleSetup* axle : {&tuning->front, &tuning->rear})
            for (float side : {-1.0f, 1.0f})
            {
                // Wheels are children of the body, so they share its lift. The mount's x is used
                // for both sides with the sign flipped, and the last argument of DressWheel tells
                // it that the wheel is on the negative side.
                GameObject& wheel = scene.CreateObject("Wheel", &body.transform());
                wheel.transform().SetLocalPosition(Vec3(
                    side * axle->mount.x, axle->mount.y - axle->suspensionDistance * 0.5f, axle->mount.z));
                DressWheel(scene, wheel, axle->radius, side < 0.0f);
            }
        s.cars[i] = &car;
        s.paints[i] = model.paint;
        // A car without a store entry gets no record, and its place in the array stays null.
        if (i < garage.storeCars.size())
        {
            // The same record the garage store keeps for this car, so a purchase here is one there.
            CarItem& record = car.AddComponent<CarItem>();
            ApplyStoreCarEntry(record, garage.storeCars[i]);
            s.records[i] = &record;
        }
    }
    return s;
}

// ---------------------------------------------------------------------------------------------------
// UI pieces

ui::Image& Bar(GameObject& parent, const char* name, Vec2 size, Color color)
{
    ui::Image& bar = look::MakePanel(parent, name, size, color);
    bar.rectTransform().Stretch();
    bar.cornerRadius = 0.0f;
    return bar;
}

/// A coin chip: the coin icon and the balance.
ui::Text& CoinChip(GameObject& parent, Vec2 anchor, Vec2 position)
{
    ui::Image& chip =
        Place(look::MakePanel(parent, "Coins", {320.0f, 96.0f}, Color{0.02f, 0.08f, 0.2f, 0.85f}), anchor,
              position);
    // Half the chip's height of 96, which rounds its ends completely.
    chip.cornerRadius = 48.0f;
    Icon(chip.gameObject(), "Icon", look::Sprite::Coin, {0.0f, 0.5f}, {12.0f, 0.0f}, {76.0f, 76.0f});
    ui::Text& value = Label(chip.gameObject(), "Value", "0", look::TextRole::Body, {0.0f, 0.5f},
                            {100.0f, 0.0f}, {200.0f, 80.0f});
    // Aligned left so that a growing balance extends away from the coin instead of spreading over
    // it.
    value.alignment = ui::TextAnchor::MiddleLeft;
    value.bold = true;
    value.fontSize = 46.0f;
    return value;
}

/// A close button at a card's top-right corner.
ui::Button& CloseButton(GameObject& card)
{
    // The positive offset pushes the button 30 units out past the card's corner, so it overlaps
    // the edge and leaves room for the title.
    look::StyledButton b =
        IconButton(card, "Close", look::Sprite::Close, {1.0f, 1.0f}, {30.0f, 30.0f}, 110.0f, style::kDanger);
    return b.button;
}

/// A back arrow at the top-left of a full-screen panel.
ui::Button& BackButton(GameObject& panel)
{
    return IconButton(panel, "Back", look::Sprite::ArrowLeft, {0.0f, 1.0f}, {40.0f, -40.0f}, 130.0f,
                      style::kDanger)
        .button;
}

// Returns the text so that a caller can keep it. The levels panel does this, since one heading
// there serves four modes.
ui::Text& Heading(GameObject& parent, std::string_view text, Vec2 position)
{
    ui::Text& t =
        Label(parent, "Heading", text, look::TextRole::Title, {0.5f, 1.0f}, position, {1400.0f, 120.0f});
    t.bold = true;
    t.color = style::kPrimary;
    t.shadowColor = style::kShadow;
    t.shadowOffset = {0.0f, -5.0f};
    return t;
}

// ---------------------------------------------------------------------------------------------------
// The main menu panel: top bar, bottom bar, the big buttons.

struct MainPanelParts
{
    GameObject* panel = nullptr;
    ui::Text* coins = nullptr;
    ui::Image* rankBadge = nullptr;
    ui::Text* rankText = nullptr;
    ui::Image* rankFill = nullptr;
};

// Builds the first panel the player uses. Its animated parts are objects made by Slot and
// registered in el, with the visible button or strip as a child, so an animation moves the whole
// group and the child keeps its own layout. Listeners capture the manager by reference, so it must
// outlive the buttons.
MainPanelParts BuildMainPanel(GameObject& canvas, MainManager& mm, MenuElements& el)
{
    MainPanelParts p;
    GameObject& panel = FullScreen(canvas, "MainMenuPanel");
    p.panel = &panel;

    GameObject& up = Slot(panel, "UpBar", {0.5f, 1.0f}, {0.0f, 0.0f}, {1920.0f, 150.0f});
    el.Add("UpBar", up);
    Bar(up, "Shade", {0, 0}, Color{0.02f, 0.08f, 0.2f, 0.55f});
    ui::Text& logo =
        Label(up, "Logo", "KERBSIDE", look::TextRole::Title, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 120.0f});
    logo.bold = true;
    logo.color = style::kPrimary;
    logo.shadowColor = style::kPrimaryDeep;
    logo.shadowOffset = {0.0f, -5.0f};
    p.coins = &CoinChip(up, {1.0f, 0.5f}, {-40.0f, 0.0f});

    GameObject& exitSlot = Slot(panel, "ExitButton", {0.0f, 1.0f}, {30.0f, -20.0f}, {110.0f, 110.0f});
    el.Add("ExitButton", exitSlot);
    look::StyledButton exit =
        IconButton(exitSlot, "Exit", look::Sprite::Power, {0.5f, 0.5f}, {0.0f, 0.0f}, 110.0f, style::kDanger);
    exit.button.onClick.AddListener([&mm] { mm.ShowQuitPanel(true); });

    GameObject& guestSlot = Slot(panel, "GuestButton", {0.0f, 1.0f}, {160.0f, -25.0f}, {290.0f, 100.0f});
    el.Add("GuestButton", guestSlot);
    look::StyledButton guest = Button(guestSlot, "Guest", "GUEST", look::ButtonKind::Secondary, {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {290.0f, 100.0f}, look::Sprite::User);
    CompactIcon(guest, 60.0f);
    guest.button.onClick.AddListener(
        [&mm]
        {
            // The user data panel is built after this one, so the pointer is still null while this
            // code runs. The listener reads it at the moment of the click, when it has been set.
            if (mm.GetDataPanel)
                mm.GetDataPanel->SetActive(true);
            // This callback is optional, hence the test before the call. It is called here because
            // the panel is opened directly and not through one of the manager's own methods.
            if (mm.onPanelsChanged)
                mm.onPanelsChanged();
        });

    // The rank bar under the top bar: badge, "RANK n" and the progress inside the rank.
    GameObject& ranksSlot = Slot(panel, "RanksBar", {0.0f, 1.0f}, {30.0f, -170.0f}, {460.0f, 120.0f});
    el.Add("RanksBar", ranksSlot);
    // The whole rank bar is one button with an empty label. The badge, texts and progress bar are
    // its children, so a press on the bar opens the ranks panel.
    look::StyledButton ranks = Button(ranksSlot, "Ranks", "", look::ButtonKind::Secondary, {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {460.0f, 120.0f});
    ranks.background.color = Color{0.02f, 0.08f, 0.2f, 0.8f};
    ranks.button.onClick.AddListener([&mm] { mm.ShowRanksPanel(true); });
    // The colour of rank 1 is only a starting value. The scene builder puts in the badge of the
    // stored rank afterwards.
    p.rankBadge = &Icon(ranks.button.gameObject(), "Badge", look::Sprite::Star, {0.0f, 0.5f}, {14.0f, 0.0f},
                        {96.0f, 96.0f}, BadgeOf(1).color);
    ui::Text& rankWord = Label(ranks.button.gameObject(), "Rank Word", "RANK", look::TextRole::Caption,
                               {0.0f, 1.0f}, {124.0f, -8.0f}, {120.0f, 44.0f});
    rankWord.alignment = ui::TextAnchor::MiddleLeft;
    rankWord.color = style::kTextMuted;
    rankWord.bold = true;
    p.rankText = &Label(ranks.button.gameObject(), "Rank", "1", look::TextRole::Body, {0.0f, 1.0f},
                        {236.0f, -4.0f}, {120.0f, 50.0f});
    p.rankText->alignment = ui::TextAnchor::MiddleLeft;
    p.rankText->bold = true;
    look::StyledProgressBar rankBar =
        look::MakeProgressBar(ranks.button.gameObject(), "Progress", {300.0f, 30.0f}, style::kPrimary);
    Place(rankBar.back, {0.0f, 0.0f}, {124.0f, 22.0f});
    p.rankFill = &rankBar.fill;

    GameObject& down = Slot(panel, "DownBar", {0.5f, 0.0f}, {0.0f, 0.0f}, {1920.0f, 150.0f});
    el.Add("DownBar", down);
    Bar(down, "Shade", {0, 0}, Color{0.02f, 0.08f, 0.2f, 0.55f});

    struct Round
    {
        const char* name;
        const char* button;
        look::Sprite icon;
        float x;
        Color color;
    };
    // The 120 wide buttons start 140 apart, which leaves gaps of 20. The first string is the name
    // the animations look for, the second the name of the button itself.
    for (Round r : {Round{"MoreButton", "More", look::Sprite::Grid, 40.0f, style::kTeal},
                    Round{"SettingsButton", "Settings", look::Sprite::Settings, 180.0f, style::kTeal},
                    Round{"ShareButton", "Share", look::Sprite::Share, 320.0f, style::kTeal},
                    Round{"RateUsButton", "Rate Us", look::Sprite::Star, 460.0f, style::kPrimaryDeep}})
    {
        GameObject& slot = Slot(panel, r.name, {0.0f, 0.0f}, {r.x, 20.0f}, {120.0f, 120.0f});
        el.Add(r.name, slot);
        look::StyledButton b =
            IconButton(slot, r.button, r.icon, {0.5f, 0.5f}, {0.0f, 0.0f}, 120.0f, r.color);
        // The listener keeps its own copy of the name, because r is gone when the loop moves on.
        const std::string name = r.name;
        b.button.onClick.AddListener(
            [&mm, name]
            {
                // The last branch takes whatever is not matched before it, so a further entry in
                // the list needs its own test here, or it would open the rating panel.
                if (name == "MoreButton")
                    mm.More();
                else if (name == "SettingsButton")
                    mm.ShowSettingsPanel(true);
                else if (name == "ShareButton")
                    mm.Share();
                else
                    mm.ShowRateUsPanel(true);
            });
    }

    GameObject& coinsSlot = Slot(panel, "GetFreeCoinsButton", {0.0f, 0.5f}, {30.0f, 20.0f}, {360.0f, 130.0f});
    el.Add("GetFreeCoinsButton", coinsSlot);
    look::StyledButton freeCoins = Button(coinsSlot, "Free Coins", "FREE COINS", look::ButtonKind::Success,
                                          {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 130.0f}, look::Sprite::Video);
    freeCoins.button.onClick.AddListener([&mm] { mm.WatchVideo(); });

    // The big buttons on the right: play, the showroom and the garage.
    GameObject& garageBar = Slot(panel, "GaradgeBar", {1.0f, 0.0f}, {-40.0f, 180.0f}, {560.0f, 520.0f});
    el.Add("GaradgeBar", garageBar);
    look::StyledButton play = Button(garageBar, "Play", "PLAY", look::ButtonKind::Primary, {0.5f, 1.0f},
                                     {0.0f, 0.0f}, {560.0f, 190.0f}, look::Sprite::Play);
    if (play.label)
        play.label->fontSize = 84.0f;
    play.button.onClick.AddListener([&mm] { mm.ShowModesPanel(true); });
    look::StyledButton cars = Button(garageBar, "Cars", "CARS", look::ButtonKind::Secondary, {0.0f, 0.0f},
                                     {0.0f, 160.0f}, {270.0f, 130.0f}, look::Sprite::Car);
    CompactIcon(cars, 70.0f);
    // CARS opens the showroom panel within this scene, while GARAGE calls OpenGarage, so the two
    // are not interchangeable.
    cars.button.onClick.AddListener([&mm] { mm.ShowGaradgePanel(true); });
    look::StyledButton garage =
        Button(garageBar, "Garage", "GARAGE", look::ButtonKind::Secondary, {1.0f, 0.0f}, {0.0f, 160.0f},
               {270.0f, 130.0f}, look::Sprite::Settings);
    CompactIcon(garage, 56.0f);
    garage.label->bestFit = false; // one line at a fixed size, rather than a wrapped word
    garage.label->horizontalOverflow = ui::HorizontalWrap::Overflow;
    garage.label->fontSize = 34.0f;
    garage.button.onClick.AddListener([&mm] { mm.OpenGarage(); });
    look::StyledButton practice = Button(garageBar, "Practice", "PRACTICE", look::ButtonKind::Success,
                                         {0.5f, 0.0f}, {0.0f, 0.0f}, {560.0f, 130.0f}, look::Sprite::Car);
    practice.button.onClick.AddListener([&mm] { mm.OpenPracticeGame(); });
    return p;
}

// ---------------------------------------------------------------------------------------------------
// Modes and levels

struct ModeLook
{
    const char* slot; ///< the animated element's name
    const char* title;
    look::Sprite icon;
    Color color;
    int mode;
};

// Practice has to stay last. The scene builder writes level counts into the first four tiles and a
// fixed text into the fifth, and goes by position to tell them apart.
constexpr std::array<ModeLook, 5> kModeTiles{{
    {"ClassicMode", "DAY", look::Sprite::Star, Color::FromBytes(255, 170, 30), levels::kModeDay},
    {"NightMode", "NIGHT", look::Sprite::StarEmpty, Color::FromBytes(96, 90, 220), levels::kModeNight},
    {"TimerMode", "TIME", look::Sprite::Restart, Color::FromBytes(0, 168, 170), levels::kModeTime},
    {"ChallengeModeMode", "NO HIT", look::Sprite::Heart, Color::FromBytes(232, 64, 60), levels::kModeNoHit},
    {"MissionsMode", "PRACTICE", look::Sprite::Car, Color::FromBytes(64, 200, 90), levels::kModePractice},
}};

// Builds one tile per entry of kModeTiles and appends its progress text to the list in the same
// order. The texts stay empty until the scene builder fills them from the progress store.
GameObject& BuildModesPanel(GameObject& canvas, MainManager& mm, MenuElements& el,
                            std::vector<ui::Text*>& progress)
{
    GameObject& panel = FullScreen(canvas, "ModesPanel");
    FullScreen(panel, "Shade").AddComponent<ui::Image>().color = Color{0.02f, 0.06f, 0.16f, 0.9f};
    Heading(panel, "CHOOSE A MODE", {0.0f, -40.0f});
    BackButton(panel).onClick.AddListener([&mm] { mm.ShowModesPanel(false); });
    const Vec2 tile{320.0f, 480.0f};
    for (size_t i = 0; i < kModeTiles.size(); ++i)
    {
        const ModeLook& m = kModeTiles[i];
        // Five tiles of 320 at a pitch of 360 sit at -720, -360, 0, 360 and 720, centred on the
        // panel with gaps of 40.
        const float x = -720.0f + 360.0f * static_cast<float>(i);
        GameObject& slot = Slot(panel, m.slot, {0.5f, 0.5f}, {x, -40.0f}, tile);
        el.Add(m.slot, slot);
        look::StyledButton b =
            Button(slot, m.title, "", look::ButtonKind::Secondary, {0.5f, 0.5f}, {0.0f, 0.0f}, tile);
        b.background.color = style::kPanel;
        ui::Image& head = look::MakePanel(b.button.gameObject(), "Head", {tile.x, 300.0f}, m.color);
        head.shadow.enabled = false;
        Place(head, {0.5f, 1.0f}, {0.0f, 0.0f});
        look::MakeIcon(head.gameObject(), "Icon", m.icon, {170.0f, 170.0f},
                       m.icon == look::Sprite::Heart || m.icon == look::Sprite::Star ? Color::White()
                                                                                     : Color::White());
        ui::Text& title = Label(b.button.gameObject(), "Title", m.title, look::TextRole::Heading,
                                {0.5f, 0.0f}, {0.0f, 90.0f}, {tile.x - 30.0f, 80.0f});
        title.bold = true;
        // The title may shrink from heading size down to body size so that a longer name still
        // fits the tile.
        title.bestFit = true;
        title.maxSize = style::kHeading;
        title.minSize = style::kBody;
        ui::Text& count = Label(b.button.gameObject(), "Progress", "", look::TextRole::Caption, {0.5f, 0.0f},
                                {0.0f, 30.0f}, {tile.x, 50.0f});
        count.color = style::kTextMuted;
        progress.push_back(&count);
        const int mode = m.mode;
        b.button.onClick.AddListener(
            [&mm, mode]
            {
                // Practice has no page of levels, so its tile starts the drive directly. The other
                // modes go on to the level grid.
                if (mode == levels::kModePractice)
                    mm.OpenPracticeGame();
                else
                    mm.ShowModeLevels(mode);
            });
    }
    return panel;
}

// Two lists that run in step: entry n - 1 of each belongs to level n of the mode. Both must be
// added to together.
struct LevelButtons
{
    std::vector<GameObject*> locks;
    std::vector<ui::Button*> buttons;
};

// Lays out the buttons of one mode in a centred grid and returns the page, with its locks and
// buttons in out. A lock is made for each level, the first included; which of them are shown is
// not decided here.
GameObject& LevelPage(GameObject& chapters, MainManager& mm, int mode, LevelButtons& out)
{
    GameObject& page = FullScreen(chapters, std::string("Page ") + std::to_string(mode));
    const int count = levels::LevelsInMode(mode);
    // Twenty levels make an even grid of 5 by 4. Any other count is laid out six across, and its
    // last row may be short.
    const int columns = count == 20 ? 5 : 6;
    const Vec2 size{180.0f, 130.0f};
    const float gapX = 210.0f, gapY = 150.0f;
    // Division rounded up, so a partly filled last row is counted: 20 levels in 5 columns give 4
    // rows, and 25 levels in 6 columns would give 5.
    const int rows = (count + columns - 1) / columns;
    for (int n = 1; n <= count; ++n)
    {
        const int col = (n - 1) % columns, row = (n - 1) / columns;
        // Subtracting half the span centres the grid. With 5 columns x runs from -420 to 420. The
        // rows are counted the other way round, so level 1 is at the top: with 4 rows y runs from
        // 225 down to -225.
        const float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * gapX;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * gapY;
        // The player sees n, counted within the mode, but the manager is given the number that
        // runs through all modes. Passing n instead would open levels of the wrong mode.
        const int level = levels::FirstLevelOffset(mode) + n;
        look::StyledButton b = Button(page, "Level " + std::to_string(level), std::to_string(n),
                                      look::ButtonKind::Primary, {0.5f, 0.5f}, {x, y}, size);
        if (b.label)
        {
            b.label->fontSize = 60.0f;
            b.label->bold = true;
        }
        // Anchored to the top right corner and pushed 14 units out, so the lock does not cover the
        // number.
        ui::Image& lock = Icon(b.button.gameObject(), "Lock", look::Sprite::Lock, {1.0f, 1.0f},
                               {14.0f, 14.0f}, {64.0f, 64.0f}, Color::White());
        lock.shadow.enabled = true;
        b.button.onClick.AddListener([&mm, level] { mm.LevelButton(level); });
        out.locks.push_back(&lock.gameObject());
        out.buttons.push_back(&b.button);
    }
    return page;
}

// Builds one panel that serves the four modes with levels. Their pages lie on top of each other in
// the same card, and the manager keeps the pages, the title, the locks and the buttons so it can
// show one mode at a time.
GameObject& BuildLevelsPanel(GameObject& canvas, MainManager& mm, MenuElements& el)
{
    GameObject& panel = FullScreen(canvas, "LevelsPanel");
    FullScreen(panel, "Shade").AddComponent<ui::Image>().color = Color{0.02f, 0.06f, 0.16f, 0.92f};
    mm.levelsTitle = &Heading(panel, "DAY", {0.0f, -40.0f});
    BackButton(panel).onClick.AddListener([&mm] { mm.ShowLevelsPanel(false); });

    GameObject& chapters = Slot(panel, "Chapters", {0.5f, 0.5f}, {-130.0f, -40.0f}, {1320.0f, 800.0f});
    el.Add("Chapters", chapters);
    ui::Image& card = chapters.AddComponent<ui::Image>();
    card.color = Color{0.08f, 0.24f, 0.47f, 0.92f};
    card.cornerRadius = style::kCornerRadius;
    // This order is repeated in the two chains of conditions in the loop. Position 0 is day, 1
    // night, 2 time and 3 no hit, and levelPages is indexed by that position, not by the mode's
    // own number.
    const std::array<int, 4> modes{levels::kModeDay, levels::kModeNight, levels::kModeTime,
                                   levels::kModeNoHit};
    for (size_t i = 0; i < modes.size(); ++i)
    {
        LevelButtons lb;
        mm.levelPages[i] = &LevelPage(chapters, mm, modes[i], lb);
        // These are references to the manager's own lists, so the assignments below fill the
        // manager and not a local copy.
        auto& locks = i == 0 ? mm.daylocks : i == 1 ? mm.nightlocks : i == 2 ? mm.timelocks : mm.nohitlocks;
        auto& buttons = i == 0   ? mm.daybuttons
                        : i == 1 ? mm.nightbuttons
                        : i == 2 ? mm.timebuttons
                                 : mm.nohitbuttons;
        locks = lb.locks;
        buttons = lb.buttons;
    }

    // The two video offers beside the grid.
    GameObject& ad1 = Slot(panel, "GameAd1", {1.0f, 0.5f}, {-40.0f, 120.0f}, {400.0f, 200.0f});
    el.Add("GameAd1", ad1);
    look::StyledButton unlock = Button(ad1, "Unlock Next Level", "NEXT LEVEL", look::ButtonKind::Success,
                                       {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f}, look::Sprite::Video);
    unlock.button.onClick.AddListener([&mm] { mm.UnlockNextLevel_btn(); });
    GameObject& ad2 = Slot(panel, "GameAd2", {1.0f, 0.5f}, {-40.0f, -140.0f}, {400.0f, 200.0f});
    el.Add("GameAd2", ad2);
    look::StyledButton coins = Button(ad2, "Level Free Coins", "FREE COINS", look::ButtonKind::Primary,
                                      {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f}, look::Sprite::Coin);
    coins.icon->color = Color::White(); // the coin keeps its own gold
    coins.button.onClick.AddListener([&mm] { mm.WatchVideo(); });
    return panel;
}

// ---------------------------------------------------------------------------------------------------
// Settings, quit, rate, pop-ups, user data, update

GameObject& BuildSettingsPanel(GameObject& canvas, MainManager& mm)
{
    // The manager is given the image on each switch and the tick on each layout tile, so it can
    // show the current settings. Until it does so, both switches look on and all three layouts
    // look chosen.
    Modal m = MakeModal(canvas, "SettingsPanel", {1200.0f, 760.0f}, "SETTINGS");
    CloseButton(*m.card).onClick.AddListener([&mm] { mm.ShowSettingsPanel(false); });
    struct Row
    {
        const char* name;
        const char* label;
        look::Sprite icon;
        float y;
    };
    for (Row r : {Row{"Music", "MUSIC", look::Sprite::MusicOn, 210.0f},
                  Row{"Sound", "SOUND", look::Sprite::SoundOn, 70.0f}})
    {
        GameObject& row = Node(*m.card, r.name, {0.5f, 0.5f}, {0.0f, r.y}, {1000.0f, 120.0f});
        Icon(row, "Icon", r.icon, {0.0f, 0.5f}, {20.0f, 0.0f}, {90.0f, 90.0f});
        ui::Text& label = Label(row, "Label", r.label, look::TextRole::Heading, {0.0f, 0.5f}, {140.0f, 0.0f},
                                {400.0f, 90.0f});
        label.alignment = ui::TextAnchor::MiddleLeft;
        label.bold = true;
        look::StyledButton sw = Button(row, std::string(r.name) + " Switch", "", look::ButtonKind::Icon,
                                       {1.0f, 0.5f}, {-20.0f, 0.0f}, {220.0f, 110.0f});
        sw.background.cornerRadius = 55.0f;
        ui::Image& face = look::MakeIcon(sw.button.gameObject(), "Face", look::Sprite::Check, {80.0f, 80.0f});
        // The name is a plain character pointer. Wrapping it compares the text, where a bare ==
        // would compare addresses.
        if (std::string_view(r.name) == "Music")
        {
            mm.musicSwitch = &face;
            sw.button.onClick.AddListener([&mm] { mm.ToggleMusic(); });
            sw.background.color = style::kSuccess;
        }
        else
        {
            mm.soundSwitch = &face;
            sw.button.onClick.AddListener([&mm] { mm.ToggleSound(); });
            sw.background.color = style::kSuccess;
        }
    }
    ui::Text& controls = Label(*m.card, "Controls", "CONTROLS", look::TextRole::Body, {0.5f, 0.5f},
                               {0.0f, -40.0f}, {900.0f, 60.0f});
    controls.bold = true;
    controls.color = style::kTextMuted;
    struct Layout
    {
        int value;
        const char* label;
        look::Sprite icon;
    };
    // The first number is what SetOrientation receives, so it has to keep its meaning even if the
    // tiles are put in another order.
    const std::array<Layout, 3> layouts{{{1, "WHEEL", look::Sprite::SteeringWheel},
                                         {2, "WHEEL ONLY", look::Sprite::SteeringWheel},
                                         {3, "BUTTONS", look::Sprite::ArrowRight}}};
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        const Layout l = layouts[i];
        look::StyledButton b =
            Tile(*m.card, std::string("Layout ") + std::to_string(l.value), l.label, l.icon, {0.5f, 0.5f},
                 {-360.0f + 360.0f * static_cast<float>(i), -200.0f}, {320.0f, 200.0f});
        // The layout is captured by value, because l ends with this pass of the loop while the
        // listener lives on.
        b.button.onClick.AddListener([&mm, l] { mm.SetOrientation(l.value); });
        ui::Image& mark = Icon(b.button.gameObject(), "Chosen", look::Sprite::Check, {1.0f, 1.0f},
                               {18.0f, 18.0f}, {70.0f, 70.0f}, style::kSuccess);
        // A reference to the pointer itself, so that one assignment fills the right one of three
        // separate fields. An unexpected value would land in the third.
        GameObject*& marker = l.value == 1   ? mm.currentOrientation1
                              : l.value == 2 ? mm.currentOrientation2
                                             : mm.currentOrientation3;
        marker = &mark.gameObject();
    }
    return *m.root;
}

GameObject& BuildQuitPanel(GameObject& canvas, MainManager& mm)
{
    Modal m = MakeModal(canvas, "QuitPanel", {1000.0f, 560.0f}, "EXIT", style::kDanger);
    Label(*m.card, "Question", "Leave the car park for now?", look::TextRole::Heading, {0.5f, 0.5f},
          {0.0f, 50.0f}, {900.0f, 180.0f});
    Button(*m.card, "Yes", "YES", look::ButtonKind::Danger, {0.5f, 0.0f}, {-220.0f, 60.0f}, {380.0f, 130.0f},
           look::Sprite::Power)
        .button.onClick.AddListener([&mm] { mm.QuitApplication(); });
    Button(*m.card, "No", "NO", look::ButtonKind::Success, {0.5f, 0.0f}, {220.0f, 60.0f}, {380.0f, 130.0f},
           look::Sprite::Check)
        .button.onClick.AddListener([&mm] { mm.ShowQuitPanel(false); });
    return *m.root;
}

// The rating panel hands out more than its root because three parts are animated separately: the
// dimmed backdrop and the card, both inside modal, and the row of stars.
struct RateParts
{
    GameObject* root;
    Modal modal;
    GameObject* stars;
};

RateParts BuildRatePanel(GameObject& canvas, MainManager& mm)
{
    Modal m = MakeModal(canvas, "RateUsPanel", {1100.0f, 640.0f}, "RATE US", style::kPrimaryDeep);
    CloseButton(*m.card).onClick.AddListener([&mm] { mm.ShowRateUsPanel(false); });
    Label(*m.card, "Ask", "Enjoying Kerbside? Tell other drivers!", look::TextRole::Body, {0.5f, 0.5f},
          {0.0f, 150.0f}, {1000.0f, 80.0f});
    GameObject& stars = Slot(*m.card, "Stars", {0.5f, 0.5f}, {0.0f, 20.0f}, {900.0f, 170.0f});
    // The count starts at 1 because it is also the rating passed to SetStars. The filled star for
    // rating i is therefore entry i - 1 of starsimg. The five stand 180 apart, from -360 to 360.
    for (int i = 1; i <= 5; ++i)
    {
        const float x = -360.0f + 180.0f * static_cast<float>(i - 1);
        look::StyledButton b = Button(stars, "Star " + std::to_string(i), "", look::ButtonKind::Icon,
                                      {0.5f, 0.5f}, {x, 0.0f}, {160.0f, 160.0f});
        // Only the star should be seen, so the button's own face is made clear and its shadow is
        // turned off.
        b.background.color = Color::Clear();
        b.background.shadow.enabled = false;
        look::MakeIcon(b.button.gameObject(), "Empty", look::Sprite::StarEmpty, {150.0f, 150.0f});
        // The filled star lies exactly over the outline and is the same size, so switching it off
        // is enough to show an empty star.
        ui::Image& full = look::MakeIcon(b.button.gameObject(), "Full", look::Sprite::Star, {150.0f, 150.0f});
        mm.starsimg.push_back(&full.gameObject());
        b.button.onClick.AddListener([&mm, i] { mm.SetStars(i); });
    }
    Button(*m.card, "Rate", "RATE", look::ButtonKind::Primary, {0.5f, 0.0f}, {-200.0f, 60.0f},
           {340.0f, 130.0f}, look::Sprite::Star)
        .button.onClick.AddListener([&mm] { mm.RateUs(); });
    Button(*m.card, "Later", "LATER", look::ButtonKind::Secondary, {0.5f, 0.0f}, {200.0f, 60.0f},
           {340.0f, 130.0f})
        .button.onClick.AddListener([&mm] { mm.ShowRateUsPanel(false); });
    return {m.root, m, &stars};
}

// The message text starts empty and is kept by the manager, so one pop-up serves for any message.
// The card is passed back through element because the animation moves the card, not the whole
// panel.
GameObject& BuildPopUp(GameObject& canvas, MainManager& mm, GameObject*& element)
{
    Modal m = MakeModal(canvas, "Popup", {900.0f, 480.0f}, "KERBSIDE");
    element = m.card;
    mm.PopUpText =
        &Label(*m.card, "Text", "", look::TextRole::Heading, {0.5f, 0.5f}, {0.0f, 40.0f}, {820.0f, 200.0f});
    Button(*m.card, "Ok", "OK", look::ButtonKind::Primary, {0.5f, 0.0f}, {0.0f, 50.0f}, {320.0f, 120.0f},
           look::Sprite::Check)
        .button.onClick.AddListener([&mm] { mm.ShowPopUp(false); });
    return *m.root;
}

// The picture of the car is kept by the manager and starts as a general car icon. The button goes
// through CloseRewardPopup and does not hide the panel itself.
GameObject& BuildRewardPanel(GameObject& canvas, MainManager& mm)
{
    Modal m = MakeModal(canvas, "RewardPanel", {900.0f, 640.0f}, "NEW CAR!", style::kSuccess);
    mm.carImage = &Icon(*m.card, "Car Image", look::Sprite::Car, {0.5f, 0.5f}, {0.0f, 60.0f},
                        {300.0f, 300.0f}, style::kPrimary);
    Button(*m.card, "Ok", "GREAT", look::ButtonKind::Primary, {0.5f, 0.0f}, {0.0f, 50.0f}, {360.0f, 120.0f})
        .button.onClick.AddListener([&mm] { mm.CloseRewardPopup(); });
    return *m.root;
}

GameObject& BuildUserDataPanel(GameObject& canvas, MainManager& mm)
{
    Modal m = MakeModal(canvas, "GetDataPanel", {1100.0f, 700.0f}, "WELCOME, DRIVER");
    Icon(*m.card, "Avatar", look::Sprite::User, {0.5f, 0.5f}, {0.0f, 150.0f}, {170.0f, 170.0f},
         style::kTextMuted);
    Label(*m.card, "Ask", "Who is behind the wheel?", look::TextRole::Body, {0.5f, 0.5f}, {0.0f, 30.0f},
          {1000.0f, 70.0f});
    look::StyledToggle male = look::MakeToggle(*m.card, "maleToggle", "MALE", false);
    Place(male.toggle, {0.5f, 0.5f}, {-230.0f, -80.0f});
    look::StyledToggle female = look::MakeToggle(*m.card, "femaleToggle", "FEMALE", false);
    Place(female.toggle, {0.5f, 0.5f}, {230.0f, -80.0f});
    Button(*m.card, "Skip", "PLAY AS GUEST", look::ButtonKind::Primary, {0.5f, 0.0f}, {0.0f, 50.0f},
           {560.0f, 130.0f}, look::Sprite::Play)
        .button.onClick.AddListener([&mm] { mm.SkipUserData(); });
    return *m.root;
}

// Unlike the other dialogs, this one answers to the update manager. The main manager is not given
// its pointer, so keyboard focus has to ask about this panel separately.
GameObject& BuildUpdatePanel(GameObject& canvas, UpdateManager& update, MenuFocus& focus)
{
    Modal m = MakeModal(canvas, "UpdatePanel", {1000.0f, 560.0f}, "UPDATE", style::kSuccess);
    Label(*m.card, "Text", "A new version of Kerbside is out.", look::TextRole::Heading, {0.5f, 0.5f},
          {0.0f, 60.0f}, {900.0f, 140.0f});
    Button(*m.card, "Update", "UPDATE", look::ButtonKind::Success, {0.5f, 0.0f}, {-220.0f, 60.0f},
           {380.0f, 130.0f}, look::Sprite::Next)
        .button.onClick.AddListener([&update] { update.UpdateBtn(); });
    Button(*m.card, "Skip", "SKIP", look::ButtonKind::Secondary, {0.5f, 0.0f}, {220.0f, 60.0f},
           {380.0f, 130.0f})
        .button.onClick.AddListener([&update] { update.SkipBtn(); });
    (void)focus;
    return *m.root;
}

// ---------------------------------------------------------------------------------------------------
// Ranks

GameObject& BuildRanksPanel(GameObject& canvas, MainManager& mm, RankManager& rm, ui::Image*& dim,
                            GameObject*& card)
{
    Modal m = MakeModal(canvas, "RanksPanel", {1300.0f, 680.0f}, "RANKS", style::kPrimaryDeep);
    dim = m.dim;
    card = m.card;
    CloseButton(*m.card).onClick.AddListener([&mm] { mm.ShowRanksPanel(false); });

    // The current rank: badge, number and the bar inside the rank.
    GameObject& now = Node(*m.card, "Current", {0.5f, 1.0f}, {0.0f, -95.0f}, {1150.0f, 160.0f});
    rm.currentRank = &Icon(now, "Badge", look::Sprite::Star, {0.0f, 0.5f}, {20.0f, 0.0f}, {140.0f, 140.0f});
    ui::Text& word = Label(now, "Word", "YOUR RANK", look::TextRole::Caption, {0.0f, 1.0f}, {220.0f, -10.0f},
                           {400.0f, 50.0f});
    word.alignment = ui::TextAnchor::MiddleLeft;
    word.color = style::kTextMuted;
    rm.rankText =
        &Label(now, "Rank", "1", look::TextRole::Title, {0.0f, 1.0f}, {520.0f, 0.0f}, {200.0f, 100.0f});
    rm.rankText->bold = true;
    rm.rankText->alignment = ui::TextAnchor::MiddleLeft;
    look::StyledProgressBar bar = look::MakeProgressBar(now, "Progress", {900.0f, 40.0f}, style::kPrimary);
    Place(bar.back, {0.0f, 0.0f}, {220.0f, 20.0f});
    rm.fillingbar = &bar.fill;

    // The row of nine ranks with the bars between them and a reward under each rank from 2.
    GameObject& row = Node(*m.card, "Row", {0.5f, 0.0f}, {0.0f, 20.0f}, {1250.0f, 380.0f});
    rm.rankimages = BadgeTemplates(row, ranks::kTopRank);
    for (int i = 0; i < ranks::kTopRank; ++i)
    {
        // Nine ranks at a pitch of 143 run from -572 to 572, centred in the row.
        const float x = -572.0f + 143.0f * static_cast<float>(i);
        GameObject& node =
            Node(row, "Rank " + std::to_string(i + 1), {0.5f, 0.5f}, {x, 80.0f}, {120.0f, 120.0f});
        // The variable shares its name with the look namespace. That works because a name before
        // :: is looked up only among namespaces, types and templates, so the look:: calls further
        // down still find the namespace.
        RankBadgeLook look = BadgeOf(i + 1);
        // Two badges lie on top of each other: a grey one and a coloured one that starts hidden.
        // Showing the coloured one covers the grey.
        ui::Image& dull = Icon(node, "Dull", look.sprite, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f},
                               Color{0.5f, 0.55f, 0.65f, 0.55f});
        ui::Image& shine =
            Icon(node, "Shine", look.sprite, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}, look.color);
        shine.gameObject().SetActive(false);
        ui::Text& n = Label(node, "Number", std::to_string(i + 1), look::TextRole::Caption, {0.5f, 0.5f},
                            {0.0f, -4.0f}, {60.0f, 50.0f});
        n.bold = true;
        n.color = style::kTextDark;
        ui::Image& here = Icon(node, "You", look::Sprite::ArrowRight, {0.5f, 1.0f}, {0.0f, 56.0f},
                               {60.0f, 60.0f}, style::kSuccess);
        // Turned about its own middle, so it points straight down at its rank.
        ui::RectTransform* hereRect = here.gameObject().GetComponent<ui::RectTransform>();
        // The icon was placed by its top edge, and turning it there would swing it sideways. With
        // the pivot in the middle, the height has to drop by half of the 60 unit icon, from 56 to
        // 26 if the arrow is 30 from its middle, to stay in the same place.
        hereRect->pivot = {0.5f, 0.5f};
        hereRect->anchoredPosition = {0.0f, 26.0f};
        here.gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
        rm.RanksDull.push_back(&dull.gameObject());
        rm.RanksShine.push_back(&shine.gameObject());
        rm.CurrentRankSprite.push_back(&here.gameObject());
        // There is one bar fewer than there are ranks, since none follows the last. Entry i of
        // Rankfillbar leads from rank i + 1 to rank i + 2.
        if (i + 1 < ranks::kTopRank)
        {
            look::StyledProgressBar step =
                look::MakeProgressBar(row, "Step " + std::to_string(i + 1), {80.0f, 16.0f}, style::kPrimary);
            // 71.5 is half the pitch of 143, which puts the bar midway between two badges.
            Place(step.back, {0.5f, 0.5f}, {x + 71.5f, 80.0f});
            step.fill.SetFillAmount(0.0f);
            rm.Rankfillbar.push_back(&step.fill);
        }
        // The reward of rank i + 1 (ranks 2 to 9), or the start mark under rank 1.
        GameObject& under =
            Node(row, "Under " + std::to_string(i + 1), {0.5f, 0.5f}, {x, -75.0f}, {135.0f, 145.0f});
        const ranks::RankReward reward = ranks::RewardOf(i + 1);
        // A reward of no coins means there is nothing to claim, so the rank gets a plain word in
        // place of a button.
        if (reward.coins == 0)
        {
            Label(under, "Start", "START", look::TextRole::Caption, {0.5f, 0.5f}, {0.0f, 0.0f},
                  {150.0f, 50.0f})
                .color = style::kTextMuted;
            // A tiny empty object takes the place of the lock, so that RanksRewardsButtons keeps
            // one entry per rank and its index still matches.
            rm.RanksRewardsButtons.push_back(&Node(under, "Cover", {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}));
            continue;
        }
        look::StyledButton claim =
            Button(under, "Reward " + std::to_string(i + 1), "", look::ButtonKind::Success, {0.5f, 0.5f},
                   {0.0f, 0.0f}, {130.0f, 145.0f});
        Icon(claim.button.gameObject(), "Gift", look::Sprite::Gift, {0.5f, 1.0f}, {0.0f, -8.0f},
             {80.0f, 80.0f});
        ui::Text& amount = Label(claim.button.gameObject(), "Coins", std::to_string(reward.coins),
                                 look::TextRole::Caption, {0.5f, 0.0f}, {0.0f, 8.0f}, {140.0f, 50.0f});
        amount.bold = true;
        // The button was made with an empty text, so the amount is a separate label and has to be
        // added to the button's content by hand.
        claim.button.contentGraphics.push_back(&amount);
        // The lock over a reward not reached yet; the rank panel lifts it at the rank reached.
        ui::Image& cover = Icon(claim.button.gameObject(), "Cover", look::Sprite::Lock, {1.0f, 1.0f},
                                {16.0f, 16.0f}, {56.0f, 56.0f});
        rm.RanksRewardsButtons.push_back(&cover.gameObject());
        // A copy for the listener to keep. Capturing the loop counter by reference would leave the
        // listener with a variable that no longer exists.
        const int rank = i + 1;
        claim.button.onClick.AddListener([&rm, rank] { rm.GetReward(rank); });
        // This list holds real buttons only. Rank 1 has none, so its first entry belongs to rank
        // 2, one place off from the list of covers above. The main manager gets the same buttons
        // in the same order.
        rm.RanksRewardsButtonsReal.push_back(&claim.button);
        mm.rewardButtons.push_back(&claim.button);
    }
    return *m.root;
}

// ---------------------------------------------------------------------------------------------------
// The showroom's panels (the garage of the main menu)

GameObject& BuildGaragePanel(GameObject& canvas, MainManager& mm, LockManager& lock, const GarageData& garage,
                             MenuElements& el)
{
    GameObject& panel = FullScreen(canvas, "GaragePanel");
    BackButton(panel).onClick.AddListener([&mm] { mm.ShowGaradgePanel(false); });
    Heading(panel, "CARS", {0.0f, -40.0f});

    GameObject& prev = Slot(panel, "PreviousButton", {0.0f, 0.5f}, {60.0f, 60.0f}, {140.0f, 140.0f});
    el.Add("PreviousButton", prev);
    IconButton(prev, "Previous", look::Sprite::ArrowLeft, {0.5f, 0.5f}, {0.0f, 0.0f}, 140.0f)
        .button.onClick.AddListener([&mm] { mm.ChangeCar(-1); });
    GameObject& next = Slot(panel, "NextButton", {1.0f, 0.5f}, {-540.0f, 60.0f}, {140.0f, 140.0f});
    el.Add("NextButton", next);
    IconButton(next, "Next", look::Sprite::ArrowRight, {0.5f, 0.5f}, {0.0f, 0.0f}, 140.0f)
        .button.onClick.AddListener([&mm] { mm.ChangeCar(1); });

    // One information card per car: name, ratings and select or buy.
    for (int i = 0; i < MainManager::kCarCount; ++i)
    {
        // With fewer store entries than cars, the card is still built from a default entry, and
        // its empty name is shown as CAR.
        const StoreCarEntry entry = static_cast<size_t>(i) < garage.storeCars.size()
                                        ? garage.storeCars[static_cast<size_t>(i)]
                                        : StoreCarEntry{};
        GameObject& info = Slot(panel, "Car Panel " + std::to_string(i + 1), {1.0f, 0.5f}, {-40.0f, 40.0f},
                                {460.0f, 560.0f});
        ui::Image& card = info.AddComponent<ui::Image>();
        card.color = Color{0.05f, 0.17f, 0.36f, 0.9f};
        card.cornerRadius = style::kCornerRadius;
        Label(info, "Name", entry.name.empty() ? "CAR" : entry.name, look::TextRole::Heading, {0.5f, 1.0f},
              {0.0f, -20.0f}, {420.0f, 80.0f})
            .bold = true;
        const std::array<std::pair<const char*, int>, 4> ratings{{{"SPEED", entry.speed},
                                                                  {"POWER", entry.power},
                                                                  {"BRAKE", entry.brake},
                                                                  {"HANDLING", entry.handling}}};
        for (size_t r = 0; r < ratings.size(); ++r)
        {
            const float y = -130.0f - 70.0f * static_cast<float>(r);
            ui::Text& what = Label(info, ratings[r].first, ratings[r].first, look::TextRole::Caption,
                                   {0.0f, 1.0f}, {30.0f, y}, {180.0f, 40.0f});
            what.alignment = ui::TextAnchor::MiddleLeft;
            what.color = style::kTextMuted;
            look::StyledProgressBar rating =
                look::MakeProgressBar(info, "Rating", {200.0f, 24.0f}, style::kTeal);
            // The bar is 24 high and the label 40, so the bar starts 8 lower to be level with the
            // middle of the text.
            Place(rating.back, {0.0f, 1.0f}, {220.0f, y - 8.0f});
            // Ratings are given out of 100 and the bar wants a fraction, so a rating of 75 fills
            // three quarters of it.
            rating.fill.SetFillAmount(static_cast<float>(ratings[r].second) / 100.0f);
        }
        // The managers count cars from 1, while the arrays here count from 0. Prices, SetCar and
        // BuyCar take this number; array positions use i.
        const int carIndex = i + 1;
        look::StyledButton select = Button(info, "Select", "SELECT", look::ButtonKind::Success, {0.5f, 0.0f},
                                           {0.0f, 30.0f}, {380.0f, 120.0f}, look::Sprite::Check);
        select.button.onClick.AddListener([&mm, carIndex] { mm.SetCar(carIndex); });
        mm.carSelectButtons[static_cast<size_t>(i)] = &select.button.gameObject();
        // The first car has no price and no buy button. For the others, BUY lies exactly on top of
        // SELECT, so only one of the two should be visible at a time.
        if (i > 0)
        {
            const int price = garage.prices.CarPrice(carIndex);
            look::StyledButton buy =
                Button(info, "Buy", "BUY " + std::to_string(price), look::ButtonKind::Primary, {0.5f, 0.0f},
                       {0.0f, 30.0f}, {380.0f, 120.0f}, look::Sprite::Coin);
            buy.icon->color = Color::White();
            buy.button.onClick.AddListener(
                [&lock, &mm, carIndex]
                {
                    // The purchase comes first because the refresh has to see its result. The
                    // refresh runs whether or not the car was bought.
                    lock.BuyCar(carIndex);
                    mm.RefreshSelectButtons(); // a car just bought can be chosen at once
                });
            // The first entry belongs to car 2, since car 1 has no button. The records given to
            // the lock manager are shifted in the same way.
            lock.BuyButtons.push_back(&buy.button.gameObject());
        }
        mm.carSelctionPanels[static_cast<size_t>(i)] = &info;
    }

    // The paint colours along the bottom, and the button that pays for the one picked.
    GameObject& colours = Slot(panel, "ColorsPanel", {0.5f, 0.0f}, {-150.0f, 30.0f}, {1180.0f, 150.0f});
    el.Add("ColorsPanel", colours);
    ui::Image& tray = colours.AddComponent<ui::Image>();
    tray.color = Color{0.02f, 0.08f, 0.2f, 0.8f};
    tray.cornerRadius = 75.0f;
    // The locks have their own slot with the same place and size as the colour tray, so a swatch
    // and its lock can use the same x although they are animated separately.
    GameObject& lockSlot = Slot(panel, "ColorsLocksPanel", {0.5f, 0.0f}, {-150.0f, 30.0f}, {1180.0f, 150.0f});
    el.Add("ColorsLocksPanel", lockSlot);
    for (int c = 1; c <= 8; ++c)
    {
        // Eight swatches at a pitch of 140 run from -490 to 490 across the 1180 wide tray.
        const float x = -490.0f + 140.0f * static_cast<float>(c - 1);
        look::StyledButton swatch = Button(colours, "Colour " + std::to_string(c), "", look::ButtonKind::Icon,
                                           {0.5f, 0.5f}, {x, 0.0f}, {110.0f, 110.0f});
        // Colours are numbered from 1, so colour c is entry c - 1, and the palette must hold at
        // least eight.
        swatch.background.color = garage.colours.mainMenuColours[static_cast<size_t>(c - 1)];
        swatch.background.cornerRadius = 55.0f;
        swatch.button.onClick.AddListener([&lock, c] { lock.ColorCar(c); });
        // Colour 1 carries no lock; it is also the paint the cars are built with. The first entry
        // of paintLocks therefore belongs to colour 2.
        if (c > 1)
        {
            ui::Image& l = Icon(lockSlot, "Paint Lock " + std::to_string(c), look::Sprite::Lock, {0.5f, 0.5f},
                                {x + 40.0f, 40.0f}, {44.0f, 44.0f});
            lock.paintLocks.push_back(&l.gameObject());
        }
    }
    GameObject& apply = Slot(panel, "ApplyColorsButton", {1.0f, 0.0f}, {-40.0f, 40.0f}, {420.0f, 130.0f});
    el.Add("ApplyColorsButton", apply);
    look::StyledButton applyButton = Button(apply, "Apply", "APPLY PAINT", look::ButtonKind::Primary,
                                            {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 130.0f}, look::Sprite::Coin);
    applyButton.icon->color = Color::White();
    applyButton.button.onClick.AddListener([&lock] { lock.ApplyColor(); });
    // This slot carries the coin balance of the showroom. Its name has to stay as it is, because
    // the animation field is found by it.
    GameObject& ad = Slot(panel, "GameAd", {0.0f, 1.0f}, {40.0f, -200.0f}, {360.0f, 120.0f});
    el.Add("GameAd", ad);
    GameObject& freeCoins =
        Slot(panel, "GetFreeCoinsButtonGaradge", {0.0f, 0.0f}, {40.0f, 220.0f}, {360.0f, 120.0f});
    el.Add("GetFreeCoinsButtonGaradge", freeCoins);
    Button(freeCoins, "Garage Free Coins", "FREE COINS", look::ButtonKind::Success, {0.5f, 0.5f},
           {0.0f, 0.0f}, {360.0f, 120.0f}, look::Sprite::Video)
        .button.onClick.AddListener([&mm] { mm.WatchVideo(); });
    mm.garageCoins = &CoinChip(ad, {0.5f, 0.5f}, {0.0f, 0.0f});
    return panel;
}

// ---------------------------------------------------------------------------------------------------
// The opening overlay

GameObject& BuildLoadingOverlay(GameObject& canvas, MainManager& mm)
{
    // The bar and the percent text go to the main manager, which holds them as the progress
    // display. Both begin at their starting state, and nothing in this function moves them.
    GameObject& overlay = FullScreen(canvas, "loadingPanel");
    FullScreen(overlay, "Shade").AddComponent<ui::Image>().color = Color{0.03f, 0.1f, 0.24f, 0.9f};
    ui::Text& title = Label(overlay, "Title", "KERBSIDE", look::TextRole::Title, {0.5f, 0.5f}, {0.0f, 120.0f},
                            {1400.0f, 200.0f});
    title.fontSize = 170.0f;
    title.bold = true;
    title.color = style::kPrimary;
    title.shadowColor = style::kPrimaryDeep;
    title.shadowOffset = {0.0f, -8.0f};
    look::StyledProgressBar bar = look::MakeProgressBar(overlay, "Fill", {1000.0f, 56.0f}, style::kSuccess);
    Place(bar.back, {0.5f, 0.5f}, {0.0f, -100.0f});
    mm.loadingfillbar = &bar.fill;
    mm.loadingfillamount = &Label(bar.back.gameObject(), "Percent", "0", look::TextRole::Body, {0.5f, 0.5f},
                                  {0.0f, 0.0f}, {200.0f, 56.0f});
    mm.loadingfillamount->bold = true;
    return overlay;
}

/// Hidden resting states the panel animations start from, so a panel first opens by sliding in.
void HideForOpening(const MenuElements& el)
{
    for (const auto& [name, rect] : el.slots)
    {
        // The names are plain character pointers, so a view is needed to compare their text.
        const std::string_view n = name;
        if (n == "Chapters")
            rect->gameObject().transform().SetLocalScale(Vec3(0.0f));
        else if (n == "GetFreeCoinsButton")
        {
            // This one is both moved away and shrunk, so its animation has to restore the position
            // and the scale.
            rect->anchoredPosition = {-2000.0f, 0.0f};
            rect->gameObject().transform().SetLocalScale(Vec3(0.0f));
        }
        else if (n == "UpBar" || n == "ExitButton" || n == "GuestButton" || n == "RanksBar")
            rect->anchoredPosition = {0.0f, 2000.0f};
        else if (n == "PreviousButton" || n == "ClassicMode")
            rect->anchoredPosition = {-2000.0f, 0.0f};
        else
            rect->anchoredPosition = n == "DownBar" || n == "MoreButton" || n == "SettingsButton" ||
                                             n == "ShareButton" || n == "RateUsButton" || n == "NightMode" ||
                                             n == "MissionsMode"
                                         ? Vec2{0.0f, -2000.0f}
                                         : Vec2{2000.0f, 0.0f};
    }
}

} // namespace

// The entry point, and its order matters: data and 3D scene, then managers, then panels, then the
// wiring between them, then the hidden starting places, and the click sounds last. The panel
// builders store pointers in the managers, so code that reads those pointers during the build must
// come after the panel in question.
void BuildMainMenuScene(Scene& scene, const std::filesystem::path& assetsDir)
{
    // Loaded once and used three times: for the cars' names and records, for the showroom cards
    // and prices, and for the lock manager's palette.
    const GarageData garage = LoadGarageData(assetsDir);
    scene.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    Backdrop backdrop = BuildBackdrop(scene);
    Showroom showroom = BuildShowroom(scene, assetsDir, garage);

    GameObject& canvas = ui::CreateCanvas(scene, "Canvas", 0).gameObject();
    AnimationManager& animations = scene.CreateObject("AnimationManager").AddComponent<AnimationManager>();
    GameObject& controller = scene.CreateObject("MainManager");
    // The managers share one object and are referred to throughout the build, so their addresses
    // must not change as further components are added.
    MainManager& mm = controller.AddComponent<MainManager>();
    LockManager& lock = controller.AddComponent<LockManager>();
    RankManager& rm = controller.AddComponent<RankManager>();
    UpdateManager& update = controller.AddComponent<UpdateManager>();
    MenuFocus& focus = canvas.AddComponent<MenuFocus>();

    MenuElements el;
    MainPanelParts main = BuildMainPanel(canvas, mm, el);
    mm.MainMenuPanel = main.panel;
    mm.Coins = main.coins;
    // Filled by the modes panel with one text per tile, and read again below when the counts are
    // written.
    std::vector<ui::Text*> modeProgress;
    mm.ModesPanel = &BuildModesPanel(canvas, mm, el, modeProgress);
    mm.LevelsPanel = &BuildLevelsPanel(canvas, mm, el);
    mm.GaragePanel = &BuildGaragePanel(canvas, mm, lock, garage, el);
    mm.SettingsPanel = &BuildSettingsPanel(canvas, mm);
    ui::Image* ranksDim = nullptr;
    GameObject* ranksCard = nullptr;
    mm.RanksPanel = &BuildRanksPanel(canvas, mm, rm, ranksDim, ranksCard);
    RateParts rate = BuildRatePanel(canvas, mm);
    mm.RateUsPanel = rate.root;
    mm.QuitPanel = &BuildQuitPanel(canvas, mm);
    mm.RewardPanel = &BuildRewardPanel(canvas, mm);
    mm.GetDataPanel = &BuildUserDataPanel(canvas, mm);
    GameObject* popUpCard = nullptr;
    mm.Popup = &BuildPopUp(canvas, mm, popUpCard);
    update.UpdatePanel = &BuildUpdatePanel(canvas, update, focus);
    mm.loadingPanel = &BuildLoadingOverlay(canvas, mm);

    // The small rank bar on the main panel follows the same rule as the ranks panel.
    {
        // The number and the fraction come from the same sum, so they cannot disagree. They are
        // written once, during the build, and nothing here follows later changes of the store.
        const int sum = ranks::CompletedLevelSum(scene.GetEngine().Store());
        const int rank = ranks::RankOf(sum);
        RankBadgeLook look = BadgeOf(rank);
        main.rankBadge->sprite = look.sprite;
        main.rankBadge->color = look.color;
        main.rankText->text = std::to_string(rank);
        main.rankFill->SetFillAmount(ranks::ProgressInRank(sum));
    }
    // Each mode tile shows how far the player has got in it.
    {
        const engine::ProgressStore& store = scene.GetEngine().Store();
        const std::array<keys::IntKey, 4> counters{keys::DayUnlockedLevels, keys::NightUnlockedLevels,
                                                   keys::TimeUnlockedLevels, keys::NoHitUnlockedLevels};
        for (size_t i = 0; i < 4 && i < modeProgress.size(); ++i)
        {
            const int mode = kModeTiles[i].mode;
            // The counter is chosen by the tile's mode and not by its position, so the four tiles
            // with levels can change places without showing each other's progress. With no stored
            // value the count is 1, as the first level is open from the start.
            const int counter = prefs::Get(store,
                                           counters[static_cast<size_t>(mode == levels::kModeDay     ? 0
                                                                        : mode == levels::kModeNight ? 1
                                                                        : mode == levels::kModeTime  ? 2
                                                                                                     : 3)],
                                           1);
            // Keeps the text sensible when the counter has gone past the last level: a counter of
            // 21 in a mode of 20 levels reads 20 / 20 OPEN.
            const int open = std::min(counter, levels::LevelsInMode(mode));
            modeProgress[i]->text =
                std::to_string(open) + " / " + std::to_string(levels::LevelsInMode(mode)) + " OPEN";
        }
        // The fifth tile is practice, which has no levels to count.
        if (modeProgress.size() > 4)
            modeProgress[4]->text = "FREE DRIVE";
    }

    // The two looks for the music and sound switches: a white tick for on and a fainter cross for
    // off.
    mm.onSwitch = {look::Sprite::Check, Color::White()};
    mm.offSwitch = {look::Sprite::Close, Color{1.0f, 1.0f, 1.0f, 0.6f}};
    // The menu's tune and its buttons' clicks; the music and sound switches turn each speaker on or
    // off. A level the garage's sliders turned down is kept; one at nothing is the switch's "off", and
    // the switch turned back on plays at full.
    const engine::ProgressStore& settingsStore = scene.GetEngine().Store();
    const auto level = [](float set) { return set > 0.0f ? set : 1.0f; };
    GameObject& music = Speaker(scene, "Music Speaker", sounds::MusicLoop(), true);
    music.GetComponent<engine::AudioSource>()->volume = level(SoundManager::LevelMusicVolume(settingsStore));
    GameObject& clicks = Speaker(scene, "Sound Speaker", sounds::ButtonClick(), false);
    // The click listeners at the end of the build capture this reference, so the speaker has to
    // live as long as the menu's buttons.
    engine::AudioSource& click = *clicks.GetComponent<engine::AudioSource>();
    click.volume = level(SoundManager::LevelSoundVolume(settingsStore));
    mm.SpeakerMusic = &music;
    mm.SpeakerSound = &clicks;
    for (size_t i = 0; i < showroom.cars.size(); ++i)
        mm.cars[i] = showroom.cars[i];
    mm.CarParent = showroom.parent;
    mm.CameraAnimator = backdrop.cameraAnimator;
    mm.dayambientColor = Color{0.62f, 0.68f, 0.78f, 1};
    // The same colour the sidewalk material is created with, so applying the day look leaves the
    // plaza unchanged. Keep the two equal.
    mm.daysideWalk = Color{0.92f, 0.9f, 0.86f, 1};
    mm.dayDirectionLight = Color{1.0f, 0.95f, 0.84f, 1};
    mm.dayCameraColorBG = Color{0.45f, 0.64f, 0.88f, 1};
    mm.sideWalkMAterial = backdrop.sidewalk;
    mm.directionalLight = backdrop.sun;
    mm.mainCamera = backdrop.camera;
    // Both sizes are tested, because the store list is data and may be longer or shorter than the
    // manager's array.
    for (size_t i = 0; i < garage.storeCars.size() && i < mm.carNames.size(); ++i)
        mm.carNames[i] = garage.storeCars[i].name;

    lock.SetColours(garage.colours);
    lock.prices = garage.prices;
    // Filled by position, in the order of kCarFiles. A mix-up here would paint a different car
    // from the one shown.
    lock.CivicBody = showroom.paints[0];
    lock.TeslaBody = showroom.paints[1];
    lock.TruckBody = showroom.paints[2];
    lock.PradoBody = showroom.paints[3];
    // The first car is left out because it is not for sale, so entry 0 goes with the first buy
    // button. An entry is null when the store list has no such car.
    lock.carRecords = {showroom.records[1], showroom.records[2], showroom.records[3]};

    focus.topPanel = [&mm, &update]() -> GameObject*
    {
        // The update panel is asked about first, so while it is open it takes the focus ahead of
        // any panel of the main manager. The check is made on each call, so the answer follows
        // what is open at that moment.
        if (update.UpdatePanel && update.UpdatePanel->activeSelf())
            return update.UpdatePanel;
        return mm.TopPanel();
    };
    const GameSettings& settings = Settings();
    mm.storePage = settings.storePage;
    mm.moreGames = settings.moreGames;
    mm.shareTitle = settings.shareTitle;
    update.storePage = settings.storePage;
    update.gameVersion = settings.version;

    // The panel animations move the elements that rest at (0, 0) in their slots.
    for (const auto& [name, rect] : el.slots)
    {
        // Each registered name is searched for in the table below, and the element is stored in
        // the field found. A new animated element therefore needs its Add call, a row in this
        // table and, unless it enters from the right, a branch in HideForOpening.
        const std::string_view n = name;
        AnimationManager::Element* field = nullptr;
        for (auto [fieldName, slot] :
             std::initializer_list<std::pair<std::string_view, AnimationManager::Element*>>{
                 {"UpBar", &animations.UpBar},
                 {"ExitButton", &animations.ExitButton},
                 {"GuestButton", &animations.GuestButton},
                 {"RanksBar", &animations.RanksBar},
                 {"DownBar", &animations.DownBar},
                 {"MoreButton", &animations.MoreButton},
                 {"SettingsButton", &animations.SettingsButton},
                 {"ShareButton", &animations.ShareButton},
                 {"RateUsButton", &animations.RateUsButton},
                 {"GetFreeCoinsButton", &animations.GetFreeCoinsButton},
                 {"GaradgeBar", &animations.GaradgeBar},
                 {"ColorsPanel", &animations.ColorsPanel},
                 {"ColorsLocksPanel", &animations.ColorsLocksPanel},
                 {"ApplyColorsButton", &animations.ApplyColorsButton},
                 {"GameAd", &animations.GameAd},
                 {"NextButton", &animations.NextButton},
                 {"PreviousButton", &animations.PreviousButton},
                 {"GetFreeCoinsButtonGaradge", &animations.GetFreeCoinsButtonGaradge},
                 {"ClassicMode", &animations.ClassicMode},
                 {"MissionsMode", &animations.MissionsMode},
                 {"TimerMode", &animations.TimerMode},
                 {"ChallengeModeMode", &animations.ChallengeModeMode},
                 {"NightMode", &animations.NightMode},
                 {"Chapters", &animations.Chapters},
                 {"GameAd1", &animations.GameAd1},
                 {"GameAd2", &animations.GameAd2}})
            if (fieldName == n)
                field = slot;
        // A name missing from the table is passed over silently and its animation field keeps its
        // previous value.
        if (field)
            *field = rect;
    }
    // Dialogs are not in the list of slots, so their cards and backdrops are wired directly from
    // what their builders returned.
    animations.RateUsPanelBG = rate.modal.dim;
    animations.RateUsPanel = &RectOf(*rate.modal.card);
    animations.Stars = &RectOf(*rate.stars);
    animations.RanksPanelBG = ranksDim;
    animations.RanksPanel = &RectOf(*ranksCard);
    animations.PopUpPanel = &RectOf(*popUpCard);
    // Each element starts where its closing leaves it, so the first opening looks like every other.
    HideForOpening(el);
    for (ui::Image* dim : {rate.modal.dim, ranksDim})
    {
        // The animation fades the backdrop in to full; a group over it keeps the street in view.
        dim->color = Color{0.02f, 0.07f, 0.18f, 0.0f};
        // The group multiplies the image's own opacity, so when the fade reaches 1.0 the backdrop
        // is seen at 0.82.
        dim->gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.82f;
    }
    // These grow from nothing when opened. The row of stars is scaled as well as the card it sits
    // on, so it stays invisible until its own animation runs, even when the card has reached full
    // size.
    for (GameObject* card : {rate.modal.card, rate.stars, ranksCard, popUpCard})
        card->transform().SetLocalScale(Vec3(0.0f));
    // The pop-up is also moved above the screen, so its opening has to bring back both its place
    // and its size.
    RectOf(*popUpCard).anchoredPosition = {0.0f, 2000.0f};

    // Every button of the menu answers a press with a click while the sound switch is on.
    for (const auto& object : scene.Objects())
        if (ui::Button* button = object->GetComponent<ui::Button>())
            button->onClick.AddListener(
                [&click]
                {
                    // Tested at each press, so switching off the speaker silences the buttons
                    // without touching their listeners. This listener is added after the button's
                    // own, which keeps the two independent.
                    if (click.IsActiveAndEnabled())
                        click.PlayOneShot(click.clip);
                });
}

} // namespace kerbside
