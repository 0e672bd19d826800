// Frame time of a real level's 3D view at 1280 x 720 offscreen (the gameplay scene as the game builds
// it, the car standing at the start), by day and by night, next to a bare GL loop drawing the same
// meshes with one plain lit shader. Night adds the sky and haze of the night look, the headlights and
// the street lamps' pools; "ratio" is the engine's frame over the bare loop's, measured alternately so
// both see the same machine load.
//
//   SDL_VIDEODRIVER=offscreen level_render_bench
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/store/ProgressStore.h"
#include "level/LevelNumbers.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include "BareGL.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using namespace engine;
using namespace kerbside::bench;

// range(0): the level (1 is a day level, 21 the first night level); range(1): the mode, 0 for the
// level's own (level 21 in mode 1 is the same course by day, which shows what the night look costs)
void BM_LevelOverBare(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    auto store = ProgressStore::InMemory();
    Engine engine(store.get());
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / "kerbside-bench-level-render";
    std::filesystem::create_directories(saves);
    kerbside::SaveSystem::Configure({saves, store.get(), kerbside::SaveSystem::ReloaderFor(engine.scenes)});
    kerbside::RegisterGameScenes(engine);
    const int level = static_cast<int>(state.range(0));
    kerbside::prefs::Set(*store, kerbside::keys::CurrentLevel, level);
    const int mode =
        state.range(1) > 0 ? static_cast<int>(state.range(1)) : kerbside::levels::ModeOfLevel(level);
    kerbside::prefs::Set(*store, kerbside::keys::Mode, mode);
    kerbside::prefs::Set(*store, kerbside::keys::FirstTimeControls, 1);
    engine.scenes.LoadSceneNow(kerbside::kSceneGameplay);
    engine.RunFrames(200, 1.0f / 60.0f); // past the intro glide: the driving camera behind the car

    GLRenderer renderer;
    renderer.Init({});
    renderer.RenderFrame(engine, kWidth, kHeight);
    renderer.Finish();
    const BareLoop bare(*engine.scenes.ActiveScene());
    bare.Frame();
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, bareSeconds = 0.0, engineCpu = 0.0, bareCpu = 0.0;
    for (auto _ : state)
    {
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
        const auto t1 = Clock::now();
        const double c1 = ProcessCpuSeconds();
        bare.Frame();
        const auto t2 = Clock::now();
        engineCpu += c1 - c0;
        bareCpu += ProcessCpuSeconds() - c1;
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    state.counters["bare_ms"] = 1000.0 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    // The work itself, every rasteriser thread summed: steadier than the wall clock on a busy machine.
    state.counters["cpu_ratio"] = bareCpu > 0.0 ? engineCpu / bareCpu : 0.0;
    state.counters["draws"] = renderer.Stats().drawCalls;
    engine.scenes.UnloadAll();
    kerbside::SaveSystem::Configure({});
}
BENCHMARK(BM_LevelOverBare)
    ->ArgNames({"level", "mode"})
    ->Args({1, 0})
    ->Args({21, 1})
    ->Args({21, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
