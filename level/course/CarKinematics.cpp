/*
 * Moves a car's rear-axle pose along a straight line or an arc, and converts it to and from the
 * body origin.
 */
#include "level/course/CarKinematics.h"

#include <algorithm>
#include <cmath>

namespace kerbside
{

float CarGeometry::MinTurningRadius() const
{
    // The clamp keeps the tangent positive and finite; a 2.66 m wheelbase at 30 degrees gives
    // about 4.61 m.
    const float steer = std::clamp(maxSteerDegrees, 1.0f, 89.0f) * engine::math::kDegToRad;
    return wheelbase / std::tan(steer);
}

AxlePose DriveArc(const AxlePose& from, float distance, float curvature)
{
    // Avoids dividing by a curvature near zero below.
    if (std::abs(curvature) < 1e-6f)
        return {from.position + Forward(from.heading) * distance, from.heading};
    const float turned = from.heading + curvature * distance;
    // The integral of Forward over the arc, for either sign of distance.
    const engine::Vec2 delta{(std::cos(from.heading) - std::cos(turned)) / curvature,
                             (std::sin(turned) - std::sin(from.heading)) / curvature};
    return {from.position + delta, turned};
}

engine::Vec2 BodyOrigin(const CarGeometry& car, const AxlePose& pose)
{
    return pose.position - Forward(pose.heading) * car.rearAxleZ;
}

AxlePose AxleOf(const CarGeometry& car, engine::Vec2 bodyOrigin, float heading)
{
    return {bodyOrigin + Forward(heading) * car.rearAxleZ, heading};
}

} // namespace kerbside
