// Shipped courses are parked by the autopilot through the real car's controls, without touching an
// obstacle, by every one of the game's cars: a sample from every mode for each car (the content check
// drives all of them with all cars), chosen so each car meets a different course of each mode and
// the sample takes in the opening, the middle and the hardest levels.
#include "autopilot/CourseRun.h"
#include "level/course/CourseLoader.h"
#include "vehicle/CarTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace kerbside::autopilot
{
namespace
{

using Case = std::tuple<std::string, int>; // car file under assets, level

class ShippedCourse : public ::testing::TestWithParam<Case>
{
};

TEST_P(ShippedCourse, IsParkedWithoutAHitByEveryCar)
{
    const auto& [car, level] = GetParam();
    CourseResult course = level == kPracticeLevel ? LoadPracticeGround(KERBSIDE_ASSET_DIR)
                                                  : LoadCourseForLevel(KERBSIDE_ASSET_DIR, level);
    ASSERT_TRUE(course.Ok()) << course.Error().Describe();
    RunOptions options;
    options.assetsDir = KERBSIDE_ASSET_DIR;
    options.carFile = car;
    options.timeLimit = 150.0f;
    const RunResult result = RunCourse(course.Value(), options);
    EXPECT_TRUE(result.parked) << result.reason;
    EXPECT_EQ(result.hits, 0) << "first touched " << result.firstHit;
    // A timed level must be won on its clock by every car.
    if (course.Value().timeToComplete > 0.0f)
    {
        EXPECT_LE(result.seconds, course.Value().timeToComplete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Courses, ShippedCourse,
    // Each car meets a course of every mode, and one with an obstacle that moves by itself (a boom,
    // a sliding gate, a car pulling away) it has to wait for.
    ::testing::Values(Case{"cars/civic.json", kPracticeLevel}, Case{"cars/civic.json", 11},
                      Case{"cars/civic.json", 33}, Case{"cars/civic.json", 57}, Case{"cars/civic.json", 97},
                      Case{"cars/civic.json", 86}, Case{"cars/tesla.json", 14}, Case{"cars/tesla.json", 38},
                      Case{"cars/tesla.json", 44}, Case{"cars/tesla.json", 88}, Case{"cars/tesla.json", 80},
                      Case{"cars/truck.json", 20}, Case{"cars/truck.json", 23}, Case{"cars/truck.json", 70},
                      Case{"cars/truck.json", 74}, Case{"cars/truck.json", 100}, Case{"cars/truck.json", 98},
                      Case{"cars/prado.json", 16}, Case{"cars/prado.json", 40}, Case{"cars/prado.json", 62},
                      Case{"cars/prado.json", 75}, Case{"cars/prado.json", 94}),
    [](const auto& test)
    {
        std::string car = std::get<0>(test.param).substr(5);
        car = car.substr(0, car.find('.'));
        const int level = std::get<1>(test.param);
        return car + (level == kPracticeLevel ? std::string("Practice") : "Level" + std::to_string(level));
    });

// The courses are laid out for the largest car; a larger car added to the game must raise it.
TEST(CourseCar, IsAtLeastAsLargeAsEveryCarOfTheGame)
{
    for (const char* file : {"cars/civic.json", "cars/tesla.json", "cars/truck.json", "cars/prado.json"})
    {
        const auto loaded = LoadCarTuning(std::string(KERBSIDE_ASSET_DIR) + "/" + file);
        ASSERT_TRUE(loaded) << file;
        float width = 0.0f, length = 0.0f;
        for (const CarBox& box : loaded->boxes)
        {
            width = std::max(width, box.size.x);
            length = std::max(length, box.size.z);
        }
        EXPECT_LE(width, kCarWidth) << file;
        EXPECT_LE(length, kCarLength) << file;
    }
}

} // namespace
} // namespace kerbside::autopilot
