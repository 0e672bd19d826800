// The whole windowed frame of level 1, as the game's own loop runs it but without its 60 fps cap:
// the window's events, a frame of the game (physics, level, HUD, camera), the UI's draw list, the
// renderer and the swap, at 1280 x 720 on the offscreen driver. "fps" is the frame rate; "draws"
// and "triangles" are one frame's, the shadow pass included; "cpu_ms_per_frame" is the work of every
// thread, the software rasteriser's included. On two cores, as a phone has them:
//
//   SDL_VIDEODRIVER=offscreen taskset -c 0,1 bench_level_window --benchmark_repetitions=3
//
// range(0): still meshes batched by material (the game's setting) or drawn one by one;
// range(1): the car driving down the course with the pedal held, or parked at the start.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"
#include "look/Icons.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace
{
using namespace kerbside;

constexpr int kWidth = 1280, kHeight = 720;

engine::GLWindow* Window()
{
    static std::unique_ptr<engine::GLWindow> window = []
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto w = std::make_unique<engine::GLWindow>();
        engine::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        s.resizable = false;
        return w->Open(s) ? std::move(w) : nullptr;
    }();
    return window.get();
}

void BM_LevelOneWindowedFrame(benchmark::State& state)
{
    engine::GLWindow* window = Window();
    if (!window)
    {
        state.SkipWithError("no GL context");
        return;
    }
    auto store = engine::ProgressStore::InMemory();
    engine::Engine e(store.get());
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerbside-bench-level-window";
    std::filesystem::create_directories(dir);
    SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(e.scenes)});
    RegisterGameScenes(e);
    prefs::Set(*store, keys::CurrentLevel, 1);
    prefs::Set(*store, keys::Mode, 1);
    prefs::Set(*store, keys::FirstTimeControls, 1);
    e.scenes.LoadSceneNow(kSceneGameplay);
    window->DrawableSize(e.screen.width, e.screen.height);

    engine::GLRenderer renderer;
    engine::RendererOptions options;
    options.batchStill = state.range(0) != 0;
    renderer.Init(options);
    engine::ui::UIPainter painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList list;
    auto frame = [&]
    {
        window->PumpEvents(e);
        e.Frame(1.0f / 60.0f);
        painter.Build(e, list);
        renderer.RenderFrame(e, e.screen.width, e.screen.height, &list, &painter);
        window->Swap();
        renderer.Finish(); // the frame counts once it is drawn, not once it is asked for
    };
    for (int i = 0; i < 60; ++i)
        frame();

    const bool driving = state.range(1) != 0;
    engine::Rigidbody* body = CarController::instance->GetComponent<engine::Rigidbody>();
    if (driving)
    {
        // A level starts with the engine off: the engine button first, then a finger on the pedal
        // once the engine has come up to its idle.
        auto centre = [&](const char* name)
        {
            engine::GameObject* control = e.scenes.ActiveScene()->Find(name);
            return control->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        };
        const engine::Vec2 button = centre("EngineButtonLeft");
        e.input.TouchDown(3, button);
        frame();
        e.input.TouchUp(3, button);
        for (int i = 0; i < 150; ++i)
            frame();
        e.input.TouchDown(1, centre("Accelerator"));
    }
    for (int i = 0; i < 60; ++i)
        frame();
    long long frames = 0, builds = 0;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state)
    {
        frame();
        ++frames;
        builds += renderer.Stats().batchBuilds;
        // Back to the start before the car reaches the end of the lane.
        if (driving && body->transform().Position().z > 10.0f)
        {
            state.PauseTiming();
            body->transform().SetPosition(engine::Vec3(0.0f, 0.05f, -22.0f));
            body->SetVelocity(engine::Vec3(0.0f));
            state.ResumeTiming();
        }
    }
    // Every thread's work, the rasteriser's included: steadier than the wall clock on a busy machine.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["cpu_ms_per_frame"] = 1000.0 * cpuSeconds / static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["speed_mps"] = glm::length(body->velocity());
    state.counters["speed_mps"] = glm::length(body->velocity());
    state.counters["batch_builds_per_frame"] = static_cast<double>(builds) / static_cast<double>(frames);
}
BENCHMARK(BM_LevelOneWindowedFrame)
    ->ArgNames({"batched", "driving"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
