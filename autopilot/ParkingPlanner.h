#pragma once
// Plans a way for a car from where it stands into a course's bay: a search over poses of the rear
// axle, driving short arcs forwards and in reverse round the course's obstacles, that finishes with
// a curve-straight-curve shot onto the bay's centre line and a straight last run into the bay. The
// result is a list of closely spaced poses the autopilot tracks, split where the gear changes.
#include "level/course/CarKinematics.h"
#include "level/course/CourseData.h"

#include <string>
#include <vector>

namespace kerbside::autopilot
{

/// One pose along the plan.
struct PathPoint
{
    AxlePose pose;
    int direction = 1;      ///< +1 driving forwards to reach the next point, -1 in reverse
    float curvature = 0.0f; ///< 1/m of the arc leading here, positive turning towards +X
};

/// A stretch driven in one gear.
struct PathSegment
{
    int direction = 1;             ///< +1 forwards, -1 reverse
    std::vector<PathPoint> points; ///< at least two, about kPathSpacing apart
    float Length() const;          ///< metres along the points
};

struct PlanOptions
{
    float margin = 0.3f;        ///< metres of free room kept round the car all the way
    float radiusSlack = 1.15f;  ///< plans turns this much wider than full lock, leaving lock to correct
    int maxExpansions = 60000;  ///< gives up beyond this many search nodes
    bool allowFacingOut = true; ///< also accept the bay the other way round (backed in or nosed in)
};

struct ParkingPlan
{
    bool found = false;
    std::string reason;                ///< why not, when not found
    std::vector<PathSegment> segments; ///< in driving order
    float margin = 0.0f;               ///< metres of room the plan keeps
    int expansions = 0;                ///< search effort
    AxlePose goal;                     ///< the rear axle's pose parked in the bay

    float Length() const; ///< metres driven, all segments
};

/// Metres between consecutive points of a planned segment.
inline constexpr float kPathSpacing = 0.1f;

/// Plans from the given pose into the course's bay with one set of options.
ParkingPlan PlanParking(const CourseData& course, const CarGeometry& car, const AxlePose& from,
                        const PlanOptions& options = {});
/// Plans with a generous margin first and narrower ones after, taking the first that parks.
ParkingPlan PlanParkingWithFallbacks(const CourseData& course, const CarGeometry& car, const AxlePose& from);

/// Whether the car at that pose keeps margin metres from everything it could hit on the course.
bool PoseIsClear(const CourseData& course, const CarGeometry& car, const AxlePose& pose, float margin);

} // namespace kerbside::autopilot
