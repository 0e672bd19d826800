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
#include <optional>
#include <vector>

namespace
{
using namespace engine;
using namespace kerbside::bench;

// range(0): the level (1 is a day level, 21 the first night level); range(1): the mode, 0 for the
// level's own (level 21 in mode 1 is the same course by day, which shows what the night look costs);
// range(2): the floor, 0 the plain bare loop, 1 the bare loop with the day look's textures, sun
// shadows (the car stands, so its map is drawn once), fog and tone curve (BareLookLoop)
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
    // Only the floor asked for is built: the look's loop draws its shadow map as it is made.
    std::optional<BareLoop> plain;
    std::optional<BareLookLoop> look;
    if (state.range(2) != 0)
        look.emplace(*engine.scenes.ActiveScene(), kLookAll | kLookMapOnce);
    else
        plain.emplace(*engine.scenes.ActiveScene());
    auto bareFrame = [&]
    {
        if (look)
            look->Frame();
        else
            plain->Frame();
    };
    bareFrame();
    Alternate(
        state,
        [&]
        {
            engine.Frame(1.0f / 60.0f);
            renderer.RenderFrame(engine, kWidth, kHeight);
            renderer.Finish();
        },
        bareFrame);
    state.counters["draws"] = renderer.Stats().drawCalls;
    engine.scenes.UnloadAll();
    kerbside::SaveSystem::Configure({});
}
BENCHMARK(BM_LevelOverBare)
    ->ArgNames({"level", "mode", "floor"})
    ->Args({1, 0, 0})
    ->Args({21, 1, 0})
    ->Args({21, 0, 0})
    ->Args({1, 0, 1})
    ->Args({21, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
