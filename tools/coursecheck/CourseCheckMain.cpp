// Content check for designers and CI:
//
//   kerbside-coursecheck ASSETS_DIR [--car=cars/FILE.json]... [--quick] [--jobs=N] [LEVEL...]
//   kerbside-coursecheck ASSETS_DIR --map LEVEL [--out FILE.png] [--text]
//
// The first form loads and checks every course file in ASSETS_DIR/courses (or the levels named; 0 or
// "practice" for the practice ground) as the game would, counts what each costs the renderer, and lets
// the autopilot park it with each of the game's cars (all of assets/cars unless --car names some),
// through the real controls. It prints one row per course (mode, bay type, obstacles, triangles,
// draw calls, moves, slowest time, the timed levels' limit and margin, hits, a difficulty figure) and
// the difficulty curve of each mode; the exit code is non-zero when any course fails: it does not
// load, is past the renderer's budget, is not parked cleanly by every car, or gives a timed level's
// clock a margin outside 15 to 50 %. --quick skips the driving; --jobs runs courses in N processes.
//
// The second form draws one course from above as a PNG (course_LEVEL.png unless --out names a file),
// with the way the autopilot plans for the largest car; --text prints the old character map instead.
#include "engine/base/Log.h"
#include "level/course/CourseGeometry.h"
#include "level/course/CourseLoader.h"
#include "tools/coursecheck/CourseMap.h"
#include "tools/coursecheck/CourseReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace kerbside;

// Small things (a cone, a post) are drawn when they come within half a column of a cell's centre,
// so none falls between the samples.
constexpr float kCellHalf = 0.4f;

char MapCell(const CourseData& course, engine::Vec2 p)
{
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
void PrintTextMap(const CourseData& course)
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
                 "usage: kerbside-coursecheck ASSETS_DIR [--car=cars/FILE.json]... [--quick] [--jobs=N] "
                 "[LEVEL...]\n"
                 "       kerbside-coursecheck ASSETS_DIR --map LEVEL [--out FILE.png] [--text]\n"
                 "Checks every course in ASSETS_DIR/courses and parks it with every car (LEVEL 0 is the "
                 "practice ground).\n");
    return code;
}

std::optional<int> ParseLevel(std::string_view text)
{
    if (text == "practice")
        return kPracticeLevel;
    char* end = nullptr;
    const std::string s(text);
    const long value = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || value < kPracticeLevel || value > kLastLevel)
        return std::nullopt;
    return static_cast<int>(value);
}

