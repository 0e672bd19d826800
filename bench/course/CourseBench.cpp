// What starting a level costs on the course side: reading and checking its file (the drivable-path
// flood included), building its objects, and the content check's manoeuvre search.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "level/course/CourseLoader.h"
#include "level/course/CourseManoeuvre.h"
#include "scenes/CourseBuilder.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace kerbside;

// Level 75 is the busiest shipped course (the most obstacles and the longest manoeuvre).
constexpr int kBusyLevel = 75;

void LoadAndCheckCourse(benchmark::State& state)
{
    for (auto _ : state)
    {
        CourseResult result = LoadCourseForLevel(KERBSIDE_ASSET_DIR, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(result.Ok());
    }
}
BENCHMARK(LoadAndCheckCourse)->Arg(1)->Arg(kBusyLevel)->Unit(benchmark::kMillisecond);

void BuildCourseObjects(benchmark::State& state)
{
    const CourseData course = LoadCourseOrPractice(KERBSIDE_ASSET_DIR, kBusyLevel);
    engine::Engine engine;
    engine.scenes.SetBuildList({{"Bench", [](engine::Scene&) {}}});
    engine.scenes.LoadSceneNow(0);
    engine::Scene& scene = *engine.scenes.ActiveScene();
    for (auto _ : state)
    {
        BuiltCourse built = BuildCourse(scene, course, nullptr, false);
        benchmark::DoNotOptimize(built.root);
        state.PauseTiming();
        scene.Destroy(*built.root);
        engine.Frame(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BuildCourseObjects)->Unit(benchmark::kMillisecond);

void ManoeuvreSearch(benchmark::State& state)
{
    const CourseData course = LoadCourseOrPractice(KERBSIDE_ASSET_DIR, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindManoeuvre(course).found);
}
BENCHMARK(ManoeuvreSearch)->Arg(1)->Arg(74)->Arg(kBusyLevel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
