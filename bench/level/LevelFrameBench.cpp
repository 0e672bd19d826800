// One frame of a level while the car drives: every level behaviour, the car's input and controller,
// a physics step, routines and tweens, on a course of 60 obstacles (and of 120, in an outer ring: the
// difference over 60 is what each further obstacle costs). A frame of play must stay far
// under the frame budget (target: under 0.1 ms on one core) and allocate nothing once driving; a
// counting allocator (operator new and the physics library's own allocations) shows the second,
// and the run fails if a frame allocates or the level ends while measuring.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/ScoreCounter.h"
#include "level/TimerMode.h"
#include "level/course/CourseData.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace
{
using namespace kerbside;

constexpr float kStep = 0.02f; ///< one physics step per frame

/// The lot as the course builder lays it out, kept to what physics and the level see: a floor, the
/// parking spot's trigger, and `count` obstacles tagged "Obstacles" in rings round an open middle where
/// the car circles; every fourth one a kinematic body with a touch animator, as touchable ones are.
struct BenchCourse
{
    engine::GameObject* root = nullptr;
    engine::GameObject* floor = nullptr;
};

BenchCourse BuildLot(engine::Scene& scene, int count)
{
    BenchCourse lot;
    lot.root = &scene.CreateObject("Level 45");
    lot.floor = &scene.CreateObject("Floor", &lot.root->transform());
    lot.floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    lot.floor->AddComponent<engine::BoxCollider>().size = {90.0f, 1.0f, 90.0f};
    lot.floor->AddComponent<engine::MeshRenderer>();

    engine::GameObject& spot = scene.CreateObject("ParkingSpot", &lot.root->transform());
    spot.transform().SetPosition({0.0f, 0.0f, 24.0f});
    auto& area = spot.AddComponent<engine::BoxCollider>();
    area.isTrigger = true;
    area.size = {2.8f, 1.5f, 5.5f};
    area.center = {0.0f, 1.05f, 0.0f};
    spot.AddComponent<ParkingSpot>();

    engine::GameObject& obstacles = scene.CreateObject("Obstacles", &lot.root->transform());
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& o = scene.CreateObject("Obstacle", &obstacles.transform());
        o.tag = std::string(kObstacleTag);
        const float angle = static_cast<float>(i) * 6.0f * 3.14159265f / 180.0f;
        const float ring = static_cast<float>(i / 60) * 12.0f;
        const float radius = 18.0f + static_cast<float>(i % 3) * 3.5f + ring;
        o.transform().SetPosition({radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
        o.transform().SetRotation(engine::QuatFromEuler({0.0f, static_cast<float>(i) * 6.0f, 0.0f}));
        const bool parkedCar = i % 6 == 3;
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = parkedCar ? engine::Vec3{1.9f, 1.5f, 4.4f} : engine::Vec3{0.6f, 1.0f, 0.6f};
        box.center = {0.0f, box.size.y * 0.5f, 0.0f};
        if (i % 4 == 0)
        {
            o.AddComponent<engine::Rigidbody>().isKinematic = true;
            o.AddComponent<engine::Animator>().SetEnabled(false);
        }
    }
    return lot;
}

struct LevelBench
{
    explicit LevelBench(int count) : obstacles(count)
    {
        engine.time.fixedDeltaTime = kStep;
        engine::InstallPhysics(engine);
        // The car has no save file; it is looked for away from the player's own data.
        SaveSystem::Configure(
            {std::filesystem::temp_directory_path() / "kerbside-bench-level", store.get(), {}});
        prefs::Set(*store, keys::Mode, 4); // the timed mode: the countdown tween runs too
        prefs::Set(*store, keys::CurrentLevel, 45);
        prefs::Set(*store, keys::FirstTimeControls, 1);
        carTuning = LoadCarTuning(CarTuningPath(KERBSIDE_ASSET_DIR, 1)).value_or(CarTuning{});
        engine.scenes.SetBuildList({{"Gameplay new", [this](engine::Scene& scene) { Build(scene); }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(60, kStep);
        // Drive in a circle round the middle of the lot, accelerator held.
        car.userControl->Foward(true);
        engine.input.SetVirtualAxis("Horizontal", 1.0f);
        engine.RunFrames(120, kStep);
    }

    void Build(engine::Scene& scene)
    {
        BenchCourse course = BuildLot(scene, obstacles);
        CarBuildOptions options;
        options.position = {-6.5f, 0.05f, 0.0f}; // circles the middle at full lock
        car = BuildCar(scene, carTuning, options);
        car.body->AddComponent<CollisionDetection>();
        car.body->AddComponent<CarItem>().Sensor = 4;
        scene.CreateObject("Counter").AddComponent<ScoreCounter>();
        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();

        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto panel = [&](const char* name) { return &scene.CreateObject(name, &canvas.transform()); };
        auto label = [&](const char* name) { return &panel(name)->AddComponent<engine::ui::Text>(); };

        LevelManager& lm = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        lm.player = car.userControl;
        lm.player_rigidbody = car.rigidbody;
        lm.player_transform = &car.body->transform();
        lm.mainCamera = &camera;
        lm.Levels.assign(100, nullptr);
        lm.Levels[44] = course.root;
        lm.TotalLife = label("TotalLife");
        lm.TimesFailedtext = label("TimesFailed");
        lm.currentLevelText = label("Level");
        lm.fillbar = &panel("Bar")->AddComponent<engine::ui::Image>();
        lm.fillamount = label("Percent");
        lm.GamePlayPanelleft = panel("DriveLeft");
        lm.GamePlayPanelRight = panel("DriveRight");
        lm.steeringSize = &panel("Steering")->transform();

        GUIManager& gui = scene.CreateObject("GUIManager").AddComponent<GUIManager>();
        gui.coins = label("Coins");
        gui.Fialed = label("Hits");
        gui.LeftDrivePanel = lm.GamePlayPanelleft;
        gui.RightDrivePanel = lm.GamePlayPanelRight;

        ModeManager& modes = scene.CreateObject("ModeManager").AddComponent<ModeManager>();
        modes.floortexture1 = engine::Texture::Asphalt(16);
        modes.floortexture2 = engine::Texture::Concrete(16);
        modes.floortexture3 = engine::Texture::Grass(16);
        modes.floor = course.floor->GetComponent<engine::MeshRenderer>();
        modes.mainCamera = &camera;
        engine::GameObject& timerObject = scene.CreateObject("Timer");
        TimerMode& timer = timerObject.AddComponent<TimerMode>();
        // Far beyond any run's length, so every measured frame is a level still in play (with 600 s
        // the clock ran out after 30 000 frames and the rest measured a failed level).
        timer.TimeToComplete.assign(100, 1.0e7f);
        timer.timerImage = &panel("Ring")->AddComponent<engine::ui::Image>();
        timerObject.SetActive(false);
        modes.TimerMode = &timerObject;
    }

    int obstacles;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarTuning carTuning;
    CarParts car;
};

void BM_LevelFrameWhileDriving(benchmark::State& state)
{
    LevelBench bench(static_cast<int>(state.range(0)));
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        // The player holds the car at a steady 4 m/s round the middle of the lot.
        bench.car.userControl->Foward(glm::length(bench.car.rigidbody->velocity()) < 4.0f);
        const long long before = kerbside::testing::AllocationCount();
        bench.engine.Frame(kStep);
        const long long n = kerbside::testing::AllocationCount() - before;
        allocations += n;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["speed_mps"] = glm::length(bench.car.rigidbody->velocity());
    state.counters["hits"] = GUIManager::Instance ? GUIManager::Instance->failedNumbers : -1;
    if (LevelManager::instance && LevelManager::instance->resultsannounced)
        state.SkipWithError("the level ended while measuring: these frames were not frames of play");
    else if (allocations != 0)
        state.SkipWithError("a frame of play allocated");
}
BENCHMARK(BM_LevelFrameWhileDriving)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
