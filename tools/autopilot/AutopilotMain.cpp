// kerbside-autopilot ASSETS_DIR [--car=cars/FILE.json] [LEVEL...]: drives the real car (the starting
// car unless named) into the bay of every shipped course (or of the levels named; "practice" or 0
// for the practice ground), headless, and prints one line per course. The exit code is non-zero when any
// course is not parked cleanly.
#include "autopilot/CourseRun.h"
#include "engine/base/Log.h"
#include "level/course/CourseLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace kerbside;

// Collects the level of each file name that LevelOfFileName recognises and skips the rest. A
// folder that can't be opened sets the error code instead of throwing and gives an empty list,
// which main reports as having no courses.
std::vector<int> ShippedLevels(const std::filesystem::path& assetsDir)
{
    std::vector<int> levels;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CourseDirectory(assetsDir), error))
    {
        if (std::optional<int> level = LevelOfFileName(entry.path().filename().string()))
            levels.push_back(*level);
    }
    // Directory order is unspecified, so sorting keeps the table the same from run to run.
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::optional<int> ParseLevel(const std::string& text)
{
    if (text == "practice")
        return kPracticeLevel;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and is refused, as is text without
    // digits. The range is checked while the value is still a long, so a number too large for int
    // is refused before the cast.
    if (end == text.c_str() || *end != '\0' || value < kPracticeLevel || value > kLastLevel)
        return std::nullopt;
    return static_cast<int>(value);
}

// Returns false both for a course that does not load and for a run that is not Ok, so main counts
// either as one failure and goes on to the next course.
bool RunOne(const std::filesystem::path& assetsDir, const std::string& carFile, int level)
{
    const std::string file = level == kPracticeLevel ? std::string(kPracticeFileName) : CourseFileName(level);
    CourseResult course =
        level == kPracticeLevel ? LoadPracticeGround(assetsDir) : LoadCourseForLevel(assetsDir, level);
    if (!course)
    {
        std::printf("FAIL %-16s course does not load: %s\n", file.c_str(), course.Error().Describe().c_str());
        return false;
    }
    autopilot::RunOptions options;
    options.assetsDir = assetsDir;
    options.carFile = carFile;
    const autopilot::RunResult r = autopilot::RunCourse(course.Value(), options);
    std::printf("%s %-16s %s, %5.1f s, %d hits, %d moves, %.1f m planned, %d replans%s%s\n",
                r.Ok() ? "ok  " : "FAIL", file.c_str(), r.parked ? "parked" : "not parked", r.seconds, r.hits,
                r.moves, r.planLength, r.replans, r.reason.empty() ? "" : ": ", r.reason.c_str());
    return r.Ok();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: kerbside-autopilot ASSETS_DIR [--car=cars/FILE.json] [LEVEL...]\n");
        return 2;
    }
    // Line buffering shows each result as its course ends, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The course runs log every plan; a designer reading the table wants only the warnings.
    engine::Log::SetLevel(std::getenv("KERBSIDE_AUTOPILOT_LOG") ? engine::LogLevel::Info
                                                                : engine::LogLevel::Warning);
    const std::filesystem::path assetsDir = argv[1];
    std::vector<int> levels;
    // Taken from a default RunOptions, so the starting car is named in one place.
    std::string carFile = autopilot::RunOptions{}.carFile;
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("--car=", 0) == 0)
        {
            // Skips the six characters of "--car=", so "--car=cars/civic.json" gives
            // "cars/civic.json". If the option is repeated, the last one wins.
            carFile = arg.substr(6);
            continue;
        }
        // The arguments are all parsed before the first run, so a mistyped level ends the program
        // before any driving.
        const std::optional<int> level = ParseLevel(argv[i]);
        if (!level)
        {
            std::fprintf(stderr, "not a level: %s\n", argv[i]);
            return 2;
        }
        levels.push_back(*level);
    }
    if (levels.empty())
        levels = ShippedLevels(assetsDir);
    if (levels.empty())
    {
        std::fprintf(stderr, "no courses in %s\n", CourseDirectory(assetsDir).string().c_str());
        return 2;
    }
    int failed = 0;
    for (int level : levels)
        failed += RunOne(assetsDir, carFile, level) ? 0 : 1;
    std::printf("%zu courses, %d failed\n", levels.size(), failed);
    // 0 means every course passed and 1 that at least one failed; 2, returned above, means a bad
    // command line or no courses to run.
    return failed == 0 ? 0 : 1;
}
