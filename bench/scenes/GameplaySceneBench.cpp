// One frame of the real gameplay scene, headless, while the car drives down the course with the
// accelerator held through the on-screen pedal: the event system, the HUD, the level controllers,
// the camera rig, the physics step of the car among the course's obstacles, routines and tweens.
// A counting allocator shows whether a frame of play allocates.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "menu/AnimationManager.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarController.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace
{
using namespace kerbside;

void BM_GameplaySceneFrameWhileDriving(benchmark::State& state)
{
    auto store = engine::ProgressStore::InMemory();
    engine::Engine e(store.get());
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerbside-bench-gameplay";
    std::filesystem::create_directories(dir);
    SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(e.scenes)});
    RegisterGameScenes(e);
    prefs::Set(*store, keys::CurrentLevel, static_cast<int>(state.range(0)));
    prefs::Set(*store, keys::Mode, 1);
    prefs::Set(*store, keys::FirstTimeControls, 1);
    e.scenes.LoadSceneNow(kSceneGameplay);
    e.RunFrames(30);

    auto centreOf = [&](const char* name)
    {
        engine::GameObject* control = e.scenes.ActiveScene()->Find(name);
        return control->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    };
    // A level starts with the engine off: a tap on its button, then a finger on the accelerator for
    // the whole run, as a player holds it.
    const engine::Vec2 engineButton = centreOf("EngineButtonLeft");
    e.input.TouchDown(2, engineButton);
    e.RunFrames(1);
    e.input.TouchUp(2, engineButton);
    e.RunFrames(1);
    e.input.TouchDown(1, centreOf("Accelerator"));
    e.RunFrames(30);
    engine::Rigidbody* body = CarController::instance->GetComponent<engine::Rigidbody>();

    // Back to the start before the car reaches the end of the lane.
    auto restartWhenDone = [&]
    {
        if (body->transform().Position().z <= 10.0f)
            return false;
        body->transform().SetPosition(engine::Vec3(0.0f, 0.05f, -22.0f));
        body->SetVelocity(engine::Vec3(0.0f));
        return true;
    };
    // Two laps first, so whatever a lap builds once (bodies of obstacles met on the way, pairs and
    // the arrays behind them) is built before the counting starts.
    int warmUpFrames = 0;
    for (int laps = 0; laps < 2; ++warmUpFrames)
    {
        if (warmUpFrames > 60 * 120)
        {
            state.SkipWithError("the car did not drive down the lane");
            return;
        }
        e.Frame(1.0f / 60.0f);
        laps += restartWhenDone() ? 1 : 0;
    }

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        const long long before = kerbside::testing::AllocationCount();
        e.Frame(1.0f / 60.0f);
        allocations += kerbside::testing::AllocationCount() - before;
        ++frames;
        if (body->transform().Position().z > 10.0f)
        {
            state.PauseTiming();
            restartWhenDone();
            state.ResumeTiming();
        }
    }
    int obstacles = 0;
    for (const auto& object : e.scenes.ActiveScene()->Objects())
        obstacles += object->CompareTag("Obstacles") && object->activeInHierarchy() ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["obstacles"] = obstacles;
    if (allocations > 0)
        state.SkipWithError("a frame of play allocated");
    state.counters["speed_mps"] = glm::length(body->velocity());
}
BENCHMARK(BM_GameplaySceneFrameWhileDriving)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of the same scene while the level's result panels animate over it: the level-passed
// panel's 3.25-second sequence of stars, rows and buttons, and the random-car offer dropping in,
// with the level's behaviours, the physics and the rest of the frame running beneath. Opening a
// panel allocates its tweens; a frame while they run must not, and the run reports an error if one
// does.
void BM_GameplaySceneFrameWhilePanelsAnimate(benchmark::State& state)
{
    auto store = engine::ProgressStore::InMemory();
    engine::Engine e(store.get());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "kerbside-bench-gameplay-panels";
    std::filesystem::create_directories(dir);
    SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(e.scenes)});
    RegisterGameScenes(e);
    prefs::Set(*store, keys::CurrentLevel, 1);
    prefs::Set(*store, keys::Mode, 1);
    prefs::Set(*store, keys::FirstTimeControls, 1);
    e.scenes.LoadSceneNow(kSceneGameplay);
    e.RunFrames(30);
    AnimationManager& am = *AnimationManager::instance;
    engine::GameObject* passed = LevelManager::instance->LevelPassedPanel;
    engine::GameObject* offer = nullptr; // made hidden, so found among every object
    for (const auto& object : e.scenes.ActiveScene()->Objects())
        offer = object->name == "RandomCarPopUp" ? object.get() : offer;
    auto open = [&]
    {
        passed->SetActive(true);
        am.FinishlevelAnimation(true, passed);
        am.RandomCarPopUpAnimation(true, offer);
    };
    // One whole run first, so every list the frame keeps has its size.
    open();
    e.RunFrames(240);
    am.RandomCarPopUpAnimation(false, offer);
    e.RunFrames(30);
    open();

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        if (!am.IsAnimating(passed))
        {
            state.PauseTiming();
            am.RandomCarPopUpAnimation(false, offer);
            e.RunFrames(30);
            open();
            state.ResumeTiming();
        }
        const long long before = kerbside::testing::AllocationCount();
        e.Frame(1.0f / 60.0f);
        allocations += kerbside::testing::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = e.tweens.ActiveCount();
    if (allocations > 0)
        state.SkipWithError("a frame of the level with its panels animating allocated");
}
BENCHMARK(BM_GameplaySceneFrameWhilePanelsAnimate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
