/*
 * Builds a whole drivable level in memory for each test and keeps pointers to its parts.
 * Constructing the world empties a private data directory, points the save system at it, installs
 * the recorders and registers the scenes; the level itself comes into being only when a scene is
 * loaded. A test therefore writes its preferences first, loads, then drives time forward frame by
 * frame and reads the results through the kept references, the labels and the recorders. Each load
 * rebuilds the scene and replaces the references, so pointers copied out before a reload must not
 * be used after it. The destructor undoes the global installs.
 */
#pragma once
// A headless gameplay scene for the level behaviours, wired as the scene builder wires it: a course
// built from course data (with its "ParkingSpot" trigger), the real car from its data with its
// driver input, the car record with a saved sensor, the panels, labels and buttons, the level and
// GUI controllers, the score counter, the mode dresser and the timer. Ads and analytics go to
// recorders installed in the level's hooks.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"
#include "level/LevelHooks.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/ScoreCounter.h"
#include "level/TimerMode.h"
#include "level/course/CourseData.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/CourseBuilder.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSpec.h"
#include "vehicle/CarUserControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kerbside::test
{

/// Every analytics event and rewarded-video request the level makes.
struct RecordingAds : AdsManagerHook
{
    std::vector<std::string> events;
    std::vector<int> videos; ///< Option at each ShowRewardedAd
    // Only notes the request. No reward is granted here, so a test that wants the video watched
    // has to call the matching reward method itself.
    void ShowRewardedAd() override { videos.push_back(Option); }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    // Counts exact matches, so "USERHASFAIL8" does not also count "USERHASFAIL80".
    int Count(std::string_view name) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

/// Every screen the level reports to the ad placement.
struct RecordingPlacement : ADCallingHook
{
    // Names in the order the calls arrived, one entry per call, with repeats kept.
    std::vector<std::string> calls;
    void initializeAD() override { calls.emplace_back("initializeAD"); }
    void GamePausePanel() override { calls.emplace_back("GamePausePanel"); }
    void Resume() override { calls.emplace_back("Resume"); }
    void Home() override { calls.emplace_back("Home"); }
    void GameWinPanel() override { calls.emplace_back("GameWinPanel"); }
    void GameFailPanel() override { calls.emplace_back("GameFailPanel"); }
    int Count(std::string_view name) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
};

// The defaults describe an empty lot with the car at the origin and the bay straight ahead of it,
// 14 units along +Z. In the Vec2 fields the second component is world z, not height.
struct LevelWorldOptions
{
    int sensor = 0;                    ///< saved in the car's file
    std::vector<Obstacle> obstacles;   ///< of the course
    engine::Vec2 carStart{0.0f, 0.0f}; ///< car footprint centre (x, z), facing +Z
    float carYaw = 0.0f;
    engine::Vec2 spot{0.0f, 14.0f}; ///< bay centre (x, z), facing +Z
    // When the saved current level is above this number no real course is built: the scene gets a
    // plain ground instead, and the spot and floor references stay null.
    int courses = 100;              ///< entries of the Levels arrays
    bool oneResultsPanel = false;   ///< the win panel and the level's passed panel are one object
};

/// The references of the scene as last built (rebuilt on every load).
struct LevelRefs
{
    // The raw pointers belong to the loaded scene and die with it; only the material and the
    // textures are shared ownership.
    LevelManager* level = nullptr;
    GUIManager* gui = nullptr;
    ModeManager* modes = nullptr;
    TimerMode* timer = nullptr;
    ScoreCounter* counter = nullptr;
    CarItem* carItem = nullptr;
    CarParts car;
    // Null when the current level lies beyond the course list, because the trigger is made with
    // the real course.
    ParkingSpot* spot = nullptr;
    std::vector<engine::GameObject*> courses;
    engine::GameObject* timerObject = nullptr;
    engine::GameObject* headlight = nullptr;
    engine::ui::Button* reviveWithCoins = nullptr;
    engine::ui::Slider* cameraSpeedSlider = nullptr;
    engine::ui::Slider* steerAngleSlider = nullptr;
    engine::ui::Slider* steeringSizeSlider = nullptr;
    engine::GameObject* steering = nullptr;
    engine::GameObject* orbitCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Light* sun = nullptr;
    engine::MeshRenderer* floor = nullptr;
    engine::MeshRenderer* floor2 = nullptr;
    std::shared_ptr<engine::Material> sidewalk;
    // In the same order as the mode dresser's three floor textures, so a test can tell by pointer
    // which one was drawn.
    std::shared_ptr<engine::Texture> textures[3];
};

/// A stand-in for the orbit camera behaviour: enabled and disabled, with a turning speed.
class OrbitCameraStandIn : public engine::Behaviour, public CameraTurningSpeedHook
{
};

// Owns the store, the engine and the recorders for one test. Its scene builder captures this
// object's address, so the world has to stay where it was constructed; hand it around by
// unique_ptr, as the tests do.
class LevelWorld
{
public:
    // Used both as the frame length and as the fixed physics step. Durations are turned into whole
    // frames of this length: 1.6 s is 80 frames.
    static constexpr float kStep = 0.02f;
    // These two indices are positions in the build list set by the constructor, so reordering that
    // list means changing them as well.
    static constexpr int kGameplayIndex = 2;
    static constexpr int kTutorialIndex = 5;

    // Must run inside a test, because the directory name is taken from the running test. The save
    // system is configured before any scene can load, since building the level writes the car's
    // file.
    explicit LevelWorld(LevelWorldOptions options = {}) : m_options(std::move(options))
    {
        // The process id and test name keep test processes that run side by side out of each
        // other's files.
        m_dataDir = std::filesystem::path(KERBSIDE_TEST_TMP) /
                    ("level-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Worlds built one after another in the same test get the same path, so leftovers are
        // removed before the directory is made.
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        SaveSystem::Configure({m_dataDir, store.get(), {}});
        m_spec = LoadCarSpecOrDie();
        // The hooks receive plain pointers to members of this world, which is why the destructor
        // has to take them out again.
        LevelHooks::InstallAdsManager(&ads);
        LevelHooks::InstallADCalling(&placement);
        engine.time.fixedDeltaTime = kStep;
        engine::InstallPhysics(engine);
        // The menu, garage and loading scenes hold nothing: they exist so that a change of scene
        // lands on the right index.
        auto empty = [](engine::Scene&) {};
        auto level = [this](engine::Scene& scene) { Build(scene); };
        // The position in this list is the build index: "MainMenu" is 1, "Gameplay new" is 2 and
        // "Tutorial" is 5. The last two share one builder.
        engine.scenes.SetBuildList({{"Splash", empty},
                                    {"MainMenu", empty},
                                    {"Gameplay new", level},
                                    {"Loading", empty},
                                    {"Garage", empty},
                                    {"Tutorial", level}});
    }

    ~LevelWorld()
    {
        // Scenes go first, so that anything their objects do while being destroyed still finds the
        // hooks, the save configuration and the directory in place.
        engine.scenes.UnloadAll();
        LevelHooks::InstallAdsManager(nullptr);
        LevelHooks::InstallADCalling(nullptr);
        SaveSystem::Configure({});
        std::filesystem::remove_all(m_dataDir);
    }

    /// Loads the gameplay scene (or another by index) and runs its first frame.
    void Load(int index = kGameplayIndex)
    {
        // The first frame runs as part of loading, so tests see the scene after its behaviours
        // have had one update.
        engine.scenes.LoadSceneNow(index);
        Frames(1);
    }

    void Frames(int n) { engine.RunFrames(n, kStep); }
    /// Runs frames of kStep until s seconds of real time have passed.
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    /// Runs frames until s seconds of scaled (game) time have passed, whatever the time scale.
    void GameSeconds(float s)
    {
        // The small tolerance keeps rounding in the summed time from costing an extra frame.
        // Scaled time has to be moving: with a time scale of zero the end is never reached.
        const double end = engine.time.time + s - 1e-6;
        while (engine.time.time < end)
            Frames(1);
    }

    // The fallback comes back when the key was never written, which lets a test tell a missing
    // value from a stored zero.
    int Int(keys::IntKey key, int fallback = 0) const { return prefs::Get(*store, key, fallback); }
    // Writes straight to the store. The current level is read while the scene is being built, so
    // set it before loading; values that the game reads later can be changed afterwards.
    void Set(keys::IntKey key, int value) { prefs::Set(*store, key, value); }

    /// Puts the car at rest with its centre at (x, z), facing yaw degrees.
    void PlaceCar(engine::Vec2 at, float yaw = 0.0f)
    {
        // The same small lift above the ground as when the car is built.
        refs.car.body->transform().SetPosition({at.x, 0.05f, at.y});
        refs.car.body->transform().SetRotation(engine::QuatFromEuler({0.0f, yaw, 0.0f}));
        // Both velocities are cleared, otherwise the car would carry its old motion into the new
        // place.
        refs.car.rigidbody->SetVelocity(engine::Vec3{0.0f});
        refs.car.rigidbody->SetAngularVelocity(engine::Vec3{0.0f});
    }

    engine::GameObject* Find(std::string_view name) const { return engine.scenes.ActiveScene()->Find(name); }
    // Relies on the scene search passing over hidden objects. A name that no object has also
    // counts as not shown, so a mistyped name makes an expectation of false pass.
    bool Shown(std::string_view name) const { return Find(name) != nullptr; }
    /// The object of that name, shown or not.
    engine::GameObject* FindAny(std::string_view name) const
    {
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
        {
            // The first live object of the name wins, so names that tests look up have to be
            // unique within the scene.
            if (!object->IsDestroyed() && object->name == name)
                return object.get();
        }
        return nullptr;
    }
    /// The text of a label, shown or not.
    std::string Label(std::string_view name) const
    {
        // A missing object or text gives a marker string instead of a crash, so the failed
        // comparison shows what went wrong.
        engine::GameObject* object = FindAny(name);
        auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string("<no label>");
    }

    // Declared before the engine because the engine is constructed with its pointer; members are
    // destroyed in reverse, so the store also outlives the engine.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    RecordingAds ads;
    RecordingPlacement placement;
    LevelRefs refs;

private:
    // A spec that cannot be loaded marks the test as failed but does not stop it: an empty spec is
    // returned and the run goes on.
    static CarSpec LoadCarSpecOrDie()
    {
        std::optional<CarSpec> carSpec = LoadCarSpec(std::string(KERBSIDE_ASSET_DIR) + "/cars/civic.json");
        EXPECT_TRUE(carSpec.has_value());
        return carSpec.value_or(CarSpec{});
    }

    // Every level number gets the same lot from the options; only the stored number differs.
    CourseData Course(int level) const
    {
        CourseData course;
        course.level = level;
        course.name = "test lot";
        course.start.position = m_options.carStart;
        course.start.yaw = m_options.carYaw;
        course.spot.pose.position = m_options.spot;
        course.obstacles = m_options.obstacles;
        return course;
    }

    engine::GameObject& Panel(engine::Scene& scene, engine::Transform& parent, const std::string& name)
    {
        engine::GameObject& panel = scene.CreateObject(name, &parent);
        panel.AddComponent<engine::ui::RectTransform>();
        return panel;
    }
    // Creates a label while the scene is being built. The public overload with only a name reads
    // one back.
    engine::ui::Text* Label(engine::Scene& scene, engine::Transform& parent, const std::string& name)
    {
        return &scene.CreateObject(name, &parent).AddComponent<engine::ui::Text>();
    }
    engine::ui::Button* ButtonOn(engine::Scene& scene, engine::Transform& parent, const std::string& name)
    {
        engine::GameObject& object = scene.CreateObject(name, &parent);
        object.AddComponent<engine::ui::Image>();
        return &object.AddComponent<engine::ui::Button>();
    }
    // The range is set before the caller attaches its listeners, so nothing that happens to the
    // value here can reach the level manager.
    engine::ui::Slider* SliderOn(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                 float lo, float hi)
    {
        auto& slider = scene.CreateObject(name, &parent).AddComponent<engine::ui::Slider>();
        slider.SetRange(lo, hi);
        return &slider;
    }

    // The order matters: the level manager is wired to the car, courses and cameras of the world,
    // the GUI borrows panels from the level manager, and the modes use parts of both. The
    // references are cleared first because the floor and spot are filled only when a real course
    // is built, and would otherwise point into the previous scene.
    void Build(engine::Scene& scene)
    {
        refs = {};
        BuildWorld(scene);
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        BuildLevelManager(scene, canvas.transform());
        BuildGui(scene, canvas.transform());
        BuildModes(scene, canvas.transform());
    }

    void BuildWorld(engine::Scene& scene)
    {
        // Courses: the real one at the current level's index, empty roots elsewhere.
        const int current = prefs::Get(*store, keys::CurrentLevel, 1);
        engine::GameObject& levels = scene.CreateObject("Levels");
        // Levels count from 1 and the list from 0, so level i sits at index i - 1. With level 45
        // current, indices 0 to 43 are empty roots, index 44 is the built course and 45 to 99 are
        // empty again.
        for (int i = 1; i <= m_options.courses; ++i)
        {
            if (i == current)
            {
                BuiltCourse built = BuildCourse(scene, Course(i), &levels.transform());
                refs.courses.push_back(built.root);
                // The parking behaviour is attached here, as the built course supplies only the
                // trigger object.
                refs.spot = &built.parkingSpot->AddComponent<ParkingSpot>();
                refs.floor = built.floor->GetComponent<engine::MeshRenderer>();
            }
            else
            {
                refs.courses.push_back(
                    &scene.CreateObject("Level " + std::to_string(i), &levels.transform()));
            }
        }
        if (!refs.floor)
        {
            // A level beyond the course list still needs ground to stand on.
            engine::GameObject& ground = scene.CreateObject("Ground");
            // A box one unit high centred half a unit down has its top at y = 0, just under the
            // car's start height. No floor renderer is made, so that reference stays null.
            ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
            ground.AddComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        }
        CarBuildOptions build;
        build.position = {m_options.carStart.x, 0.05f, m_options.carStart.y};
        build.rotation = engine::QuatFromEuler({0.0f, m_options.carYaw, 0.0f});
        refs.car = BuildCar(scene, m_spec, build);
        refs.car.body->AddComponent<CollisionDetection>();
        // The car's record: the file holds the sensor, the object starts without one.
        refs.carItem = &refs.car.body->AddComponent<CarItem>();
        refs.carItem->CarName = "Civic";
        refs.carItem->Sensor = m_options.sensor;
        // Written again on every load, so a reload always starts from the sensor in the options,
        // whatever the last run left in the file.
        SaveSystem::SaveCarData(*refs.carItem);
        // Clearing the object after saving means that a sensor seen during play has been read back
        // from the file.
        refs.carItem->Sensor = 0;

        engine::GameObject& pivot = scene.CreateObject("CameraPivot");
        // The camera hangs under the pivot, so turning or moving the pivot carries the view with
        // it.
        engine::GameObject& camera = scene.CreateObject("Main Camera", &pivot.transform());
        refs.mainCamera = &camera.AddComponent<engine::Camera>();
        refs.orbitCamera = &scene.CreateObject("Orbit");
        refs.orbitCamera->AddComponent<OrbitCameraStandIn>();
        engine::GameObject& sun = scene.CreateObject("Sun");
        refs.sun = &sun.AddComponent<engine::Light>();
        scene.CreateObject("Counter").AddComponent<ScoreCounter>();
        refs.counter = scene.FindObjectOfType<ScoreCounter>();
    }

    // Gives the level manager its references. The object names are the handles that tests pass to
    // the lookup methods, and several differ from the field they fill.
    void BuildLevelManager(engine::Scene& scene, engine::Transform& ui)
    {
        engine::GameObject& object = scene.CreateObject("LevelManager");
        // The component exists before its fields are filled in, so nothing it does while being
        // added can count on them.
        LevelManager& lm = object.AddComponent<LevelManager>();
        refs.level = &lm;
        lm.GetRandomCarButton = &Panel(scene, ui, "RandomCarButton");
        lm.TimesFailedtext = Label(scene, ui, "TimesFailed");
        lm.TotalLife = Label(scene, ui, "TotalLife");
        lm.startEnginePanel = &Panel(scene, ui, "StartEngine");
        lm.revivebuttons = &Panel(scene, ui, "ReviveButtons");
        lm.currentOrientation1 = &Panel(scene, ui, "Layout1");
        lm.currentOrientation2 = &Panel(scene, ui, "Layout2");
        lm.currentOrientation3 = &Panel(scene, ui, "Layout3");
        lm.Revivewithcoinsbutton = ButtonOn(scene, ui, "ReviveWithCoins");
        refs.reviveWithCoins = lm.Revivewithcoinsbutton;
        // The label tests read as "NoBrakeBonus" is the one behind this field, despite the field's
        // different wording.
        lm.nohitbonuscoinstext = Label(scene, ui, "NoBrakeBonus");
        lm.norevicebonuscoinstext = Label(scene, ui, "NoReviveBonus");
        lm.totaltext = Label(scene, ui, "Total");
        lm.loadingpanel = &Panel(scene, ui, "Loading");
        lm.mainCamera = refs.mainCamera;
        refs.steering = &Panel(scene, ui, "Steering");
        lm.steeringSize = &refs.steering->transform();
        lm.ParticleEffects = &scene.CreateObject("Confetti");
        lm.breakbutton = ButtonOn(scene, ui, "BrakeRelease");
        lm.backinpanel = &Panel(scene, ui, "BackIn");
        lm.cameraFollowScript = refs.orbitCamera->GetComponent<OrbitCameraStandIn>();
        lm.player_transform = &refs.car.body->transform();
        // Both fields take the same pivot, so rotating and following act on one transform.
        lm.objectToRotate = &Find(scene, "CameraPivot")->transform();
        lm.followplayer_transform = &Find(scene, "CameraPivot")->transform();
        lm.player = refs.car.userControl;
        // Keeps the order of the course list, so index and level number stay one apart.
        for (engine::GameObject* course : refs.courses)
            lm.Levels.push_back(course);
        lm.Nextbutton = &Panel(scene, ui, "Next");
        lm.homebutton = &Panel(scene, ui, "HomeButton");
        lm.Skipbutton = &Panel(scene, ui, "SkipLevel");
        lm.GamePlayPanelleft = &Panel(scene, ui, "DriveLeft");
        lm.GamePlayPanelRight = &Panel(scene, ui, "DriveRight");
        lm.LevelFailedPanel = &Panel(scene, ui, "Failed");
        lm.LevelPassedPanel = &Panel(scene, ui, "Results");
        // This is the level manager's own pause panel; the GUI manager has a separate one named
        // "GuiPause".
        lm.PausePanel = &Panel(scene, ui, "Pause");
        lm.CountDownPanel = &Panel(scene, ui, "CountDown");
        lm.player_rigidbody = refs.car.rigidbody;
        refs.cameraSpeedSlider = lm.cameraTurningSpeed = SliderOn(scene, ui, "CameraSpeed", 0.5f, 3.0f);
        refs.steerAngleSlider = lm.carTurningAngle = SliderOn(scene, ui, "SteerAngle", 20.0f, 45.0f);
        refs.steeringSizeSlider = lm.steeringSizeSlider = SliderOn(scene, ui, "SteeringSize", 0.5f, 1.5f);
        lm.currentLevelText = Label(scene, ui, "LevelNumber");
        lm.countDownText = Label(scene, ui, "CountDownDigit");
        lm.randomimage = &scene.CreateObject("Ring", &ui).AddComponent<engine::ui::Image>();
        lm.SetOrientationPanel = &Panel(scene, ui, "LayoutChoice");
        // The listeners hold a reference to the level manager. Sliders, button and manager belong
        // to the same scene and are unloaded together.
        lm.cameraTurningSpeed->onValueChanged.AddListener([&lm](float v) { lm.SetCameraTurningSpeed(v); });
        lm.carTurningAngle->onValueChanged.AddListener([&lm](float v) { lm.SetCarTurningAngle(v); });
        lm.steeringSizeSlider->onValueChanged.AddListener([&lm](float) { lm.SetSteeringSize(); });
        // The only button given a click handler here, so a test can press it; for the others tests
        // call the methods directly.
        lm.Revivewithcoinsbutton->onClick.AddListener([&lm] { lm.ReviveWithCoins(); });
    }

    // Runs after the level manager is wired, since the drive panels, the courses and possibly the
    // results panel are taken from it.
    void BuildGui(engine::Scene& scene, engine::Transform& ui)
    {
        GUIManager& gui = scene.CreateObject("GUIManager").AddComponent<GUIManager>();
        refs.gui = &gui;
        gui.GamePlayPanel = &Panel(scene, ui, "DrivingScreen");
        gui.GamePuasePanel = &Panel(scene, ui, "GuiPause");
        gui.GameOverPanel = &Panel(scene, ui, "GameOver");
        // Hidden by the builder, so that a later sighting of one of these panels means the game
        // opened it.
        gui.GameOverPanel->SetActive(false);
        gui.GamePuasePanel->SetActive(false);
        // With the shared option both controllers open and close one object, and no panel named
        // "Win" exists.
        gui.GameWinpanel =
            m_options.oneResultsPanel ? refs.level->LevelPassedPanel : &Panel(scene, ui, "Win");
        gui.GameWinpanel->SetActive(false);
        // The drive panels are the level manager's own objects, so either controller's change is
        // visible to the other.
        gui.LeftDrivePanel = refs.level->GamePlayPanelleft;
        gui.RightDrivePanel = refs.level->GamePlayPanelRight;
        gui.Message = Label(scene, ui, "Message");
        gui.levels = refs.level->Levels;
        gui.Fialed = Label(scene, ui, "Hits");
        gui.coins = Label(scene, ui, "Coins");
        gui.LevelRewardCoins = Label(scene, ui, "RewardCoins");
        gui.LevelRewarGems = Label(scene, ui, "RewardGems");
        gui.Cars.push_back(refs.car.body);
    }

    void BuildModes(engine::Scene& scene, engine::Transform& ui)
    {
        ModeManager& modes = scene.CreateObject("ModeManager").AddComponent<ModeManager>();
        refs.modes = &modes;
        refs.textures[0] = engine::Texture::Asphalt(8);
        refs.textures[1] = engine::Texture::Concrete(8);
        refs.textures[2] = engine::Texture::Grass(8);
        modes.floortexture1 = refs.textures[0];
        modes.floortexture2 = refs.textures[1];
        modes.floortexture3 = refs.textures[2];
        // Null when the current level has no real course.
        modes.floor = refs.floor;
        refs.floor2 = &scene.CreateObject("Floor2").AddComponent<engine::MeshRenderer>();
        modes.floor2 = refs.floor2;
        // A child of the car body, so it moves with the car. It starts active, which lets a test
        // see that the mode dresser turned it off.
        refs.headlight = &scene.CreateObject("Headlight", &refs.car.body->transform());
        modes.civicheadlight = refs.headlight;
        // Each day value differs from its night partner, so a test can tell from the colour alone
        // which look was applied.
        modes.dayCameraColorBG = engine::Color{0.5f, 0.7f, 0.9f, 1.0f};
        modes.nightCameraColorBG = engine::Color{0.02f, 0.02f, 0.08f, 1.0f};
        modes.dayDirectionLight = engine::Color{1.0f, 0.95f, 0.85f, 1.0f};
        modes.nightDirectionLight = engine::Color{0.3f, 0.35f, 0.6f, 1.0f};
        modes.dayambientColor = engine::Color{0.6f, 0.6f, 0.6f, 1.0f};
        modes.nightambientColor = engine::Color{0.1f, 0.1f, 0.2f, 1.0f};
        modes.daysideWalk = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
        modes.nightsideWalk = engine::Color{0.2f, 0.2f, 0.3f, 1.0f};
        refs.sidewalk = std::make_shared<engine::Material>("Sidewalk");
        modes.sideWalkMAterial = refs.sidewalk;
        modes.directionalLight = refs.sun;
        modes.mainCamera = refs.mainCamera;
        modes.CurrentLevel =
            refs.level->currentLevelText ? &refs.level->currentLevelText->gameObject() : nullptr;
        modes.SkipButton = &Panel(scene, ui, "SkipDuringPlay");
        // The common root of all the courses: switching it off hides the built course as well.
        modes.Levels = Find(scene, "Levels");
        modes.PracticeModeButtons = &Panel(scene, ui, "PracticeButtons");
        modes.ParingLevel = &scene.CreateObject("Practice ground");
        modes.revivebuttons = refs.level->revivebuttons;
        refs.timerObject = &scene.CreateObject("Timer");
        refs.timer = &refs.timerObject->AddComponent<TimerMode>();
        // One entry per level, zero by default, and thirty seconds for the timed levels. The entry
        // for level 45 is index 44, so the timed range has to stay within 1 to 100.
        refs.timer->TimeToComplete.assign(100, 0.0f);
        for (int level = kFirstTimedLevel; level <= kLastTimedLevel; ++level)
            refs.timer->TimeToComplete[level - 1] = 30.0f;
        refs.timer->timerImage = &scene.CreateObject("TimerRing", &ui).AddComponent<engine::ui::Image>();
        refs.timer->Timer = &Panel(scene, ui, "TimerDisplay");
        // Built switched off, so the timer runs only if the mode dresser turns it on.
        refs.timerObject->SetActive(false);
        modes.TimerMode = refs.timerObject;
        modes.TimerClock = &Panel(scene, ui, "Clock");
    }

    // Takes the scene as an argument, so it works during building without relying on that scene
    // being the active one yet.
    static engine::GameObject* Find(engine::Scene& scene, std::string_view name) { return scene.Find(name); }

    // Kept for the life of the world, because each load builds the scene from these options again.
    LevelWorldOptions m_options;
    std::filesystem::path m_dataDir;
    CarSpec m_spec;
};

} // namespace kerbside::test
