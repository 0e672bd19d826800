// Fuzz target for the course loader: any text must come back as a course or as an error naming what
// is wrong, never a crash, a hang, an exception or undefined arithmetic. A course it accepts must pass
// the same checks the game runs on it, so nothing unchecked ever reaches a scene builder.
#include "level/course/CourseLoader.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Exercise(std::string_view text, std::string_view fileName)
{
    const kerbside::CourseResult result = kerbside::ParseCourse(text, fileName);
    if (!result)
    {
        Check(!result.Error().reason.empty() && !result.Error().Describe().empty());
        return;
    }
    const kerbside::CourseData& course = result.Value();
    Check(!kerbside::ValidateCourse(course, fileName).has_value());
    Check(std::isfinite(course.start.position.x) && std::isfinite(course.start.position.y) &&
          std::isfinite(course.start.yaw));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A level file, whose number must agree with the text's, and the practice ground.
    Exercise(text, "level_007.json");
    Exercise(text, "practice.json");
    return 0;
}
