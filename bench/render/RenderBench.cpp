// Frame time of the showcase at 1280 x 720 offscreen, with and without the sun's shadows and with
// and without multisampling, next to a bare GL loop drawing the same meshes with one plain lit
// shader and no engine. The ratio of the two is the engine's rendering overhead.
//
//   SDL_VIDEODRIVER=offscreen render_bench
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "scenes/ShowcaseScene.h"

#include "BareGL.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace
{
using namespace engine;
using namespace kerbside::bench;

void LoadShowcase(Engine& engine, bool night)
{
    engine.scenes.SetBuildList({{"Showcase", [night](Scene& s) { kerbside::BuildShowcase(s, night); }}});
    engine.scenes.LoadSceneNow(0);
    engine.RunFrames(1);
}

// range(0): shadows, range(1): MSAA samples, range(2): night
void BM_ShowcaseFrame(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, state.range(2) != 0);
    GLRenderer renderer;
    RendererOptions options;
    options.shadows = state.range(0) != 0;
    options.msaaSamples = static_cast<int>(state.range(1));
    renderer.Init(options);
    renderer.RenderFrame(engine, kWidth, kHeight); // first frame uploads everything
    renderer.Finish();
    for (auto _ : state)
    {
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
    }
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["draws"] = renderer.Stats().drawCalls;
}
BENCHMARK(BM_ShowcaseFrame)
    ->ArgNames({"shadows", "msaa", "night"})
    ->Args({1, -1, 0})
    ->Args({0, -1, 0})
    ->Args({1, 4, 0})
    ->Args({1, -1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bare loop (BareGL.h) over the showcase's meshes.
void BM_BareGLSameMeshes(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, false);
    const BareLoop bare(*engine.scenes.ActiveScene());
    bare.Frame();
    for (auto _ : state)
        bare.Frame();
    state.counters["draws"] = static_cast<double>(bare.draws.size());
}
BENCHMARK(BM_BareGLSameMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's frame and the bare loop's, alternated inside one benchmark so that both see the same
// machine load; the time shown is the engine's, "ratio" is engine over bare.
// range(0): shadows, range(1): MSAA samples, range(2): shadow map size, range(3): the car drives
// (every frame moves a shadow caster, so the shadow map is drawn again each frame)
void BM_EngineOverBare(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, false);
    const BareLoop bare(*engine.scenes.ActiveScene());
    GLRenderer renderer;
    RendererOptions options;
    options.shadows = state.range(0) != 0;
    options.msaaSamples = static_cast<int>(state.range(1));
    options.shadowMapSize = static_cast<int>(state.range(2));
    renderer.Init(options);
    renderer.RenderFrame(engine, kWidth, kHeight);
    renderer.Finish();
    bare.Frame();
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, bareSeconds = 0.0, engineCpu = 0.0, bareCpu = 0.0;
    GameObject* car = engine.scenes.ActiveScene()->Find("Car");
    float drive = 0.0f;
    for (auto _ : state)
    {
        if (state.range(3) != 0 && car)
        {
            drive += 0.01f;
            car->transform().SetPosition(Vec3(0.8f + std::sin(drive), 0.0f, 1.0f));
        }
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
}
BENCHMARK(BM_EngineOverBare)
    ->ArgNames({"shadows", "msaa", "shadowmap", "moving"})
    ->Args({1, -1, 1024, 1}) // the defaults (MSAA off on a software rasteriser), the car driving
    ->Args({1, -1, 1024, 0}) // the same, all still: the shadow map is kept
    ->Args({0, -1, 1024, 1})
    ->Args({1, -1, 2048, 1})
    ->Args({1, 4, 1024, 1})
    ->Args({0, 4, 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
