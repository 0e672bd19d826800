#pragma once
// One line of the content check's table: a course loaded and checked as the game loads it, built as
// the game builds it (to count what the renderer must draw), and parked by the autopilot with each
// of the game's cars. Kept apart from main() so the tests can judge a course the way the check does.
#include "autopilot/CourseRun.h"
#include "level/course/CourseData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside::coursecheck
{

/// What one course may cost the renderer per frame, with the car, the sky and the interface still to
/// come on top, so a 2-core phone-class machine keeps 30 frames a second. The busiest shipped courses
/// draw under half the meshes and under three fifths of the triangles allowed.
inline constexpr int kTriangleBudget = 120000;
inline constexpr int kDrawCallBudget = 900;
/// The timed levels' clock must leave the autopilot between these shares of the time spare, with
/// every car: less is unfair to a player, more is no race.
inline constexpr float kMinTimeMargin = 0.15f;
inline constexpr float kMaxTimeMargin = 0.50f;

/// "day", "night", "time", "no-hit" or "practice" for a level number.
std::string_view ModeName(int level);

/// What the course costs to draw: triangles and meshes (a draw call each) once built.
struct DrawCost
{
    int triangles = 0;
    int drawCalls = 0;
};
DrawCost MeasureDrawCost(const CourseData& course);

/// One car's run.
struct CarRun
{
    std::string car; ///< file under assets, "cars/truck.json"
    autopilot::RunResult result;
    float margin = 0.0f; ///< share of the time to complete left over, timed levels only
};

struct CourseReport
{
    std::string file;
    int level = -1;
    bool loaded = false;
    std::string error; ///< why the course fails, when it does (the first reason)
    CourseData course;
    DrawCost cost;
    std::vector<CarRun> runs;
    float difficulty = 0.0f; ///< 0 (a straight drive into a wide bay) to 10

    bool Ok() const { return loaded && error.empty(); }
    int Moves() const; ///< most moves any car needed
    float SlowestSeconds() const;
    float MinMargin() const; ///< smallest time margin over the cars (timed levels)
    float MaxMargin() const;
    int Hits() const; ///< touches, all cars together
};

/// The game's car files under assets/cars, sorted by name.
std::vector<std::string> CarFiles(const std::filesystem::path& assetsDir);

/// Loads, builds and drives one course file with each car; drive false stops after the checks
/// and the draw cost.
CourseReport CheckCourse(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                         const std::vector<std::string>& cars, bool drive = true);

/// A figure for how hard a course feels, from what the runs show: the room the bay leaves the
/// largest car, the moves and metres the parking takes, how close the way passes things, and the
/// time pressure of a timed level.
float Difficulty(const CourseData& course, const std::vector<CarRun>& runs);

/// The table's header and one row, fixed-width columns.
std::string TableHeader();
std::string TableRow(const CourseReport& report);

} // namespace kerbside::coursecheck