int DrawMap(const std::filesystem::path& assets, int level, std::string out, bool text)
{
    const auto result =
        level == kPracticeLevel ? LoadPracticeGround(assets) : LoadCourseForLevel(assets, level);
    if (!result)
    {
        std::printf("FAIL %s\n", result.Error().Describe().c_str());
        return 1;
    }
    if (text)
    {
        PrintTextMap(result.Value());
        return 0;
    }
    if (out.empty())
        out = "course_" + std::to_string(level) + ".png";
    if (!coursecheck::WriteMapPng(coursecheck::DrawCourseMap(result.Value()), out))
    {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

struct Row
{
    bool ok = false;
    int level = -1;
    float difficulty = 0.0f;
    std::string text;
};

Row RowOf(const coursecheck::CourseReport& report)
{
    return {report.Ok(), report.level, report.difficulty, coursecheck::TableRow(report)};
}

// Children write their rows as "index ok level difficulty length\n" and the row's text.
void WriteRows(int fd, const std::vector<std::pair<size_t, Row>>& rows)
{
    std::string out;
    for (const auto& [index, row] : rows)
    {
        char head[96];
        std::snprintf(head, sizeof head, "%zu %d %d %.4f %zu\n", index, row.ok ? 1 : 0, row.level,
                      row.difficulty, row.text.size());
        out += head + row.text;
    }
    size_t done = 0;
    while (done < out.size())
    {
        const ssize_t n = write(fd, out.data() + done, out.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
}

std::vector<std::pair<size_t, Row>> ReadRows(int fd)
{
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<size_t>(n));
    std::vector<std::pair<size_t, Row>> rows;
    size_t at = 0;
    while (at < in.size())
    {
        const size_t eol = in.find('\n', at);
        if (eol == std::string::npos)
            break;
        size_t index = 0, length = 0;
        int ok = 0;
        Row row;
        if (std::sscanf(in.c_str() + at, "%zu %d %d %f %zu", &index, &ok, &row.level, &row.difficulty,
                        &length) != 5)
            break;
        row.ok = ok == 1;
        row.text = in.substr(eol + 1, length);
        at = eol + 1 + length;
        rows.emplace_back(index, std::move(row));
    }
    return rows;
}

std::vector<Row> CheckAll(const std::filesystem::path& assets,
                          const std::vector<std::filesystem::path>& files,
                          const std::vector<std::string>& cars, bool drive, int jobs)
{
    std::vector<Row> rows(files.size());
    jobs = std::clamp(jobs, 1, static_cast<int>(std::max<size_t>(files.size(), 1)));
    if (jobs == 1)
    {
        for (size_t i = 0; i < files.size(); ++i)
        {
            rows[i] = RowOf(coursecheck::CheckCourse(assets, files[i], cars, drive));
            std::fprintf(stderr, "\r%zu/%zu", i + 1, files.size());
        }
        std::fprintf(stderr, "\r");
        return rows;
    }
    // The physics and the game's controllers are one per process, so courses run side by side in
    // processes of their own, each taking every jobs-th file.
    std::vector<std::pair<pid_t, int>> children;
    for (int j = 0; j < jobs; ++j)
    {
        int fds[2];
        if (pipe(fds) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            std::vector<std::pair<size_t, Row>> mine;
            for (size_t i = static_cast<size_t>(j); i < files.size(); i += static_cast<size_t>(jobs))
                mine.emplace_back(i, RowOf(coursecheck::CheckCourse(assets, files[i], cars, drive)));
            WriteRows(fds[1], mine);
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    std::vector<bool> seen(files.size(), false);
    for (const auto& [pid, fd] : children)
    {
        for (auto& [index, row] : ReadRows(fd))
        {
            if (index < rows.size())
            {
                rows[index] = std::move(row);
                seen[index] = true;
            }
        }
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (!seen[i])
            rows[i] = {false, -1, 0.0f,
                       "FAIL " + files[i].filename().string() + " the check's worker stopped"};
    }
    return rows;
}

// What the command line asks for.
struct Options
{
    std::filesystem::path assets;
    std::vector<std::string> cars;
    std::vector<int> levels;
    bool drive = true, text = false;
    int jobs = 1;
    std::optional<int> map;
    std::string out;
};

// False on anything it does not understand.
bool ParseOptions(int argc, char** argv, Options& o)
{
    o.assets = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg.rfind("--car=", 0) == 0)
            o.cars.emplace_back(arg.substr(6));
        else if (arg == "--quick")
            o.drive = false;
        else if (arg == "--text")
            o.text = true;
        else if (arg.rfind("--jobs=", 0) == 0)
            o.jobs = std::atoi(std::string(arg.substr(7)).c_str());
        else if (arg == "--map" && i + 1 < argc)
        {
            o.map = ParseLevel(argv[++i]);
            if (!o.map)
                return false;
        }
        else if (arg == "--out" && i + 1 < argc)
            o.out = argv[++i];
        else if (const auto level = ParseLevel(arg))
            o.levels.push_back(*level);
        else
            return false;
    }
    return true;
}

// The course files to check: every one in the folder, or the levels asked for. missing names the
// files a whole folder must hold and does not (the practice ground and each level's): a level
// without its file would be played on the fallback ground.
std::vector<std::filesystem::path> CourseFiles(const Options& o, std::vector<std::string>& missing)
{
    std::vector<std::filesystem::path> files;
    missing.clear();
    if (!o.levels.empty())
    {
        for (int level : o.levels)
            files.push_back(CourseDirectory(o.assets) / CourseFileName(level));
        return files;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CourseDirectory(o.assets), error))
    {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const auto has = [&files](const std::string& name) {
        return std::any_of(files.begin(), files.end(),
                           [&name](const auto& f) { return f.filename() == name; });
    };
    for (int level = kPracticeLevel; level <= kLastLevel; ++level)
    {
        const std::string name =
            level == kPracticeLevel ? std::string(kPracticeFileName) : CourseFileName(level);
        if (!has(name))
            missing.push_back(name);
    }
    return files;
}

// Prints the rows, the missing files and, when the courses were driven, each mode's difficulty
// curve; returns the failures.
int PrintRows(const std::vector<Row>& rows, const std::vector<std::string>& missing, bool drive)
{
    int failures = static_cast<int>(missing.size());
    std::map<std::string, std::string> curves;
    for (const Row& row : rows)
    {
        std::printf("%s\n", row.text.c_str());
        failures += row.ok ? 0 : 1;
        if (row.level > kPracticeLevel)
        {
            char figure[16];
            std::snprintf(figure, sizeof figure, " %.1f", row.difficulty);
            curves[std::string(coursecheck::ModeName(row.level))] += figure;
        }
    }
    for (const std::string& name : missing)
        std::printf("FAIL %-16s is missing\n", name.c_str());
    if (!drive)
        return failures;
    std::printf("difficulty, first to last level of each mode:\n");
    for (const char* mode : {"day", "night", "time", "no-hit"})
    {
        if (curves.count(mode))
            std::printf("  %-7s%s\n", mode, curves[mode].c_str());
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))
        return Usage(0);
    if (argc < 2)
        return Usage(2);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The loader's and the runs' own log lines would repeat what the table says.
    engine::Log::SetStderrEnabled(false);
    Options o;
    if (!ParseOptions(argc, argv, o))
        return Usage(2);
    if (o.map)
        return DrawMap(o.assets, *o.map, o.out, o.text);

    const auto began = std::chrono::steady_clock::now();
    if (o.cars.empty())
        o.cars = coursecheck::CarFiles(o.assets);
    std::vector<std::string> missing;
    const std::vector<std::filesystem::path> files = CourseFiles(o, missing);
    if (files.empty())
    {
        std::fprintf(stderr, "no courses in %s\n", CourseDirectory(o.assets).string().c_str());
        return 2;
    }
    std::printf("%zu courses, %zu cars:", files.size(), o.drive ? o.cars.size() : 0);
    for (const std::string& car : o.cars)
        std::printf(" %s", o.drive ? car.c_str() : "");
    std::printf("\n%s\n", coursecheck::TableHeader().c_str());
    const std::vector<Row> rows = CheckAll(o.assets, files, o.cars, o.drive, o.jobs);
    int failures = PrintRows(rows, missing, o.drive);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%zu courses, %d failed, %.1f s\n", files.size(), failures, seconds);
    return failures == 0 ? 0 : 1;
}
