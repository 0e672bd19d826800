// Content check for designers and CI: every course file in ASSETS_DIR/courses is loaded and checked
// as the game would, one line per file, and the exit code says whether all of them passed. With
// --map LEVEL it also draws that course from above, which is how a layout is tuned by hand.
#include "engine/core/Log.h"
#include "level/course/CourseGeometry.h"
#include "level/course/CourseLoader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

using kerbside::CourseData;

// Small things (a cone, a post) are drawn when they come within half a column of a cell's centre,
// so none falls between the samples.
constexpr float kCellHalf = 0.4f;

char MapCell(const CourseData& course, engine::Vec2 p)
{
    using namespace kerbside;
    for (const Obstacle& o : course.obstacles)
    {
        if (DistanceTo(ObstacleFootprint(o), p) <= kCellHalf)
            return IsRound(o.kind) ? 'o' : '#';
    }
    for (const Decoration& d : course.decoration)
    {
        if (d.solid && DistanceTo(DecorationFootprint(d), p) <= kCellHalf)
            return 'T';
    }
    if (DistanceTo(CarFootprint(course.start), p) <= 0.0f)
        return 'S';
    if (DistanceTo(BayFootprint(course.spot), p) <= 0.0f)
        return 'P';
    for (const ParkingBay& bay : course.practiceBays)
    {
        if (DistanceTo(BayFootprint(bay), p) <= 0.0f)
            return 'p';
    }
    const float keepOff = (kCarWidth + kPathMargin) * 0.5f;
    for (const Obstacle& o : course.obstacles)
    {
        if (DistanceTo(ObstacleFootprint(o), p) < keepOff)
            return ':';
    }
    for (const Decoration& d : course.decoration)
    {
        if (d.solid && DistanceTo(DecorationFootprint(d), p) < keepOff)
            return ':';
    }
    return '.';
}

// North (+Z) up, east (+X) right; half a metre per column and a metre per row, so it looks square.
void PrintMap(const CourseData& course)
{
    const engine::Vec2 half = course.ground.size * 0.5f;
    for (float z = half.y - 0.5f; z > -half.y; z -= 1.0f)
    {
        std::string line;
        for (float x = -half.x + 0.25f; x < half.x; x += 0.5f)
            line += MapCell(course, {x, z});
        std::printf("%6.1f %s\n", z, line.c_str());
    }
    std::printf("S start  P bay  # o obstacles  T solid decoration  : too close for the car's centre\n");
}

int Usage(int code)
{
    std::fprintf(stderr,
                 "usage: kerbside-coursecheck ASSETS_DIR [--map LEVEL]\n"
                 "Loads and checks every course in ASSETS_DIR/courses (LEVEL 0 maps the practice ground).\n");
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))
        return Usage(0);
    if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--map"))
        return Usage(2);
    // The loader's own log lines would repeat what the lines below say.
    engine::Log::SetStderrEnabled(false);
    if (argc == 4)
    {
        const int level = std::atoi(argv[3]);
        const auto result = level == kerbside::kPracticeLevel ? kerbside::LoadPracticeGround(argv[1])
                                                              : kerbside::LoadCourseForLevel(argv[1], level);
        if (!result)
        {
            std::printf("FAIL %s\n", result.Error().Describe().c_str());
            return 1;
        }
        PrintMap(result.Value());
        return 0;
    }
    int failures = 0;
    const auto checks = kerbside::CheckAllCourses(argv[1]);
    for (const auto& check : checks)
    {
        std::printf("%-4s %-16s %s\n", check.ok ? "ok" : "FAIL", check.file.c_str(), check.message.c_str());
        failures += check.ok ? 0 : 1;
    }
    std::printf("%zu courses, %d failed\n", checks.size(), failures);
    return failures == 0 ? 0 : 1;
}
