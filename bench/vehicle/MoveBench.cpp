// The car controller's step. Move runs every physics step, so it must stay well under a
// microsecond and allocate nothing once the car is running; a counting allocator shows the second.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
using namespace kerbside;

// A settled starting car on flat ground; with driver input it also has its brake lights.
struct BenchCar
{
    explicit BenchCar(bool withDriverInput = false)
    {
        engine::InstallPhysics(engine);
        const std::optional<CarTuning> carTuning = LoadCarTuning(CarTuningPath(KERBSIDE_ASSET_DIR, 1));
        engine.scenes.SetBuildList(
            {{"Bench", [this, carTuning, withDriverInput](engine::Scene& scene)
              {
                  engine::GameObject& ground = scene.CreateObject("Ground");
                  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
                  ground.AddComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
                  CarBuildOptions options;
                  options.withDriverInput = withDriverInput;
                  car = BuildCar(scene, carTuning.value_or(CarTuning{}), options);
                  if (car.userControl)
                      car.userControl->CarBreakLights = &scene.CreateObject("BreakLights");
              }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(60, 0.02f);
    }
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarParts car;
};

void BM_Move(benchmark::State& state)
{
    BenchCar bench;
    CarController& controller = *bench.car.controller;
    controller.Move(0.3f, 1.0f, 0.0f, 0.0f); // the first step may warm caches
    const long long before = kerbside::testing::AllocationCount();
    float steer = 0.0f;
    for (auto _ : state)
    {
        steer = steer > 0.9f ? -1.0f : steer + 0.01f;
        controller.Move(steer, 1.0f, 0.0f, 0.0f);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(kerbside::testing::AllocationCount() - before);
}
BENCHMARK(BM_Move);

// A whole physics step of a car the driver steers in circles, braking now and then: the driver
// input, Move and the world step. Nothing in it may allocate either.
void BM_DrivenPhysicsStep(benchmark::State& state)
{
    BenchCar bench(true);
    CarUserControl& driver = *bench.car.userControl;
    driver.Digitialinput = true;
    driver.Steer(1);
    driver.Foward(true);
    bench.engine.RunFrames(2, 0.02f);
    const long long before = kerbside::testing::AllocationCount();
    int step = 0;
    for (auto _ : state)
    {
        if (++step % 200 == 0)
            driver.HandBreak(true);
        else if (step % 200 == 20)
            driver.ResetTireTorques();
        bench.engine.RunFrames(1, 0.02f);
    }
    state.counters["allocations"] = static_cast<double>(kerbside::testing::AllocationCount() - before);
}
BENCHMARK(BM_DrivenPhysicsStep);

} // namespace

BENCHMARK_MAIN();
