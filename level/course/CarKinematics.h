#pragma once
// A car as the planners see it from above: its footprint in its own frame, a pose of its rear axle,
// and the arc it drives at a steady steer. The course's drivability check, the parking planner and
// the autopilot all move a car with these, so they agree on where forward is and how a turn bends.
#include "engine/base/Math.h"
#include "level/course/CourseData.h"

namespace kerbside
{

/// The car's outline and steering, in the body's own frame (+Z forward).
struct CarGeometry
{
    float halfWidth = kCarWidth * 0.5f; ///< metres, half the body's width
    float frontZ = 2.25f;               ///< metres, front bumper ahead of the body origin
    float rearZ = -2.25f;               ///< metres, rear bumper (negative: behind the origin)
    float rearAxleZ = -1.33f;           ///< metres, rear axle centre (the point the car turns about)
    float wheelbase = 2.66f;            ///< metres, rear axle to front axle
    float maxSteerDegrees = 30.0f;      ///< steer angle at full lock, degrees

    float Length() const { return frontZ - rearZ; }          ///< metres, bumper to bumper
    float Width() const { return halfWidth * 2.0f; }         ///< metres
    float RearOverhang() const { return rearAxleZ - rearZ; } ///< metres from the rear bumper to the rear axle
    /// Radius the rear axle drives at full lock, metres.
    float MinTurningRadius() const;
};

/// The largest of the game's cars, the truck, which every course is laid out for: the content check
/// drives it, so a course it parks is one every car parks.
inline constexpr CarGeometry kLargestCar{
    kCarWidth * 0.5f, kCarLength * 0.5f, -kCarLength * 0.5f, -1.65f, 3.3f, 30.0f};

/// A pose of the car's rear axle: where it is and which way the car faces.
struct AxlePose
{
    engine::Vec2 position{0.0f}; ///< metres (x, z)
    float heading = 0.0f;        ///< radians; 0 faces +Z, positive turns towards +X
};

/// The unit direction on the ground a heading faces (radians, 0 is +Z, positive towards +X).
inline engine::Vec2 Forward(float heading)
{
    return {std::sin(heading), std::cos(heading)};
}

/// Drives a signed distance (metres, negative in reverse) along an arc of the given curvature
/// (1/m, positive turning towards +X).
AxlePose DriveArc(const AxlePose& from, float distance, float curvature);

/// The body origin's pose on the ground for a rear-axle pose, and back.
engine::Vec2 BodyOrigin(const CarGeometry& car, const AxlePose& pose);
AxlePose AxleOf(const CarGeometry& car, engine::Vec2 bodyOrigin, float heading);

} // namespace kerbside
