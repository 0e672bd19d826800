#pragma once
// A headless gameplay scene for the level behaviours, made by the game's own scene builder and wiring:
// only the course is the test's (built from course data, with its "ParkingSpot" trigger), and the car
// record's saved sensor. Ads and analytics go to recorders installed in the level's hooks.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "garage/GarageData.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"
#include "level/LevelHooks.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/ScoreCounter.h"
#include "level/TimerMode.h"
#include "level/course/CourseData.h"
#include "level/course/CourseLoader.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/CourseBuilder.h"
#include "scenes/GameplayWiring.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarTuning.h"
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

struct LevelWorldOptions
{
    int sensor = 0;                     ///< saved in the car's file
    std::vector<Obstacle> obstacles;    ///< of the course
    std::vector<Decoration> decoration; ///< of the course
    engine::Vec2 carStart{0.0f, 0.0f};  ///< car footprint centre (x, z), facing +Z
    float carYaw = 0.0f;
    engine::Vec2 spot{0.0f, 14.0f}; ///< bay centre (x, z), facing +Z
    float timeToComplete = 30.0f;   ///< of the course, read in the timed mode
    bool oneResultsPanel = false;   ///< the win panel and the level's passed panel are one object
    bool secondFloor = false;       ///< the scene has a second floor for the mode dresser
    bool brokenCourse = false;      ///< the course cannot be loaded
    bool shippedCourse = false;     ///< the game's own course of the level instead of the test's
};

/// The references of the scene as last built (rebuilt on every load).
struct LevelRefs
{
    gameplay::Gameplay scene; ///< every part, as the builder made them
    LevelManager* level = nullptr;
    GUIManager* gui = nullptr;
    ModeManager* modes = nullptr;
    TimerMode* timer = nullptr;
    ScoreCounter* counter = nullptr;
    CarItem* carItem = nullptr;
    CarParts car;
    ParkingSpot* spot = nullptr;
    std::vector<engine::GameObject*> courses;
    engine::GameObject* timerObject = nullptr;
    engine::GameObject* headlight = nullptr;
    engine::ui::Button* reviveWithCoins = nullptr;
    engine::ui::Slider* cameraSpeedSlider = nullptr;
    engine::ui::Slider* steerAngleSlider = nullptr;
    engine::ui::Slider* steeringSizeSlider = nullptr;
    engine::GameObject* steering = nullptr;
    CameraTurningSpeedHook* orbit = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Light* sun = nullptr;
    engine::MeshRenderer* floor = nullptr;
    engine::MeshRenderer* floor2 = nullptr;
    // In the same order as the mode dresser's three floor textures, so a test can tell by pointer
    // which one was drawn.
    std::shared_ptr<engine::Texture> textures[3];
};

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

    explicit LevelWorld(LevelWorldOptions options = {}) : m_options(std::move(options))
    {
        m_dataDir = std::filesystem::path(KERBSIDE_TEST_TMP) /
                    ("level-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        SaveSystem::Configure({m_dataDir, store.get(), {}});
        LevelHooks::InstallAdsManager(&ads);
        LevelHooks::InstallADCalling(&placement);
        engine.time.fixedDeltaTime = kStep;
        engine::InstallPhysics(engine);
        auto empty = [](engine::Scene&) {};
        auto level = [this](engine::Scene& scene) { Build(scene); };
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

    /// The centre of the active UI object of that name, in screen pixels.
    engine::Vec2 CentreOf(std::string_view name) const
    {
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
        {
            if (!object->IsDestroyed() && object->name == name && object->activeInHierarchy())
                return object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        }
        ADD_FAILURE() << "no active control named " << name;
        return engine::Vec2(-1.0f);
    }
    /// A finger put on (or lifted from) the control of that name, as a player does it.
    void Touch(std::string_view name, bool down, int finger = 1)
    {
        const engine::Vec2 at = CentreOf(name);
        down ? engine.input.TouchDown(finger, at) : engine.input.TouchUp(finger, at);
        Frames(1);
    }
    /// A tap on the control of that name.
    void Tap(std::string_view name)
    {
        Touch(name, true, 9);
        Touch(name, false, 9);
    }
    /// The car's speed over the ground, m/s.
    float Speed() const { return glm::length(refs.car.rigidbody->velocity()); }

    // Declared before the engine because the engine is constructed with its pointer; members are
    // destroyed in reverse, so the store also outlives the engine.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    RecordingAds ads;
    RecordingPlacement placement;
    LevelRefs refs;

private:
    CourseData Course(int level) const
    {
        CourseData course;
        course.level = level;
        course.name = "test lot";
        course.start.position = m_options.carStart;
        course.start.yaw = m_options.carYaw;
        course.spot.pose.position = m_options.spot;
        course.obstacles = m_options.obstacles;
        course.decoration = m_options.decoration;
        course.timeToComplete = m_options.timeToComplete;
        return course;
    }

    /// The game's own builder and wiring, with the test's course for every level number.
    void Build(engine::Scene& scene)
    {
        // The car's file holds the sensor; the record reads it as it wakes.
        const GarageData garage = LoadGarageData(KERBSIDE_ASSET_DIR);
        CarItem record;
        record.CarName = garage.storeCars.empty() ? std::string("Civic") : garage.storeCars.front().name;
        record.Sensor = m_options.sensor;
        SaveSystem::SaveCarData(record);

        gameplay::GameplaySetup setup{
            KERBSIDE_ASSET_DIR, [this](int level)
            {
                if (m_options.brokenCourse)
                    return CourseResult(CourseError{"level.json", "spot", "is missing"});
                return CourseResult(Course(level));
            }};
        if (m_options.shippedCourse)
            setup.courses = {};
        refs = {};
        refs.scene = gameplay::BuildGameplay(scene, setup);
        gameplay::Gameplay& g = refs.scene;
        if (m_options.oneResultsPanel)
            g.gui->GameWinpanel = g.levelManager->LevelPassedPanel;
        if (m_options.secondFloor)
            g.modes->floor2 = &scene.CreateObject("Floor2").AddComponent<engine::MeshRenderer>();

        refs.level = g.levelManager;
        refs.gui = g.gui;
        refs.modes = g.modes;
        refs.timer = g.timer;
        refs.counter = g.counter;
        refs.carItem = g.car.item;
        refs.car = g.car.parts;
        refs.spot =
            g.courses.built.parkingSpot ? g.courses.built.parkingSpot->GetComponent<ParkingSpot>() : nullptr;
        refs.courses = g.courses.levels;
        refs.timerObject = g.hud.timer;
        refs.headlight = g.modes->civicheadlight;
        refs.reviveWithCoins = g.panels.reviveCoins;
        refs.cameraSpeedSlider = g.panels.cameraSpeed;
        refs.steerAngleSlider = g.panels.turningAngle;
        refs.steeringSizeSlider = g.panels.steeringSize;
        refs.steering = &g.Active().wheel->gameObject();
        refs.orbit = dynamic_cast<CameraTurningSpeedHook*>(g.rig.cameraFollow);
        refs.mainCamera = g.rig.mainCamera;
        refs.sun = g.sun;
        refs.floor = g.modes->floor;
        refs.floor2 = g.modes->floor2;
        refs.textures[0] = g.modes->floortexture1;
        refs.textures[1] = g.modes->floortexture2;
        refs.textures[2] = g.modes->floortexture3;
    }

    LevelWorldOptions m_options;
    std::filesystem::path m_dataDir;
};

} // namespace kerbside::test
