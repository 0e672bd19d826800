// One physics step of a four-wheeled car among 100 static boxes, on our world (wheel colliders,
// contact events, pose write-back) and on a bare Bullet world of the same bodies with Bullet's
// raycast vehicle, in two layouts: circling among boxes on a grid (0.02 s steps), and the lane
// common physics comparisons use (two rows of 50 boxes along a lane, 1/60 s steps, the car straight
// down the middle at cruise, brought back to the lane's start now and then outside the timing). Both
// worlds run in the same process; the ratios are printed at the end (goal: at most 1.0 on the lane).
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kObstacles = 100;
constexpr float kTorque = 250.0f; // N·m per wheel
constexpr float kRadius = 0.35f;
constexpr float kCruise = 8.0f;   // m/s on the lane
constexpr int kLaneRestart = 600; // steps between returns to the lane's start (about 80 m)

/// The two scenes: 0 circles among a grid of boxes, 1 drives straight down a lane between two rows.
struct Layout
{
    float step;  ///< seconds
    float steer; ///< degrees, front wheels
    bool lane;
};
constexpr Layout kLayouts[2] = {{0.02f, 15.0f, false}, {1.0f / 60.0f, 0.0f, true}};

engine::Vec3 ObstaclePosition(const Layout& layout, int i)
{
    if (layout.lane)
        return {(i % 2 == 0 ? -4.0f : 4.0f), 0.5f, 6.0f + 3.0f * static_cast<float>(i / 2)};
    return {-45.0f + 10.0f * (i % 10), 0.5f, 20.0f + 10.0f * (i / 10)};
}

// The order matters: the first two mounts, at z = 1.4, are the front wheels, and both worlds steer
// by testing i < 2.
const engine::Vec3 kMounts[4] = {
    {-0.8f, 0.2f, 1.4f}, {0.8f, 0.2f, 1.4f}, {-0.8f, 0.2f, -1.4f}, {0.8f, 0.2f, -1.4f}};

void BuildScene(engine::Scene& s, const Layout& layout)
{
    auto box = [&](const char* name, engine::Vec3 at, engine::Vec3 size)
    {
        engine::GameObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
    };
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < kObstacles; ++i)
        box("Obstacle", ObstaclePosition(layout, i), {1, 1, 1});
    engine::GameObject& car = s.CreateObject("Car");
    car.transform().SetPosition({0, 0.3f, 0});
    auto& body = car.AddComponent<engine::BoxCollider>();
    body.size = {1.8f, 1.0f, 4.2f};
    body.center = {0, 0.5f, 0};
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.mass = 1500;
    rb.SetCenterOfMass({0, 0.3f, 0});
    for (int i = 0; i < 4; ++i)
    {
        engine::GameObject& w = s.CreateObject("Wheel", &car.transform());
        w.transform().SetLocalPosition(kMounts[i]);
        auto& wheel = w.AddComponent<engine::WheelCollider>();
        wheel.radius = kRadius;
        wheel.motorTorque = kTorque;
        wheel.steerAngle = i < 2 ? layout.steer : 0.0f;
    }
}

void KerbsideStep(benchmark::State& state)
{
    const Layout& layout = kLayouts[state.range(0)];
    engine::Engine e;
    engine::InstallPhysics(e);
    e.scenes.SetBuildList({{"Bench", [&layout](engine::Scene& s) { BuildScene(s, layout); }}});
    e.scenes.LoadSceneNow(0);
    engine::Scene& scene = *e.scenes.ActiveScene();
    engine::IPhysicsWorld& world = *scene.Physics();
    engine::Rigidbody& car = *scene.Find("Car")->GetComponent<engine::Rigidbody>();
    std::vector<engine::WheelCollider*> wheels;
    for (engine::Transform* w : car.transform().Children())
        wheels.push_back(w->gameObject().GetComponent<engine::WheelCollider>());
    auto step = [&]
    {
        if (layout.lane)
        {
            const float torque = glm::length(car.velocity()) < kCruise ? kTorque : 0.0f;
            for (engine::WheelCollider* w : wheels)
                w->motorTorque = torque;
        }
        world.Step(layout.step);
        world.DispatchContacts();
    };
    for (int i = 0; i < 100; ++i)
        step();
    int steps = 0;
    for (auto _ : state)
    {
        step();
        if (layout.lane && ++steps % kLaneRestart == 0)
        {
            state.PauseTiming();
            car.transform().SetPosition({0, 0.3f, 0});
            car.transform().SetRotation(engine::Quat(1, 0, 0, 0));
            state.ResumeTiming();
        }
    }
    state.counters["speed_mps"] = glm::length(car.velocity());
}

