#include "autopilot/Autopilot.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "level/MovingObstacle.h"
#include "level/ParkingSpot.h"
#include "level/course/CourseGeometry.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/UserInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace kerbside::autopilot
{
namespace
{

using engine::Vec2;
using engine::Vec3;

constexpr float kStandstill = 0.05f;   ///< m/s below which the car counts as standing
constexpr float kPedalBand = 0.12f;    ///< m/s under the aimed-for speed before the pedal goes down
constexpr float kBrakeLead = 0.06f;    ///< seconds of travel before the end at which the brake goes on
constexpr float kEndTolerance = 0.04f; ///< metres short of a stretch's end that still count as there
constexpr size_t kNearestWindow = 40;  ///< points searched ahead of the last nearest one

Vec2 Flat(const Vec3& v)
{
    return {v.x, v.z};
}

float HeadingOf(const engine::Transform& t)
{
    const Vec3 f = t.Forward();
    return std::atan2(f.x, f.z);
}

// The eight corners of a solid collider's box in world space.
std::array<Vec3, 8> Corners(const engine::Collider& collider)
{
    std::array<Vec3, 8> corners{};
    const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
    const Vec3 centre = box ? box->center : collider.bounds().center;
    const Vec3 half = box ? box->size * 0.5f : collider.bounds().extents;
    for (int i = 0; i < 8; ++i)
    {
        const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        const Vec3 corner = centre + sign * half;
        corners[static_cast<size_t>(i)] = box ? collider.transform().TransformPoint(corner) : corner;
    }
    return corners;
}

std::vector<engine::Collider*> SolidColliders(const engine::GameObject& body)
{
    std::vector<engine::Collider*> colliders;
    body.GetComponentsInChildren<engine::Collider>(colliders);
    std::erase_if(colliders,
                  [](const engine::Collider* c) { return c->isTrigger || !c->IsActiveAndEnabled(); });
    return colliders;
}

} // namespace

// ---- Measuring the car -----------------------------------------------------------------------------

CarGeometry MeasureCar(const engine::GameObject& body, const CarController& controller)
{
    CarGeometry car;
    const engine::Transform& frame = body.transform();
    float halfWidth = 0.0f, front = -1e9f, rear = 1e9f;
    for (const engine::Collider* collider : SolidColliders(body))
    {
        for (const Vec3& corner : Corners(*collider))
        {
            const Vec3 local = frame.InverseTransformPoint(corner);
            halfWidth = std::max(halfWidth, std::abs(local.x));
            front = std::max(front, local.z);
            rear = std::min(rear, local.z);
        }
    }
    if (halfWidth > 0.0f)
    {
        car.halfWidth = halfWidth;
        car.frontZ = front;
        car.rearZ = rear;
    }
    const auto& wheels = controller.m_WheelColliders;
    if (wheels[0] && wheels[1] && wheels[2] && wheels[3])
    {
        auto z = [&frame](const engine::WheelCollider* w)
        { return frame.InverseTransformPoint(w->transform().Position()).z; };
        const float frontAxle = (z(wheels[0]) + z(wheels[1])) * 0.5f;
        car.rearAxleZ = (z(wheels[2]) + z(wheels[3])) * 0.5f;
        car.wheelbase = std::max(0.5f, frontAxle - car.rearAxleZ);
    }
    car.maxSteerDegrees = controller.m_MaximumSteerAngle;
    return car;
}

bool InsideBay(const engine::GameObject& body, const ParkingBay& bay)
{
    const float yaw = bay.pose.yaw * engine::math::kDegToRad;
    const Vec2 along = Forward(yaw), across{along.y, -along.x};
    const Vec2 half{bay.width * 0.5f - bay.lineWidth, bay.length * 0.5f - bay.lineWidth};
    const std::vector<engine::Collider*> colliders = SolidColliders(body);
    for (const engine::Collider* collider : colliders)
    {
        for (const Vec3& corner : Corners(*collider))
        {
            const Vec2 d = Flat(corner) - bay.pose.position;
            if (std::abs(glm::dot(d, across)) > half.x || std::abs(glm::dot(d, along)) > half.y)
                return false;
        }
    }
    return !colliders.empty();
}

// ---- The behaviour ---------------------------------------------------------------------------------

void Autopilot::Start()
{
    m_body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    m_controller = car ? car->GetComponent<CarController>() : nullptr;
    m_collider = car ? car->GetComponent<engine::Collider>() : nullptr;
    if (!input || !car || !m_body || !m_controller)
    {
        Fail("no car or controls to drive");
        return;
    }
    // A level starts with the engine off; the pilot turns the key as a player does, with the button.
    if (ControlsManager* controls = GetScene().FindObjectOfType<ControlsManager>(true))
    {
        if (!controls->EngineRunning())
            controls->SwitchEngine();
    }
    m_geometry = MeasureCar(*car, *m_controller);
    MakePlan(ReadPose());
}

void Autopilot::OnDisable()
{
    // Let go of everything, as a player lifting their hands would; the brake stays where it is.
    SetAccelerator(false);
    GetInput().ClearVirtualAxis("Horizontal");
}

Autopilot::Pose Autopilot::ReadPose() const
{
    const engine::Transform& t = car->transform();
    const float heading = HeadingOf(t);
    Pose pose;
    pose.axle = AxleOf(m_geometry, Flat(t.Position()), heading);
    pose.speed = glm::dot(Flat(m_body->velocity()), Forward(heading));
    return pose;
}

void Autopilot::MakePlan(const Pose& pose)
{
    m_plan = PlanParkingWithFallbacks(course, m_geometry, pose.axle);
    if (!m_plan.found)
    {
        Fail(m_plan.reason);
        return;
    }
    engine::Log::Info(kLogTag, "planned " + std::to_string(m_plan.segments.size()) + " moves over " +
                                   std::to_string(m_plan.Length()) + " m keeping " +
                                   std::to_string(m_plan.margin) + " m of room");
    FindGates();
    m_segment = 0;
    BeginSegment();
}

// ---- Waiting for moving obstacles ------------------------------------------------------------------

void Autopilot::FindGates()
{
    // The plan goes where a moving obstacle stands open; wherever the car on it would come within
    // reach of that obstacle on its way (shut, or on the move), the car has to wait for the opening.
    m_gates.clear();
    const float length = m_geometry.frontZ - m_geometry.rearZ;
    const Vec2 half{m_geometry.halfWidth + settings.gateMargin, length * 0.5f + settings.gateMargin};
    auto touches = [&](const AxlePose& pose, const std::vector<Footprint>& reach)
    {
        const Vec2 centre = BodyOrigin(m_geometry, pose) +
                            Forward(pose.heading) * ((m_geometry.frontZ + m_geometry.rearZ) * 0.5f);
        const Footprint body{centre, half, pose.heading * engine::math::kRadToDeg, false};
        return std::any_of(reach.begin(), reach.end(), [&](const Footprint& f) { return Overlaps(body, f); });
    };
    for (size_t i = 0; i < course.obstacles.size(); ++i)
    {
        if (!course.obstacles[i].motion.Moves())
            continue;
        const std::vector<Footprint> reach = SweptFootprints(course.obstacles[i]);
        for (size_t s = 0; s < m_plan.segments.size(); ++s)
        {
            const std::vector<PathPoint>& points = m_plan.segments[s].points;
            float along = 0.0f;
            bool inside = false;
            Gate gate;
            for (size_t k = 0; k < points.size(); ++k)
            {
                if (k > 0)
                    along += glm::length(points[k].pose.position - points[k - 1].pose.position);
                const bool hit = touches(points[k].pose, reach);
                if (hit && !inside)
                    gate = Gate{s, i, along, along, false};
                if (hit)
                    gate.out = along;
                if (inside && !hit)
                    m_gates.push_back(gate);
                inside = hit;
            }
            if (inside)
                m_gates.push_back(gate);
        }
    }
    std::sort(m_gates.begin(), m_gates.end(),
              [](const Gate& a, const Gate& b)
              { return a.segment != b.segment ? a.segment < b.segment : a.in < b.in; });
    // A stretch that ends inside the reach and the next one that starts there are one crossing: the
    // obstacle has to stay open through the stop and the change of gear as well.
    for (size_t a = 0; a < m_gates.size(); ++a)
    {
        const float end = m_plan.segments[m_gates[a].segment].Length();
        for (size_t b = a + 1; b < m_gates.size(); ++b)
        {
            const Gate& g = m_gates[b];
            if (g.segment == m_gates[a].segment + 1 && g.obstacle == m_gates[a].obstacle && g.in < 0.05f &&
                m_gates[a].out > end - 0.05f)
                m_gates[a].next = static_cast<int>(b);
        }
    }
    if (!m_gates.empty())
        engine::Log::Info(kLogTag,
                          "waits for " + std::to_string(m_gates.size()) + " moving obstacles on the way");
}

float Autopilot::GateStop(float along)
{
    const PathSegment& segment = m_plan.segments[m_segment];
    const float top = segment.direction > 0 ? settings.cruiseSpeed : settings.reverseSpeed;
    for (Gate& gate : m_gates)
    {
        if (gate.segment != m_segment || along > gate.out || gate.cleared)
            continue;
        // Crossing from a standstill averages about half the cruising speed; the obstacle must stay
        // open that long and a little more, through every stretch of the crossing.
        float need = (gate.out - along) / (0.5f * top) + settings.gateSlack;
        for (int n = gate.next; n >= 0; n = m_gates[static_cast<size_t>(n)].next)
        {
            const Gate& g = m_gates[static_cast<size_t>(n)];
            const float speed =
                m_plan.segments[g.segment].direction > 0 ? settings.cruiseSpeed : settings.reverseSpeed;
            need += settings.gearChangeSeconds + (g.out - g.in) / (0.5f * speed);
        }
        if (course.obstacles[gate.obstacle].motion.OpenFor(Clock()) >= need)
        {
            for (int n = gate.next; n >= 0; n = m_gates[static_cast<size_t>(n)].next)
                m_gates[static_cast<size_t>(n)].cleared = true;
            gate.cleared = true;
            continue;
        }
        return gate.in - settings.gateStandOff - along;
    }
    return std::numeric_limits<float>::infinity();
}

float Autopilot::Clock() const
{
    return clock ? clock->Seconds() : 0.0f;
}

void Autopilot::BeginSegment()
{
    const PathSegment& segment = m_plan.segments[m_segment];
    // Lever first, then lift the brake pedal and press the brake release, as the level asks of a player.
    if (GearIsReverse() != (segment.direction < 0))
        input->ShiftGear();
    SetBrake(false);
    input->ResetTyreTorques();
    m_along.assign(segment.points.size(), 0.0f);
    for (size_t i = 1; i < segment.points.size(); ++i)
        m_along[i] = m_along[i - 1] +
                     glm::length(segment.points[i].pose.position - segment.points[i - 1].pose.position);
    m_nearest = 0;
    m_stuckTime = 0.0f;
    m_state = AutopilotState::Driving;
}

void Autopilot::Update()
{
    if (m_state == AutopilotState::Starting || m_state == AutopilotState::Failed ||
        m_state == AutopilotState::Parked)
        return;
    const Pose pose = ReadPose();
    if (m_state == AutopilotState::Driving)
        Drive(pose);
    else if (m_state == AutopilotState::Stopping)
        Stop(pose);
}

void Autopilot::Track(const Pose& pose, const PathSegment& segment, float& remaining, float& offPath)
{
    // The nearest point only moves on: a path that doubles back never pulls the car backwards.
    const size_t last = std::min(segment.points.size() - 1, m_nearest + kNearestWindow);
    float best = 1e9f;
    for (size_t i = m_nearest; i <= last; ++i)
    {
        const float d = glm::length(segment.points[i].pose.position - pose.axle.position);
        if (d < best)
        {
            best = d;
            m_nearest = i;
        }
    }
    const PathPoint& near = segment.points[m_nearest];
    const Vec2 travel = Forward(near.pose.heading) * static_cast<float>(segment.direction);
    const float ahead = glm::dot(pose.axle.position - near.pose.position, travel);
    remaining = m_along.back() - m_along[m_nearest] - ahead;
    offPath = best;
}

float Autopilot::Steering(const Pose& pose, const PathSegment& segment, float lookAhead) const
{
    // The point lookAhead metres on along the path; past its end, straight on along its last heading.
    const float target = m_along[m_nearest] + lookAhead;
    Vec2 aim;
    if (target >= m_along.back())
    {
        const PathPoint& end = segment.points.back();
        aim = end.pose.position + Forward(end.pose.heading) * (segment.direction * (target - m_along.back()));
    }
    else
    {
        const auto it =
            std::lower_bound(m_along.begin() + static_cast<long>(m_nearest), m_along.end(), target);
        aim = segment.points[static_cast<size_t>(it - m_along.begin())].pose.position;
    }
    // Pure pursuit on the rear axle, in the frame of the way the car is rolling. Reversing, the car
    // turned round sees the arc mirrored, so the curvature changes sign.
    const float facing = pose.axle.heading + (segment.direction < 0 ? engine::math::kPi : 0.0f);
    const Vec2 d = aim - pose.axle.position;
    const Vec2 f = Forward(facing), right{f.y, -f.x};
    const float distance = std::max(0.3f, glm::length(d));
    const float sine = glm::dot(d, right) / distance;
    float curvature = 2.0f * sine / distance;
    if (segment.direction < 0)
        curvature = -curvature;
    const float steer = std::atan(curvature * m_geometry.wheelbase) * engine::math::kRadToDeg;
    const float lock = std::max(1.0f, m_controller->m_MaximumSteerAngle);
    return engine::math::Clamp(steer / lock, -1.0f, 1.0f);
}

void Autopilot::Drive(const Pose& pose)
{
    if (spot && m_collider && spot->IsParked(*m_collider))
    {
        // The level counts the car parked (and has pulled the brake): that is the job done.
        SetAccelerator(false);
        SetBrake(true);
        m_state = AutopilotState::Stopping;
        m_segment = m_plan.segments.size() - 1;
        return;
    }
    const PathSegment& segment = m_plan.segments[m_segment];
    float remaining = 0.0f, offPath = 0.0f;
    Track(pose, segment, remaining, offPath);
    if (offPath > settings.replanDistance)
    {
        Replan(pose, "off the planned line");
        return;
    }
    const float speed = std::abs(pose.speed);
    const float lookAhead = settings.lookAhead + settings.lookAheadPerSpeed * speed;
    GetInput().SetVirtualAxis("Horizontal", Steering(pose, segment, lookAhead));

    // Short of a moving obstacle that is not open long enough, the stretch ends at its stop line.
    const float gateStop = GateStop(m_along.back() - remaining);
    const bool held = gateStop < remaining;
    if (held)
        remaining = gateStop;
    if (remaining <= kEndTolerance + speed * kBrakeLead)
    {
        SetAccelerator(false);
        SetBrake(true);
        if (held)
        {
            m_waiting = true;
            return;
        }
        m_state = AutopilotState::Stopping;
        return;
    }
    if (m_waiting)
    {
        // The way is open: brake off and the brake release pressed, as at the start of a stretch.
        m_waiting = false;
        SetBrake(false);
        input->ResetTyreTorques();
    }
    const float top = segment.direction > 0 ? settings.cruiseSpeed : settings.reverseSpeed;
    const float aim =
        std::min(top, settings.creepSpeed + std::sqrt(2.0f * settings.approachDeceleration * remaining));
    // Rolling the wrong way (a car settling back) counts as slow: the gear's pedal pulls it round.
    const bool wrongWay = pose.speed * static_cast<float>(segment.direction) < -kStandstill;
    if (wrongWay || speed < aim - kPedalBand)
        SetAccelerator(true);
    else if (speed > aim)
        SetAccelerator(false);

    m_stuckTime = (m_accelerator && speed < kStandstill) ? m_stuckTime + GetTime().deltaTime : 0.0f;
    if (m_stuckTime > settings.stuckSeconds)
        Replan(pose, "not moving");
}

void Autopilot::Stop(const Pose& pose)
{
    GetInput().SetVirtualAxis("Horizontal", 0.0f);
    if (std::abs(pose.speed) > kStandstill || glm::length(m_body->angularVelocity()) > 0.1f)
        return;
    if (m_replanAfterStop)
    {
        m_replanAfterStop = false;
        MakePlan(pose);
        return;
    }
    if (m_segment + 1 < m_plan.segments.size())
    {
        ++m_segment;
        BeginSegment();
        return;
    }
    if (IsParked())
    {
        m_state = AutopilotState::Parked;
        engine::Log::Info(kLogTag, "parked");
        return;
    }
    Replan(pose, "stopped outside the bay's lines");
}

void Autopilot::Replan(const Pose& pose, std::string_view why)
{
    if (m_replans >= settings.maxReplans)
    {
        Fail(std::string(why) + ", and out of new plans");
        return;
    }
    ++m_replans;
    engine::Log::Info(kLogTag, "plans again: " + std::string(why));
    SetAccelerator(false);
    SetBrake(true);
    m_replanAfterStop = true;
    m_state = AutopilotState::Stopping;
    (void)pose;
}

void Autopilot::Fail(std::string_view why)
{
    m_failure = std::string(why);
    engine::Log::Warning(kLogTag, "gives up: " + m_failure);
    SetAccelerator(false);
    SetBrake(true);
    m_state = AutopilotState::Failed;
}

void Autopilot::SetAccelerator(bool pressed)
{
    // One press and one release per touch, as a finger gives them.
    if (pressed == m_accelerator || !input)
        return;
    m_accelerator = pressed;
    input->Forward(pressed);
}

void Autopilot::SetBrake(bool pressed)
{
    if (pressed == m_brake || !input)
        return;
    m_brake = pressed;
    input->Handbreak(pressed);
}

bool Autopilot::IsParked() const
{
    // The level's own judge when the scene has one: it is what wins the level (and it pulls the
    // brake on a car it sees parked, which would otherwise hold the next stretch fast).
    if (spot && m_collider && spot->IsParked(*m_collider))
        return true;
    return InsideBay(*car, course.spot);
}

bool Autopilot::GearIsReverse() const
{
    return driver ? driver->gear < 0.0f : false;
}

// ---- Attaching -------------------------------------------------------------------------------------

bool AttachAutopilot(engine::Scene& scene, const CourseData& course, const AutopilotSettings& settings,
                     Autopilot** attached)
{
    CarUserControl* driver = scene.FindObjectOfType<CarUserControl>(true);
    UserInput* input = scene.FindObjectOfType<UserInput>(true);
    if (!driver || !input)
    {
        engine::Log::Warning(kLogTag, "no player car or driving controls in the scene");
        return false;
    }
    engine::GameObject& object = scene.CreateObject("Autopilot");
    Autopilot& pilot = object.AddComponent<Autopilot>();
    pilot.input = input;
    pilot.driver = driver;
    pilot.car = &driver->gameObject();
    pilot.spot = scene.FindObjectOfType<ParkingSpot>();
    pilot.clock = scene.FindObjectOfType<MovingObstacle>();
    pilot.course = course;
    pilot.settings = settings;
    if (attached)
        *attached = &pilot;
    return true;
}

} // namespace kerbside::autopilot
