// Every course the game ships in its first chapters of each mode, and the practice ground, is parked
// by the autopilot through the real car's controls without touching an obstacle.
#include "level/course/CourseLoader.h"
#include "tools/autopilot/CourseRun.h"

#include <gtest/gtest.h>

namespace kerbside::autopilot
{
namespace
{

class ShippedCourse : public ::testing::TestWithParam<int>
{
};

TEST_P(ShippedCourse, IsParkedWithoutAHit)
{
    const int level = GetParam();
    CourseResult course = level == kPracticeLevel ? LoadPracticeGround(KERBSIDE_ASSET_DIR)
                                                  : LoadCourseForLevel(KERBSIDE_ASSET_DIR, level);
    ASSERT_TRUE(course.Ok()) << course.Error().Describe();
    RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    const RunResult result = RunCourse(course.Value(), options);
    EXPECT_TRUE(result.parked) << result.reason;
    EXPECT_EQ(result.hits, 0) << "first touched " << result.firstHit;
    EXPECT_LE(result.seconds, options.timeLimit);
}

INSTANTIATE_TEST_SUITE_P(Courses, ShippedCourse,
                         ::testing::Values(kPracticeLevel, 1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 41, 42, 43, 44,
                                           45, 71, 72, 73, 74, 75),
                         [](const auto& info) {
                             return info.param == kPracticeLevel ? std::string("Practice")
                                                                 : "Level" + std::to_string(info.param);
                         });

} // namespace
} // namespace kerbside::autopilot
