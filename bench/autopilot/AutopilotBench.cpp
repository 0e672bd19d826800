// What the autopilot costs: planning a course from its start (the pause before the demo car moves)
// and a whole headless run of a course, physics included (the content check's cost per course).
#include "level/course/CourseLoader.h"
#include "tools/autopilot/CourseRun.h"
#include "tools/autopilot/ParkingPlanner.h"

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

// Levels 1 (straight in), 4 (kerbside), 44 (timed parallel) and 75 (eight moves through a needle).
void PlanCourse(benchmark::State& state)
{
    const CourseData course = Course(static_cast<int>(state.range(0)));
    const autopilot::CarGeometry car;
    const autopilot::AxlePose from =
        autopilot::AxleOf(car, course.start.position, course.start.yaw * engine::math::kDegToRad);
    for (auto _ : state)
    {
        autopilot::ParkingPlan plan = autopilot::PlanParkingWithFallbacks(course, car, from);
        benchmark::DoNotOptimize(plan.found);
    }
}
BENCHMARK(PlanCourse)->Arg(1)->Arg(4)->Arg(44)->Arg(75)->Unit(benchmark::kMillisecond);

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

} // namespace
BENCHMARK_MAIN();
