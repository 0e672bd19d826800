// The planner on small made-up lots: where the plan ends, that every pose on it keeps its room, that
// it reverses when the way ahead is shut, and that it says why when no way exists.
#include "autopilot/ParkingPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside::autopilot
{
namespace
{

constexpr float kDeg = engine::math::kDegToRad;

CourseData OpenLot(engine::Vec2 bay, float bayYaw)
{
    CourseData course;
    course.level = 1;
    course.ground.size = {40.0f, 40.0f};
    course.spot.pose = {bay, bayYaw};
    return course;
}

Obstacle Wall(engine::Vec2 at, engine::Vec3 size, float yaw = 0.0f)
{
    Obstacle wall;
    wall.kind = ObstacleKind::Wall;
    wall.pose = {at, yaw};
    wall.size = size;
    return wall;
}

// The plan's points follow on from each other, each stretch starts where the last ended, and every
// pose keeps the room the plan promises.
void ExpectDrivable(const CourseData& course, const CarGeometry& car, const ParkingPlan& plan,
                    const AxlePose& from)
{
    ASSERT_TRUE(plan.found) << plan.reason;
    ASSERT_FALSE(plan.segments.empty());
    EXPECT_LT(glm::length(plan.segments.front().points.front().pose.position - from.position), 1e-3f);
    engine::Vec2 last = from.position;
    for (const PathSegment& segment : plan.segments)
    {
        ASSERT_GE(segment.points.size(), 2u);
        for (const PathPoint& point : segment.points)
        {
            EXPECT_LT(glm::length(point.pose.position - last), kPathSpacing + 0.02f);
            last = point.pose.position;
            EXPECT_TRUE(PoseIsClear(course, car, point.pose, plan.margin - 0.02f))
                << point.pose.position.x << ", " << point.pose.position.y;
        }
    }
}

// The body parked: centre within the bay and square to it, either way round.
void ExpectParked(const CourseData& course, const CarGeometry& car, const ParkingPlan& plan)
{
    if (plan.segments.empty())
        return;
    const AxlePose end = plan.segments.back().points.back().pose;
    const float centreZ = (car.frontZ + car.rearZ) * 0.5f;
    const engine::Vec2 centre = BodyOrigin(car, end) + Forward(end.heading) * centreZ;
    const float bayHeading = course.spot.pose.yaw * kDeg;
    EXPECT_LT(std::abs(std::remainder(end.heading - bayHeading, engine::math::kPi)), 0.11f);
    const engine::Vec2 d = centre - course.spot.pose.position;
    const engine::Vec2 along = Forward(bayHeading), across{along.y, -along.x};
    EXPECT_LT(std::abs(glm::dot(d, across)),
              course.spot.width * 0.5f - car.halfWidth - course.spot.lineWidth);
    EXPECT_LT(std::abs(glm::dot(d, along)), course.spot.length * 0.5f - 2.25f - course.spot.lineWidth);
}

struct OpenCase
{
    const char* name;
    engine::Vec2 bay;
    float bayYaw; ///< degrees
    float carYaw; ///< degrees, car starting at the origin's south
};

class OpenLotPlans : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(OpenLotPlans, EndInTheBayWithRoomAllTheWay)
{
    const OpenCase c = GetParam();
    const CourseData course = OpenLot(c.bay, c.bayYaw);
    const CarGeometry car;
    const AxlePose from = AxleOf(car, {0.0f, -10.0f}, c.carYaw * kDeg);
    const ParkingPlan plan = PlanParking(course, car, from);
    ExpectDrivable(course, car, plan, from);
    ExpectParked(course, car, plan);
}

INSTANTIATE_TEST_SUITE_P(Bays, OpenLotPlans,
                         ::testing::Values(OpenCase{"StraightAhead", {0.0f, 8.0f}, 0.0f, 0.0f},
                                           OpenCase{"OffToTheSide", {9.0f, 6.0f}, 90.0f, 0.0f},
                                           OpenCase{"Behind", {0.0f, -16.0f}, 0.0f, 0.0f},
                                           OpenCase{"Diagonal", {-8.0f, 5.0f}, -45.0f, 30.0f},
                                           OpenCase{"FacingAway", {4.0f, 8.0f}, 180.0f, 90.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ParkingPlanner, ReversesWhenTheWayAheadIsShut)
{
    // A wall a metre ahead of the bumper and the bay straight behind: only reverse gets there.
    CourseData course = OpenLot({0.0f, -8.0f}, 0.0f);
    course.obstacles.push_back(Wall({0.0f, 3.5f}, {20.0f, 1.0f, 0.3f}));
    const CarGeometry car;
    const AxlePose from = AxleOf(car, {0.0f, 0.0f}, 0.0f);
    const ParkingPlan plan = PlanParking(course, car, from);
    ExpectDrivable(course, car, plan, from);
    EXPECT_EQ(plan.segments.front().direction, -1);
}

TEST(ParkingPlanner, ParksBetweenTwoParkedCars)
{
    // A kerbside bay between two cars with a kerb behind: the classic reverse in.
    CourseData course = OpenLot({3.0f, 0.0f}, 0.0f);
    course.spot.width = 2.6f;
    course.spot.length = 7.0f;
    Obstacle parked;
    parked.kind = ObstacleKind::ParkedCar;
    parked.size = {1.9f, 1.5f, 4.4f};
    parked.pose = {{3.0f, 6.0f}, 0.0f};
    course.obstacles.push_back(parked);
    parked.pose = {{3.0f, -6.0f}, 0.0f};
    course.obstacles.push_back(parked);
    course.obstacles.push_back(Wall({4.8f, 0.0f}, {0.3f, 0.15f, 30.0f}));
    const CarGeometry car;
    const AxlePose from = AxleOf(car, {0.0f, -9.0f}, 0.0f);
    const ParkingPlan plan = PlanParkingWithFallbacks(course, car, from);
    ExpectDrivable(course, car, plan, from);
    ExpectParked(course, car, plan);
}

TEST(ParkingPlanner, SaysWhyWhenThereIsNoWay)
{
    const CarGeometry car;
    CourseData walledIn = OpenLot({0.0f, 10.0f}, 0.0f);
    walledIn.obstacles.push_back(Wall({0.0f, 5.0f}, {40.0f, 1.0f, 0.4f}));
    const ParkingPlan noWay = PlanParking(walledIn, car, AxleOf(car, {0.0f, -5.0f}, 0.0f));
    EXPECT_FALSE(noWay.found);
    EXPECT_NE(noWay.reason.find("no free ground"), std::string::npos) << noWay.reason;

    CourseData tight = OpenLot({0.0f, 10.0f}, 0.0f);
    tight.obstacles.push_back(Wall({1.2f, -5.0f}, {0.4f, 1.0f, 6.0f}));
    const ParkingPlan boxed = PlanParking(tight, car, AxleOf(car, {0.0f, -5.0f}, 0.0f));
    EXPECT_FALSE(boxed.found);
    EXPECT_NE(boxed.reason.find("room where it stands"), std::string::npos) << boxed.reason;
}

} // namespace
} // namespace kerbside::autopilot
