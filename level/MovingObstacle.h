#pragma once
// An obstacle that moves by itself to the course's timetable: a barrier arm that lifts, a gate that
// slides aside, a car that pulls out. It sits on a kinematic body, so the world sweeps its collider
// along with it, and keeps its own clock of the level's physics time: its pose at any step follows
// from the course data alone, and a driver reading the same clock can tell when the way will be open.
// A pause (time scale 0) stops the physics and so the clock.
#include "engine/core/Behaviour.h"
#include "level/course/CourseData.h"

namespace kerbside
{

class MovingObstacle : public engine::Behaviour
{
public:
    Obstacle obstacle; ///< as the course places it, shut; its motion says how it moves

    /// Physics time since the level began, seconds.
    float Seconds() const { return m_seconds; }
    /// How far open it stands now, 0 shut to 1 open.
    float Openness() const { return obstacle.motion.Openness(m_seconds); }

    void Start() override;       ///< stands it shut
    void FixedUpdate() override; ///< inside a physics step, before the world moves: advances and poses it

private:
    void Pose();
    float m_seconds = 0.0f;
};

} // namespace kerbside