// The same bodies in a bare Bullet world, driven by Bullet's own raycast vehicle.
struct BareWorld
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes pointers to the four objects above, so they have to be declared, and thus constructed,
    // before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bodies hold raw pointers to their shapes. Keeping each shape behind its own pointer means
    // its address stays the same when the vector grows.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    // Bullet's box takes half extents, so callers pass half the sizes used in BuildScene. A mass
    // of 0 makes the body static.
    void AddStatic(const btVector3& at, const btVector3& half)
    {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(ISLAND_SLEEPING);
        world.addRigidBody(bodies.back().get());
    }

    explicit BareWorld(const Layout& layout)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        AddStatic(btVector3(0, -0.5f, 0), btVector3(200, 0.5f, 200));
        for (int i = 0; i < kObstacles; ++i)
        {
            const engine::Vec3 p = ObstaclePosition(layout, i);
            AddStatic(btVector3(p.x, p.y, p.z), btVector3(0.5f, 0.5f, 0.5f));
        }
        // Chassis frame at the centre of mass (0.3 above the car's origin); the box's centre is 0.5 up.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.5f, 2.1f)));
        chassisShape = std::make_unique<btCompoundShape>();
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)),
                                    shapes.back().get());
        btVector3 inertia;
        chassisShape->calculateLocalInertia(1500, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, chassisShape.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.6f, 0));
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());

        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 23.0f; // per unit of chassis mass: about 35 kN/m per wheel
        tuning.m_suspensionDamping = 3.0f;
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_maxSuspensionForce = 1e5f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i)
        {
            const engine::Vec3 m = kMounts[i];
            vehicle->addWheel(btVector3(m.x, m.y - 0.3f, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                              kRadius, tuning, i < 2);
            vehicle->applyEngineForce(kTorque / kRadius, i);
            if (i < 2)
                vehicle->setSteeringValue(-layout.steer * 3.14159265f / 180.0f, i);
        }
        world.addAction(vehicle.get());
    }
};

void BulletVehicleStep(benchmark::State& state)
{
    const Layout& layout = kLayouts[state.range(0)];
    BareWorld bare(layout);
    auto step = [&]
    {
        if (layout.lane)
        {
            const float force =
                bare.chassis->getLinearVelocity().length() < kCruise ? kTorque / kRadius : 0.0f;
            for (int i = 0; i < 4; ++i)
                bare.vehicle->applyEngineForce(force, i);
        }
        bare.world.stepSimulation(layout.step, 0, layout.step);
    };
    for (int i = 0; i < 100; ++i)
        step();
    int steps = 0;
    for (auto _ : state)
    {
        step();
        if (layout.lane && ++steps % kLaneRestart == 0)
        {
            state.PauseTiming();
            btTransform start = btTransform::getIdentity();
            start.setOrigin(btVector3(0, 0.6f, 0));
            bare.chassis->setWorldTransform(start);
            state.ResumeTiming();
        }
    }
    state.counters["speed_mps"] = bare.chassis->getLinearVelocity().length();
}

// Medians of several runs each, so a busy machine skews the ratio less. Argument: the layout.
BENCHMARK(KerbsideStep)->Arg(0)->Arg(1)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BulletVehicleStep)->Arg(0)->Arg(1)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);

// Prints the usual table and remembers each benchmark's time, for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* names[2] = {"grid, circling", "lane, straight at cruise"};
    const double goals[2] = {1.3, 1.0};
    for (int layout = 0; layout < 2; ++layout)
    {
        auto ours = reporter.times.find("KerbsideStep/" + std::to_string(layout));
        auto bare = reporter.times.find("BulletVehicleStep/" + std::to_string(layout));
        if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("%s: median step ratio, ours over bare Bullet raycast vehicle: %.2f (goal <= %.2f)\n",
                        names[layout], ours->second / bare->second, goals[layout]);
    }
    benchmark::Shutdown();
    return 0;
}
