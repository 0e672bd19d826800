#pragma once
// A driver that parks the player's car by itself, through the same controls a player touches: the
// accelerator, brake, brake-release and gear-lever handlers of UserInput, and the steering axis
// "Horizontal" the on-screen wheel feeds. It plans a way into the course's bay when it starts, then
// each frame follows it with pure pursuit at a crawl, stopping with the brake wherever the plan
// changes gear, and holds the brake once the car stands inside the painted lines. Used by the
// headless course runner and by the game's demo mode.
#include "autopilot/ParkingPlanner.h"
#include "engine/core/Behaviour.h"
#include "level/course/CourseData.h"

#include <string>
#include <string_view>

namespace engine
{
class Collider;
class GameObject;
class Rigidbody;
class Scene;
} // namespace engine

namespace kerbside
{
class CarController;
class CarUserControl;
class MovingObstacle;
class ParkingSpot;
class UserInput;
} // namespace kerbside

namespace kerbside::autopilot
{

/// Log tag of the autopilot's lines.
inline constexpr std::string_view kLogTag = "Autopilot";

/// How the autopilot drives; designers' numbers for a calm, readable demo.
struct AutopilotSettings
{
    float cruiseSpeed = 2.0f;          ///< m/s forwards on open stretches
    float reverseSpeed = 1.3f;         ///< m/s in reverse
    float creepSpeed = 0.45f;          ///< m/s in the last few centimetres of a stretch
    float approachDeceleration = 0.6f; ///< m/s² the aimed-for speed falls by towards a stop
    float lookAhead = 1.3f;            ///< metres of pure-pursuit look-ahead at a standstill
    float lookAheadPerSpeed = 0.35f;   ///< metres more per m/s
    float replanDistance = 0.6f;       ///< metres off the plan after which the car stops and plans again
    float stuckSeconds = 3.0f;      ///< seconds of pressing the accelerator without moving before replanning
    float gateStandOff = 0.5f;      ///< metres short of a moving obstacle's reach the car waits
    float gateMargin = 0.35f;       ///< metres of room kept round the car from a moving obstacle's reach
    float gateSlack = 2.0f;         ///< seconds more than the crossing takes that a gate must stay open
    float gearChangeSeconds = 2.5f; ///< seconds a stop and a change of gear take, for the crossing time
    int maxReplans = 4;             ///< plans after the first before giving up
};

/// What the car is doing.
enum class AutopilotState
{
    Starting, ///< before the first frame's plan
    Driving,  ///< following a stretch of the plan
    Stopping, ///< brake held until the car stands
    Parked,   ///< standing inside the bay, brake held
    Failed,   ///< no plan; brake held
};

/// The car's measurements the planner needs, read from its colliders, wheels and controller.
CarGeometry MeasureCar(const engine::GameObject& body, const CarController& controller);

/// Whether a body's solid colliders all lie inside the bay's painted lines, seen from above.
bool InsideBay(const engine::GameObject& body, const ParkingBay& bay);

class Autopilot : public engine::Behaviour
{
public:
    UserInput* input = nullptr;            ///< the control surface it presses
    CarUserControl* driver = nullptr;      ///< the car's driver input: read for the gear only
    engine::GameObject* car = nullptr;     ///< the car's body object
    ParkingSpot* spot = nullptr;           ///< the bay's trigger, when the scene has one
    const MovingObstacle* clock = nullptr; ///< any of the course's moving obstacles: their shared clock
    CourseData course;                     ///< the course the car stands on
    AutopilotSettings settings;

    AutopilotState State() const { return m_state; }
    const ParkingPlan& Plan() const { return m_plan; }
    const std::string& Failure() const { return m_failure; } ///< why it gave up; empty otherwise
    int Replans() const { return m_replans; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Pose
    {
        AxlePose axle;
        float speed = 0.0f; ///< m/s along the car's heading, negative in reverse
    };

    Pose ReadPose() const;
    void MakePlan(const Pose& pose);
    void BeginSegment();
    void Drive(const Pose& pose);
    void Stop(const Pose& pose);
    void Track(const Pose& pose, const PathSegment& segment, float& remaining, float& offPath);
    float Steering(const Pose& pose, const PathSegment& segment, float lookAhead) const;
    void SetAccelerator(bool pressed);
    void SetBrake(bool pressed);
    void Replan(const Pose& pose, std::string_view why);
    void Fail(std::string_view why);
    bool GearIsReverse() const;
    bool IsParked() const;
    void FindGates();
    float GateStop(float along); ///< metres from along to where the car must wait, or infinity
    float Clock() const;

    AutopilotState m_state = AutopilotState::Starting;
    ParkingPlan m_plan;
    CarGeometry m_geometry;
    engine::Rigidbody* m_body = nullptr;
    CarController* m_controller = nullptr;
    engine::Collider* m_collider = nullptr;
    size_t m_segment = 0;
    size_t m_nearest = 0;
    std::vector<float> m_along; ///< metres from the segment's start to each of its points
    /// A stretch of a segment where the car passes through a moving obstacle's reach, so it must wait
    /// there until the obstacle is open long enough to cross.
    struct Gate
    {
        size_t segment = 0;
        size_t obstacle = 0;  ///< index in the course
        float in = 0.0f;      ///< metres along the segment where the car enters the reach
        float out = 0.0f;     ///< and leaves it
        bool cleared = false; ///< seen open long enough: the car is committed to crossing
        int next = -1;        ///< the gate the car meets next without leaving the reach (after a gear change)
    };
    std::vector<Gate> m_gates;
    bool m_waiting = false; ///< holding the brake short of a gate
    bool m_accelerator = false;
    bool m_brake = false;
    bool m_replanAfterStop = false;
    float m_stuckTime = 0.0f;
    int m_replans = 0;
    std::string m_failure;
};

/// Puts an autopilot on the scene's player car (its CarUserControl and the scene's UserInput);
/// false, logged, when the scene has no such car or input.
bool AttachAutopilot(engine::Scene& scene, const CourseData& course, const AutopilotSettings& settings = {},
                     Autopilot** attached = nullptr);

} // namespace kerbside::autopilot
