#pragma once
// Flat geometry of a course seen from above: footprints of the car, the bay and the obstacles, the
// overlap tests the loader's checks use, and a grid search for a drivable way from start to bay.
#include "level/course/CourseData.h"

#include <string>
#include <vector>

namespace kerbside
{

/// A rectangle (or a circle, when round) lying on the ground.
struct Footprint
{
    engine::Vec2 centre{0.0f}; ///< metres (x, z)
    engine::Vec2 halfExtents{
        0.0f};        ///< metres: half width (local x), half length (local z); radius in x when round
    float yaw = 0.0f; ///< degrees
    bool round = false;
};

Footprint CarFootprint(const GroundPose& pose);
Footprint BayFootprint(const ParkingBay& bay);
Footprint ObstacleFootprint(const Obstacle& obstacle);
Footprint DecorationFootprint(const Decoration& decoration);

/// The obstacle where its motion has taken it when openness (0 shut, 1 open) of the way along; seen
/// from above, a lifting arm shortens towards its hinge. The obstacle itself when it does not move.
Obstacle ObstacleAt(const Obstacle& obstacle, float openness);
/// Footprints of every place a moving obstacle passes through, shut to open; one for a still one.
std::vector<Footprint> SweptFootprints(const Obstacle& obstacle);

/// Whether two footprints share area deeper than tolerance metres (touching edges do not count).
bool Overlaps(const Footprint& a, const Footprint& b, float tolerance = 0.01f);
/// Distance from a point to the footprint's edge, 0 inside, metres.
float DistanceTo(const Footprint& footprint, engine::Vec2 point);
/// Whether the whole footprint lies on the ground.
bool InsideGround(const Ground& ground, const Footprint& footprint);
bool InsideGround(const Ground& ground, engine::Vec2 point);

/// Footprints of everything the car can hit: obstacles and solid decoration. A moving obstacle counts
/// where it stands open: the way a car plans is the one it takes once the gate is up; waiting for
/// that is the driver's part.
std::vector<Footprint> CourseBlockers(const CourseData& course);
/// Half of the footprint's span along the world x and z axes, metres.
engine::Vec2 FootprintReach(const Footprint& footprint);

struct PathSearch
{
    bool found = false;
    std::string reason;     ///< why not, when not found
    float clearance = 0.0f; ///< metres: the free width the path keeps (car width + margin)
    int cellsVisited = 0;
};

/// Floods a grid over the ground from the start to the bay's centre, keeping clear of obstacles
/// and solid decoration by half the clearance. It ignores the car's turning circle: a course it
/// accepts can still be too tight to turn in, but one it rejects cannot be driven at all.
PathSearch FindDrivablePath(const CourseData& course, float clearance = kCarWidth + kPathMargin,
                            float cellSize = 0.1f);

} // namespace kerbside
