#pragma once
// Reading course files (assets/courses/level_NNN.json and practice.json) into CourseData, and the
// checks every course passes before a scene is built from it. Nothing here throws: a bad file comes
// back as an error naming the file, the field and the reason.
#include "level/course/CourseData.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kerbside
{

/// Log tag of everything the course loader writes.
inline constexpr std::string_view kCourseLogTag = "course";
inline constexpr std::string_view kPracticeFileName = "practice.json";
/// Time a timed level gets when its course is missing or broken, seconds.
inline constexpr float kFallbackTimeToComplete = 90.0f;

struct CourseError
{
    std::string file;   ///< file name as given (or the course's name for data never read from a file)
    std::string field;  ///< path of the field, "obstacles[3].size"; empty for the file as a whole
    std::string reason; ///< what is wrong, for a designer

    /// "file: field: reason".
    std::string Describe() const;
};

/// A loaded course or the reason it could not be loaded.
class CourseResult
{
public:
    CourseResult(CourseData course) : m_value(std::move(course)) {}
    CourseResult(CourseError error) : m_value(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<CourseData>(m_value); }
    explicit operator bool() const { return Ok(); }
    /// The course; only when Ok().
    const CourseData& Value() const& { return std::get<CourseData>(m_value); }
    CourseData&& Value() && { return std::get<CourseData>(std::move(m_value)); }
    /// The error; only when not Ok().
    const CourseError& Error() const { return std::get<CourseError>(m_value); }

private:
    std::variant<CourseData, CourseError> m_value;
};

/// "level_007.json" for level 7.
std::string CourseFileName(int level);
/// The level a course file name stands for: 7 for "level_007.json", 0 for "practice.json".
std::optional<int> LevelOfFileName(std::string_view fileName);
/// assets/courses under an assets directory.
std::filesystem::path CourseDirectory(const std::filesystem::path& assetsDir);

/// Parses and checks a course from JSON text; fileName is used in errors and, when it is a course
/// file name, must agree with the course's level.
CourseResult ParseCourse(std::string_view json, std::string_view fileName);
/// Reads, parses and checks one course file.
CourseResult LoadCourse(const std::filesystem::path& path);
/// The course of a level (1 to 100) from assets/courses.
CourseResult LoadCourseForLevel(const std::filesystem::path& assetsDir, int level);
/// The practice ground from assets/courses.
CourseResult LoadPracticeGround(const std::filesystem::path& assetsDir);

/// Every rule a course must meet (numbers finite, sizes positive, start and bay on the ground and
/// clear of obstacles, a time for the timed levels, a drivable way to the bay). None when it does.
std::optional<CourseError> ValidateCourse(const CourseData& course, std::string_view fileName);

/// An open lot with a few bays, built in, for when not even practice.json can be read.
CourseData BuiltInPracticeGround();
/// The course to play for a level: its own when it loads, else (logged with the level and the
/// reason) the practice ground, else the built-in lot. Never fails.
CourseData LoadCourseOrPractice(const std::filesystem::path& assetsDir, int level);
/// The practice ground, or the built-in lot when practice.json fails (logged).
CourseData LoadPracticeOrBuiltIn(const std::filesystem::path& assetsDir);

/// Seconds to complete per level, index = level number - 1, for the timed mode's countdown. Timed
/// levels whose course fails get kFallbackTimeToComplete (logged); other levels keep 0.
std::array<float, kLastLevel> LoadTimeToCompleteTable(const std::filesystem::path& assetsDir);

/// One course file's outcome in a check of the whole folder.
struct CourseCheck
{
    std::string file;
    int level = -1; ///< from the file name; -1 when the name is not a course's
    bool ok = false;
    std::string message; ///< a summary when ok, the error otherwise
};

/// Loads and checks every .json file in assets/courses (and reports a missing practice ground), in
/// file-name order.
std::vector<CourseCheck> CheckAllCourses(const std::filesystem::path& assetsDir);

} // namespace kerbside
