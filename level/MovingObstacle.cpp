#include "level/MovingObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace kerbside
{

void MovingObstacle::Start()
{
    Pose();
}

void MovingObstacle::FixedUpdate()
{
    m_seconds += GetTime().DeltaTime();
    Pose();
}

void MovingObstacle::Pose()
{
    using engine::Vec3;
    const ObstacleMotion& m = obstacle.motion;
    const float open = Openness();
    const engine::Vec2 at = obstacle.pose.position + m.slide * open;
    const engine::Quat yaw = engine::AngleAxis(obstacle.pose.yaw, Vec3(0, 1, 0));
    // A lifting arm turns about its left end on the ground: the centre swings up round that hinge.
    const float degrees = m.lift * open;
    const float a = degrees * engine::math::kDegToRad;
    const float half = obstacle.size.x * 0.5f;
    const Vec3 swing{-half + half * std::cos(a), half * std::sin(a), 0.0f};
    transform().SetLocalPosition(Vec3(at.x, 0.0f, at.y) + yaw * swing);
    transform().SetLocalRotation(yaw * engine::AngleAxis(degrees, Vec3(0, 0, 1)));
}

} // namespace kerbside
