// The wheels' ground test: four suspension rays of a car on the lane scene (a ground box and two
// rows of 50 boxes), as the wheels cast them (boxes, spheres and capsules met in closed form), next
// to Bullet's own ray test with the GJK cast the wheels used before, on the same world and rays.
//
//   wheel_ray_bench
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <array>

namespace
{
using engine::Vec3;

struct LaneWorld
{
    engine::Engine engine;
    engine::physics_detail::PhysicsWorld* world = nullptr;
    std::array<btVector3, 4> from, to;

    LaneWorld()
    {
        engine::InstallPhysics(engine);
        engine.scenes.SetBuildList(
            {{"Lane", [](engine::Scene& s)
              {
                  auto box = [&](Vec3 at, Vec3 size)
                  {
                      engine::GameObject& o = s.CreateObject("Box");
                      o.transform().SetPosition(at);
                      o.AddComponent<engine::BoxCollider>().size = size;
                  };
                  box({0, -0.5f, 0}, {400, 1, 400});
                  for (int i = 0; i < 100; ++i)
                      box({(i % 2 == 0 ? -4.0f : 4.0f), 0.5f, 6.0f + 3.0f * (i / 2)}, {1, 1, 1});
              }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1, engine.time.fixedDeltaTime);
        world = engine::physics_detail::PhysicsWorld::Of(*engine.scenes.ActiveScene());
        const Vec3 mounts[4] = {
            {-0.8f, 0.5f, 21.4f}, {0.8f, 0.5f, 21.4f}, {-0.8f, 0.5f, 18.6f}, {0.8f, 0.5f, 18.6f}};
        for (int i = 0; i < 4; ++i)
        {
            from[i] = btVector3(mounts[i].x, mounts[i].y, mounts[i].z);
            to[i] = from[i] - btVector3(0, 0.65f, 0);
        }
    }
};

void BM_WheelRays(benchmark::State& state)
{
    LaneWorld lane;
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
        {
            btVector3 point, normal;
            float fraction = 1;
            engine::physics_detail::ShapeRecord* shape = nullptr;
            benchmark::DoNotOptimize(lane.world->WheelRaycast(lane.from[i], lane.to[i], nullptr, 0, point,
                                                              normal, fraction, shape));
        }
}
BENCHMARK(BM_WheelRays)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BulletGjkRays(benchmark::State& state)
{
    LaneWorld lane;
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
        {
            btCollisionWorld::ClosestRayResultCallback ray(lane.from[i], lane.to[i]);
            ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            lane.world->Bullet().rayTest(lane.from[i], lane.to[i], ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
}
BENCHMARK(BM_BulletGjkRays)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
