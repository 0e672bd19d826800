/*
 * Judges one course file and formats the verdict as a row of a table. CheckCourse takes the file
 * through its name, loading, draw cost, a manoeuvre search and one autopilot run per car,
 * gathering the figures in a CourseReport. A bad name or a failed load ends the check at once;
 * later failures fill error only while it is empty, so the first reason stands and the remaining
 * figures are still collected. The report's summary methods fold over its runs, and TableRow
 * prints what they return.
 */
#include "tools/coursecheck/CourseReport.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "level/course/CourseLoader.h"
#include "level/course/CourseManoeuvre.h"
#include "scenes/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kerbside::coursecheck
{
namespace
{

// Longer than any course should take a calm driver; the slowest car on the longest course needs a
// little over a minute.
constexpr float kRunSeconds = 150.0f;

// The format must use exactly one double, and text past 63 characters is cut.
std::string Format(const char* format, double a)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

} // namespace

// Practice is tested first because the bands below have no lower end: any other number up to 20
// counts as day. The tests must stay in rising order, so that 20 is day and 21 night.
std::string_view ModeName(int level)
{
    if (level == kPracticeLevel)
        return "practice";
    if (level <= 20)
        return "day";
    if (level <= 40)
        return "night";
    if (level <= kLastTimedLevel)
        return "time";
    return "no-hit";
}

DrawCost MeasureDrawCost(const CourseData& course)
{
    // Every mesh of the course counted as if all of it were in view at once, as it is from the intro
    // camera's first shot over the lot.
    auto store = engine::ProgressStore::InMemory();
    // Declared after the store so that it is destroyed before it, since it is handed only a raw
    // pointer.
    engine::Engine engine(store.get());
    DrawCost cost;
    // The counting happens inside the scene's builder, which writes to cost by reference, so the
    // figures are there only once the scene has been loaded.
    engine.scenes.SetBuildList({{"Course", [&](engine::Scene& scene)
                                 {
                                     BuiltCourse built = BuildCourse(scene, course);
                                     std::vector<engine::MeshRenderer*> renderers;
                                     built.root->GetComponentsInChildren<engine::MeshRenderer>(renderers,
                                                                                               true);
                                     for (const engine::MeshRenderer* r : renderers)
                                     {
                                         if (!r->mesh)
                                             continue;
                                         // Counted per renderer, so a mesh shared by several adds
                                         // its triangles for each of them.
                                         ++cost.drawCalls;
                                         cost.triangles += static_cast<int>(r->mesh->TriangleCount());
                                     }
                                 }}});
    engine.scenes.LoadSceneNow(0);
    engine.scenes.UnloadAll();
    return cost;
}

int CourseReport::Moves() const
{
    int moves = 0;
    for (const CarRun& run : runs)
        moves = std::max(moves, run.result.moves);
    return moves;
}

float CourseReport::SlowestSeconds() const
{
    float seconds = 0.0f;
    for (const CarRun& run : runs)
        seconds = std::max(seconds, run.result.seconds);
    return seconds;
}

// Margins can be negative, when a car takes longer than the limit. With no runs the result is 0
// rather than the infinity the search starts from.
float CourseReport::MinMargin() const
{
    float margin = std::numeric_limits<float>::infinity();
    for (const CarRun& run : runs)
        margin = std::min(margin, run.margin);
    return runs.empty() ? 0.0f : margin;
}

float CourseReport::MaxMargin() const
{
    // Starting from 0 would be wrong when every car overran and all margins are below zero.
    float margin = -std::numeric_limits<float>::infinity();
    for (const CarRun& run : runs)
        margin = std::max(margin, run.margin);
    return runs.empty() ? 0.0f : margin;
}

int CourseReport::Hits() const
{
    int hits = 0;
    for (const CarRun& run : runs)
        hits += run.result.hits;
    return hits;
}

std::vector<std::string> CarFiles(const std::filesystem::path& assetsDir)
{
    std::vector<std::string> cars;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "cars", error))
    {
        if (entry.path().extension() == ".json")
            cars.push_back("cars/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting fixes the order of the runs, and with it which car's
    // failure is reported first.
    std::sort(cars.begin(), cars.end());
    return cars;
}

// Adds up separate penalties, each clamped to its own ceiling. The worst value of each figure is
// taken over all cars, so the figures may come from different ones.
float Difficulty(const CourseData& course, const std::vector<CarRun>& runs)
{
    const ParkingBay& bay = course.spot;
    // Room the bay leaves the largest car between its lines; 1.2 m across is roomy, 0.2 m is tight.
    const float slackWidth = bay.width - 2.0f * bay.lineWidth - kCarWidth;
    const float slackLength = bay.length - 2.0f * bay.lineWidth - kCarLength;
    // 1.2 m of slack or more adds nothing, 0.7 m adds 1.5, and 0.2 m or less the full 3.
    float d = 3.0f * std::clamp((1.2f - slackWidth) / 1.0f, 0.0f, 1.0f);
    d += 1.0f * std::clamp((2.0f - slackLength) / 1.7f, 0.0f, 1.0f);
    int moves = 0;
    // These starting values add nothing to the score, so a course without runs is rated on its bay
    // and moving obstacles alone.
    float length = 0.0f, margin = 1.0f;
    float pressure = 0.0f;
    for (const CarRun& run : runs)
    {
        moves = std::max(moves, run.result.moves);
        length = std::max(length, run.result.planLength);
        margin = std::min(margin, run.result.planMargin);
        // The divisor is the span between the two margin limits: half the time left adds 0, 32.5 %
        // adds 0.5, and 15 % or less adds 1.
        if (course.timeToComplete > 0.0f)
            pressure = std::max(pressure, std::clamp((kMaxTimeMargin - run.margin) / 0.35f, 0.0f, 1.0f));
    }
    // The first move is free: four moves add 1.5, and six or more add 2.5.
    d += 0.5f * static_cast<float>(std::clamp(moves - 1, 0, 5));  // up to 2.5
    d += std::clamp(length / 40.0f, 0.0f, 1.0f);                  // up to 1
    d += 1.5f * std::clamp((0.35f - margin) / 0.27f, 0.0f, 1.0f); // up to 1.5
    d += pressure;                                                // up to 1
    // Something that moves across the way has to be timed as well as driven round.
    if (std::any_of(course.obstacles.begin(), course.obstacles.end(),
                    [](const Obstacle& o) { return o.motion.Moves(); }))
        d += 1.0f;
    // The ceilings sum to 11, so the clamp does matter for the hardest courses.
    return std::clamp(d, 0.0f, 10.0f);
}

CourseReport CheckCourse(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                         const std::vector<std::string>& cars, bool drive)
{
    CourseReport report;
    report.file = file.filename().string();
    report.level = LevelOfFileName(report.file).value_or(-1);
    if (report.level < 0)
    {
        report.error = "not a course file name (level_NNN.json for levels 1 to 100, or practice.json)";
        return report;
    }
    CourseResult loaded = LoadCourse(file);
    if (!loaded)
    {
        report.error = loaded.Error().Describe();
        return report;
    }
    report.loaded = true;
    report.course = std::move(loaded).Value();
    // Refers to the report's own course, because loaded has been moved from by now.
    const CourseData& course = report.course;
    report.cost = MeasureDrawCost(course);
    // No check for an earlier error is needed, as both failures above return. Triangles come
    // first, so a course past both budgets reports only those.
    if (report.cost.triangles > kTriangleBudget)
        report.error = report.file + ": " + std::to_string(report.cost.triangles) +
                       " triangles, past the budget of " + std::to_string(kTriangleBudget);
    else if (report.cost.drawCalls > kDrawCallBudget)
        report.error = report.file + ": " + std::to_string(report.cost.drawCalls) +
                       " meshes to draw, past the budget of " + std::to_string(kDrawCallBudget);
    // The loader's flood only proves there is room; this proves the largest car can turn into the bay.
    const ManoeuvreSearch parking = FindManoeuvre(course);
    if (!parking.found && report.error.empty())
        report.error = CourseError{report.file, "spot", parking.reason}.Describe();
    // Runs stay empty and difficulty stays 0 in this case.
    if (!drive)
        return report;
    for (const std::string& car : cars)
    {
        autopilot::RunOptions options;
        options.assetsDir = assetsDir;
        options.carFile = car;
        options.timeLimit = kRunSeconds;
        CarRun run{car, autopilot::RunCourse(course, options), 0.0f};
        // A course without a limit keeps margin 0, and the test also avoids dividing by zero. An
        // 80 s limit and a 60 s run give 0.25.
        if (course.timeToComplete > 0.0f)
            run.margin = (course.timeToComplete - run.result.seconds) / course.timeToComplete;
        // Cars after the first failure are still driven, so the row's figures cover all of them.
        if (report.error.empty())
        {
            const std::string who = report.file + " with " + car + ": ";
            // Parking without a touch is judged before the clock, since the time of a failed run
            // says little. Margins exactly on either limit pass.
            if (!run.result.parked || run.result.hits > 0)
                report.error = who + (run.result.reason.empty() ? "not parked" : run.result.reason);
            else if (course.timeToComplete > 0.0f && run.margin < kMinTimeMargin)
                report.error = who +
                               Format("%.0f %% of the time left, less than the fair ", run.margin * 100.0) +
                               Format("%.0f %%", kMinTimeMargin * 100.0);
            else if (course.timeToComplete > 0.0f && run.margin > kMaxTimeMargin)
                report.error = who +
                               Format("%.0f %% of the time left, more than the tight ", run.margin * 100.0) +
                               Format("%.0f %%", kMaxTimeMargin * 100.0);
        }
        // Moved from here, so everything that reads run must come before this.
        report.runs.push_back(std::move(run));
    }
    report.difficulty = Difficulty(course, report.runs);
    return report;
}

// The column widths repeat those in TableRow and must be changed together with them.
std::string TableHeader()
{
    char line[256];
    std::snprintf(line, sizeof line, "%-4s %-16s %-8s %-8s %4s %6s %5s %5s %6s %6s %9s %4s %5s  %s", "ok",
                  "course", "mode", "bay", "obst", "tris", "draws", "moves", "time", "limit", "margin",
                  "hits", "diff", "name");
    return line;
}

std::string TableRow(const CourseReport& r)
{
    char line[512];
    // Without a loaded course there are no figures to print, only the file and the reason, cut to
    // fit the buffer.
    if (!r.loaded)
    {
        std::snprintf(line, sizeof line, "%-4s %-16s %s", "FAIL", r.file.c_str(), r.error.c_str());
        return line;
    }
    const CourseData& c = r.course;
    std::string limit = "-", margin = "-";
    if (c.timeToComplete > 0.0f)
    {
        limit = Format("%.0f", c.timeToComplete);
        // Shows the range over the cars: margins of 0.2 and 0.35 print as 20-35%.
        if (!r.runs.empty())
            margin = Format("%.0f", r.MinMargin() * 100.0) + "-" + Format("%.0f%%", r.MaxMargin() * 100.0);
    }
    // Text rather than a number, so that a course not driven shows a dash and not a misleading
    // zero.
    const std::string time = r.runs.empty() ? "-" : Format("%.1f", r.SlowestSeconds());
    const std::string moves = r.runs.empty() ? "-" : std::to_string(r.Moves());
    const std::string hits = r.runs.empty() ? "-" : std::to_string(r.Hits());
    // The string views are copied into strings because %s needs a terminating zero; the
    // temporaries last until the call is done.
    std::snprintf(line, sizeof line, "%-4s %-16s %-8s %-8s %4zu %6d %5d %5s %6s %6s %9s %4s %5.1f  %s",
                  r.Ok() ? "ok" : "FAIL", r.file.c_str(), std::string(ModeName(r.level)).c_str(),
                  std::string(ToString(c.spot.type)).c_str(), c.obstacles.size(), r.cost.triangles,
                  r.cost.drawCalls, moves.c_str(), time.c_str(), limit.c_str(), margin.c_str(), hits.c_str(),
                  r.difficulty, c.name.c_str());
    std::string out = line;
    // Appended outside the fixed buffer, so a long reason is not cut. Five spaces line it up under
    // the course column.
    if (!r.error.empty())
        out += "\n     " + r.error;
    return out;
}

} // namespace kerbside::coursecheck
