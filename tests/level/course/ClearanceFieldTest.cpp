// The distance over free ground to the bay that steers the parking search: true grid distances in the
// open, the way round a wall when one stands in between, and none into a pen with no way out.
#include "level/course/ClearanceField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace kerbside;
using engine::Vec2;

CourseData Lot()
{
    CourseData course;
    course.ground.size = {30.0f, 30.0f};
    course.spot.pose = {{0.0f, 8.0f}, 0.0f};
    return course;
}

Obstacle Wall(Vec2 at, Vec2 size)
{
    Obstacle wall;
    wall.kind = ObstacleKind::Wall;
    wall.pose = {at, 0.0f};
    wall.size = {size.x, 1.0f, size.y};
    return wall;
}

float DistanceAt(const ClearanceField& field, const std::vector<float>& distance, Vec2 p)
{
    const auto [c, r] = field.CellOf(p);
    return distance[field.Index(c, r)];
}

// On open ground the distance is the grid's: straight steps a cell each, diagonal ones a cell's
// diagonal, so a point as far across as along is that far times the square root of two.
TEST(DistanceToBayTest, OpenGroundGivesStraightAndDiagonalDistances)
{
    const CourseData course = Lot();
    const ClearanceField field(course, 4.5f);
    const std::vector<float> distance = DistanceToBay(field, course.spot.pose.position, 1.0f);
    EXPECT_EQ(DistanceAt(field, distance, course.spot.pose.position), 0.0f);
    EXPECT_NEAR(DistanceAt(field, distance, {0.0f, 0.0f}), 8.0f, 0.11f);
    EXPECT_NEAR(DistanceAt(field, distance, {-6.0f, 2.0f}), 6.0f * std::sqrt(2.0f), 0.15f);
    // Along the ground's edge there is less room than asked for: no way there.
    EXPECT_TRUE(std::isinf(DistanceAt(field, distance, {0.0f, -14.8f})));
}

// A wall across the way: the distance behind it is the way round its end, keeping the room asked
// for, not the straight line through it.
TEST(DistanceToBayTest, AWallInBetweenIsGoneRound)
{
    CourseData course = Lot();
    course.obstacles.push_back(Wall({-3.0f, 2.0f}, {18.0f, 0.4f})); // from x = -12 to 6
    const ClearanceField field(course, 4.5f);
    const float needed = 1.0f;
    const std::vector<float> distance = DistanceToBay(field, course.spot.pose.position, needed);
    // Round the wall's open end at x = 6 with a metre to spare, to and from a point behind the wall.
    const Vec2 from{0.0f, -4.0f}, corner{6.0f + 0.2f + needed, 2.0f};
    const float round = glm::length(corner - from) + glm::length(course.spot.pose.position - corner);
    const float found = DistanceAt(field, distance, from);
    EXPECT_GT(found, round - 0.3f);
    EXPECT_LT(found, round * 1.09f); // eight directions overstate a slanting line by up to 8 %
}

TEST(DistanceToBayTest, APenWithNoWayOutIsUnreachable)
{
    CourseData course = Lot();
    for (const Obstacle& side : {Wall({0.0f, -2.0f}, {8.0f, 0.4f}), Wall({0.0f, -8.0f}, {8.0f, 0.4f}),
                                 Wall({-4.0f, -5.0f}, {0.4f, 6.4f}), Wall({4.0f, -5.0f}, {0.4f, 6.4f})})
        course.obstacles.push_back(side);
    const ClearanceField field(course, 4.5f);
    const std::vector<float> distance = DistanceToBay(field, course.spot.pose.position, 1.0f);
    EXPECT_TRUE(std::isinf(DistanceAt(field, distance, {0.0f, -5.0f})));
    EXPECT_TRUE(std::isfinite(DistanceAt(field, distance, {0.0f, -10.0f})));
}

} // namespace
