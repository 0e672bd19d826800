// What the autopilot costs: planning a course from its start (the pause before the demo car moves),
// a whole headless run of a course, physics included, and the content check's whole pass over every
// shipped course with every car (minutes; run it alone with --benchmark_filter=WholeCheck).
#include "autopilot/CourseRun.h"
#include "autopilot/ParkingPlanner.h"
#include "level/course/CourseLoader.h"
#include "tools/coursecheck/CourseReport.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace kerbside;

CourseData Course(int level)
{
    CourseResult course = level == kPracticeLevel ? LoadPracticeGround(KERBSIDE_ASSET_DIR)
                                                  : LoadCourseForLevel(KERBSIDE_ASSET_DIR, level);
    return course.Ok() ? course.Value() : BuiltInPracticeGround();
}

// The truck: the largest car, with the widest turns, so the hardest search.
kerbside::CarGeometry Truck()
{
    return kerbside::kLargestCar;
}

// Levels 1 (straight in), 4 (kerbside) and 44 (timed parallel) as easy references; the hardest by
// the content check's difficulty figure, 100 (the elbow), 68 and 69 (a cone chicane, a workshop
// door) and 40 (roadworks); and the slowest to plan, 100, 94 (a church street) and 75 (the needle).
// Target: < 200 ms.
void PlanCourse(benchmark::State& state)
{
    const CourseData course = Course(static_cast<int>(state.range(0)));
    const kerbside::CarGeometry car = state.range(1) ? Truck() : kerbside::CarGeometry{};
    const kerbside::AxlePose from =
        kerbside::AxleOf(car, course.start.position, course.start.yaw * engine::math::kDegToRad);
    for (auto _ : state)
    {
        autopilot::ParkingPlan plan = autopilot::PlanParkingWithFallbacks(course, car, from);
        benchmark::DoNotOptimize(plan.found);
        state.counters["found"] = plan.found ? 1 : 0;
        state.counters["moves"] = static_cast<double>(plan.segments.size());
    }
}
BENCHMARK(PlanCourse)
    ->ArgsProduct({{1, 4, 44, 40, 68, 69, 75, 94, 100}, {0, 1}})
    ->ArgNames({"level", "truck"})
    ->Unit(benchmark::kMillisecond);

void RunCourse(benchmark::State& state)
{
    const CourseData course = Course(static_cast<int>(state.range(0)));
    autopilot::RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    for (auto _ : state)
    {
        autopilot::RunResult result = autopilot::RunCourse(course, options);
        benchmark::DoNotOptimize(result.parked);
        state.counters["simulated_s"] = result.seconds;
    }
}
BENCHMARK(RunCourse)->Arg(1)->Arg(44)->Unit(benchmark::kMillisecond)->Iterations(1);

// The content check in one process, as kerbside-coursecheck runs it with --jobs=1.
void WholeCheck(benchmark::State& state)
{
    const std::filesystem::path assets = KERBSIDE_ASSET_DIR;
    const std::vector<std::string> cars = coursecheck::CarFiles(assets);
    for (auto _ : state)
    {
        int failed = 0, courses = 0;
        for (const auto& entry : std::filesystem::directory_iterator(CourseDirectory(assets)))
        {
            if (entry.path().extension() != ".json")
                continue;
            ++courses;
            failed += coursecheck::CheckCourse(assets, entry.path(), cars).Ok() ? 0 : 1;
        }
        state.counters["courses"] = courses;
        state.counters["failed"] = failed;
    }
}
BENCHMARK(WholeCheck)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
BENCHMARK_MAIN();
