// The front door's costs: from nothing to the splash's first frame (the store, the engine, the build
// list, the splash scene and one frame with its draw list), and loading the main menu (its street,
// four cars and every panel), which the splash hides behind its bar.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UIPainter.h"
#include "look/Icons.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
using namespace kerbside;

void BM_ColdStartToFirstSplashFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto store = engine::ProgressStore::InMemory();
        engine::Engine e(store.get());
        RegisterGameScenes(e);
        e.scenes.LoadSceneNow(kSceneSplash);
        e.Frame(1.0f / 60.0f);
        engine::ui::UIPainter painter{kerbside::IconRecipes()};
        engine::ui::UIDrawList list;
        painter.Build(e, list);
        benchmark::DoNotOptimize(list);
        e.scenes.UnloadAll();
    }
}
BENCHMARK(BM_ColdStartToFirstSplashFrame)->Unit(benchmark::kMillisecond);

void BM_MainMenuSceneLoad(benchmark::State& state)
{
    auto store = engine::ProgressStore::InMemory();
    engine::Engine e(store.get());
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerbside-bench-menu";
    std::filesystem::create_directories(dir);
    SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(e.scenes)});
    RegisterGameScenes(e);
    for (auto _ : state)
    {
        e.scenes.LoadSceneNow(kSceneMainMenu);
        e.Frame(1.0f / 60.0f);
    }
    e.scenes.UnloadAll();
}
BENCHMARK(BM_MainMenuSceneLoad)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Every load writes a line; the figures are what matter here.
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
