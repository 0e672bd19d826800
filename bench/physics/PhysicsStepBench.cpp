// One physics step of a four-wheeled car driving circles among 100 static boxes, on our world
// (wheel colliders, contact events, pose write-back) and on a bare Bullet world of the same bodies
// with Bullet's raycast vehicle. Both run in the same process; the ratio is printed at the end
// (our goal: at most 1.3).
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

// Two benchmarks time one 0.02 s step of the same driving scene and then have their times
// compared. ObstaclePosition, kMounts and the constants feed both sides, so a change there keeps
// the two worlds alike, while the chassis size, mass and start height are written out once in
// BuildScene and again in BareWorld. Each benchmark builds its world, runs 100 untimed steps and
// then times single steps. RatioReporter collects the medians as the library reports them, and
// main divides one by the other after both have run.
constexpr float kStep = 0.02f;
constexpr int kObstacles = 100;
constexpr float kTorque = 250.0f; // N·m per wheel
constexpr float kSteer = 15.0f;   // degrees
constexpr float kRadius = 0.35f;

// Lays the boxes out in ten columns and ten rows, 10 apart, starting at z = 20. For example, i =
// 37 gives column 7 and row 3, so x = -45 + 70 = 25 and z = 20 + 30 = 50. A height of 0.5 rests a
// box of size 1 on the ground's top at y = 0.
engine::Vec3 ObstaclePosition(int i)
{
    return {-45.0f + 10.0f * (i % 10), 0.5f, 20.0f + 10.0f * (i / 10)};
}

// The order matters: the first two mounts, at z = 1.4, are the front wheels, and both worlds steer
// by testing i < 2.
const engine::Vec3 kMounts[4] = {
    {-0.8f, 0.2f, 1.4f}, {0.8f, 0.2f, 1.4f}, {-0.8f, 0.2f, -1.4f}, {0.8f, 0.2f, -1.4f}};

void BuildScene(engine::Scene& s)
{
    auto box = [&](const char* name, engine::Vec3 at, engine::Vec3 size)
    {
        engine::GameObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
    };
    // The slab is 1 thick and centred at -0.5, which puts its top face at y = 0.
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < kObstacles; ++i)
        box("Obstacle", ObstaclePosition(i), {1, 1, 1});
    engine::GameObject& car = s.CreateObject("Car");
    car.transform().SetPosition({0, 0.3f, 0});
    auto& body = car.AddComponent<engine::BoxCollider>();
    body.size = {1.8f, 1.0f, 4.2f};
    // Half the box's height, so its underside lies level with the car's origin. BareWorld repeats
    // this offset measured from the centre of mass instead.
    body.center = {0, 0.5f, 0};
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.mass = 1500;
    rb.SetCenterOfMass({0, 0.3f, 0});
    for (int i = 0; i < 4; ++i)
    {
        // The wheel is a child of the car, so its mount is a local position and moves with the
        // body.
        engine::GameObject& w = s.CreateObject("Wheel", &car.transform());
        w.transform().SetLocalPosition(kMounts[i]);
        auto& wheel = w.AddComponent<engine::WheelCollider>();
        wheel.radius = kRadius;
        wheel.motorTorque = kTorque;
        wheel.steerAngle = i < 2 ? kSteer : 0.0f;
    }
}

void KerbsideStep(benchmark::State& state)
{
    engine::Engine e;
    engine::InstallPhysics(e);
    e.scenes.SetBuildList({{"Bench", BuildScene}});
    e.scenes.LoadSceneNow(0);
    engine::IPhysicsWorld& world = *e.scenes.ActiveScene()->Physics();
    // Two simulated seconds (100 x 0.02) pass before timing, so the drop from the start height is
    // not measured. The bare world gets the same lead.
    for (int i = 0; i < 100; ++i)
    {
        world.Step(kStep);
        world.DispatchContacts();
    }
    for (auto _ : state)
    {
        // Contact dispatch is timed with the step, because it is part of what one physics step
        // costs on this side.
        world.Step(kStep);
        world.DispatchContacts();
    }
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

    BareWorld()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet recomputes the bounds of every body in each step. With this off, only
        // active bodies are updated, and the static ones, put to sleep in AddStatic, are skipped.
        world.setForceUpdateAllAabbs(false);
        AddStatic(btVector3(0, -0.5f, 0), btVector3(200, 0.5f, 200));
        for (int i = 0; i < kObstacles; ++i)
        {
            const engine::Vec3 p = ObstaclePosition(i);
            AddStatic(btVector3(p.x, p.y, p.z), btVector3(0.5f, 0.5f, 0.5f));
        }
        // Chassis frame at the centre of mass (0.3 above the car's origin); the box's centre is 0.5 up.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.5f, 2.1f)));
        chassisShape = std::make_unique<btCompoundShape>();
        // A Bullet body's origin is its centre of mass, so the box is shifted inside a compound
        // shape: 0.5 - 0.3 = 0.2 up.
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)),
                                    shapes.back().get());
        btVector3 inertia;
        chassisShape->calculateLocalInertia(1500, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, chassisShape.get(), inertia);
        // The car's origin starts at 0.3 and the centre of mass is 0.3 above it, hence 0.6.
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.6f, 0));
        chassis = std::make_unique<btRigidBody>(info);
        // Keeps the chassis from ever falling asleep, which would make later steps cheaper than a
        // driving car's.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());

        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 23.0f; // per unit of chassis mass: about 35 kN/m per wheel
        tuning.m_suspensionDamping = 3.0f;
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_maxSuspensionForce = 1e5f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i)
        {
            const engine::Vec3 m = kMounts[i];
            // The mounts are given from the car's origin, so 0.3 is taken off to measure them from
            // the centre of mass: 0.2 becomes -0.1.
            vehicle->addWheel(btVector3(m.x, m.y - 0.3f, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                              kRadius, tuning, i < 2);
            // Bullet wants a force at the tyre, not a torque: 250 / 0.35 is about 714 N. The
            // vehicle keeps force and steering until they are set again, so setting them once is
            // enough.
            vehicle->applyEngineForce(kTorque / kRadius, i);
            if (i < 2)
                vehicle->setSteeringValue(-kSteer * 3.14159265f / 180.0f, i);
        }
        // As an action, the vehicle is updated inside each stepSimulation call, so its wheel rays
        // and suspension are timed too.
        world.addAction(vehicle.get());
    }
};

void BulletVehicleStep(benchmark::State& state)
{
    // With a maximum of 0 substeps, Bullet advances by exactly the time passed in, one step per
    // call, with no accumulator or interpolation.
    BareWorld bare;
    for (int i = 0; i < 100; ++i)
        bare.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        bare.world.stepSimulation(kStep, 0, kStep);
}

// Medians of several runs each, so a busy machine skews the ratio less.
BENCHMARK(KerbsideStep)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BulletVehicleStep)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);

// Prints the usual table and remembers each benchmark's time, for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Called by the library as results arrive. The key is the bare function name, because the full
    // run name also carries the settings, such as the repetitions. Both benchmarks use the same
    // time unit, so their values can be divided.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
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
    auto ours = reporter.times.find("KerbsideStep");
    auto bare = reporter.times.find("BulletVehicleStep");
    // A command-line filter may leave out either benchmark. The ratio is then not printed, and the
    // zero check guards the division.
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("median step time ratio, ours over bare Bullet raycast vehicle: %.2f (goal <= 1.30)\n",
                    ours->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
