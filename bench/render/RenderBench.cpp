// Frame time of the showcase at 1280 x 720 offscreen, with and without the sun's shadows and with
// and without multisampling, next to a bare GL loop drawing the same meshes with one plain lit
// shader and no engine. That ratio holds the game's look as well as the engine: a second bare loop
// draws the look with no engine, so what each part of the look costs, and what the engine adds to
// it, show apart.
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

// The showcase drawn by the engine; when asked, the red car drives to and fro, so each frame moves a
// shadow caster.
struct DrivenShowcase
{
    Engine engine;
    GLRenderer renderer;
    GameObject* car = nullptr;
    float drive = 0.0f;

    explicit DrivenShowcase(const RendererOptions& options)
    {
        LoadShowcase(engine, false);
        renderer.Init(options);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
        car = engine.scenes.ActiveScene()->Find("Car");
    }
    Scene& scene() { return *engine.scenes.ActiveScene(); }
    void Frame(bool moving)
    {
        if (moving && car)
        {
            drive += 0.01f;
            car->transform().SetPosition(Vec3(0.8f + std::sin(drive), 0.0f, 1.0f));
        }
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
    }
};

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
    for (int i = 0; i < kWarmUpFrames; ++i) // uploads, and the still casters told from the moving
    {
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
    }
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

// The engine's frame over the bare loop's.
// range(0): shadows, range(1): MSAA samples, range(2): shadow map size, range(3): the car drives
// (every frame moves a shadow caster, so the shadow map is drawn again each frame), range(4): the
// moving casters' shadows drawn on the CPU (RendererOptions::cpuShadowPatch: -1 as the renderer
// chooses, 0 in a GL pass)
void BM_EngineOverBare(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    RendererOptions options;
    options.shadows = state.range(0) != 0;
    options.msaaSamples = static_cast<int>(state.range(1));
    options.shadowMapSize = static_cast<int>(state.range(2));
    options.cpuShadowPatch = static_cast<int>(state.range(4));
    DrivenShowcase showcase(options);
    const BareLoop bare(showcase.scene());
    bare.Frame();
    const bool moving = state.range(3) != 0;
    Alternate(
        state, [&] { showcase.Frame(moving); }, [&] { bare.Frame(); });
}
BENCHMARK(BM_EngineOverBare)
    ->ArgNames({"shadows", "msaa", "shadowmap", "moving", "cpupatch"})
    ->Args({1, -1, 1024, 1, -1}) // the defaults (MSAA off on a software rasteriser), the car driving
    ->Args({1, -1, 1024, 0, -1}) // the same, all still: the shadow map is kept
    ->Args({1, -1, 1024, 1, 0})  // the car's shadow in a GL pass of its own
    ->Args({0, -1, 1024, 1, -1})
    ->Args({1, -1, 2048, 1, -1})
    ->Args({1, 4, 1024, 1, -1})
    ->Args({0, 4, 1024, 1, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// What the look costs with no engine: the bare loop with the look's features in range(0) (LookFeature
// bits: 1 textures, 2 the sun's shadow map, 4 fog and the tone curve) over the plain bare loop.
void BM_LookOverBare(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, false);
    const BareLoop bare(*engine.scenes.ActiveScene());
    const BareLookLoop look(*engine.scenes.ActiveScene(), static_cast<int>(state.range(0)));
    look.Frame();
    bare.Frame();
    Alternate(
        state, [&] { look.Frame(); }, [&] { bare.Frame(); });
}
BENCHMARK(BM_LookOverBare)
    ->ArgName("look")
    ->Arg(0)
    ->Arg(kLookTextures)
    ->Arg(kLookShadows)
    ->Arg(kLookFinish)
    ->Arg(kLookAll)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The engine, shadows on, over the bare loop with the whole look: what the engine itself adds to
// drawing the game's look. range(0): the car drives, and the bare loop draws its shadow map every
// frame; still, the bare loop's map is drawn once and the engine keeps its own.
void BM_EngineOverBareLook(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    DrivenShowcase showcase({});
    const bool moving = state.range(0) != 0;
    const BareLookLoop look(showcase.scene(), moving ? kLookAll : kLookAll | kLookMapOnce);
    look.Frame();
    Alternate(
        state, [&] { showcase.Frame(moving); }, [&] { look.Frame(); });
}
BENCHMARK(BM_EngineOverBareLook)
    ->ArgName("moving")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
