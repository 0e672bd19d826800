// One frame of a scene of 1000 behaviours that each do a little work every frame and physics step,
// with a few routines and tweens running. Reports allocations per steady frame, which must be zero.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
class Spinner : public engine::Behaviour
{
public:
    float angle = 0.0f;
    float speed = 0.0f;
    void FixedUpdate() override
    {
        speed = engine::math::MoveTowards(speed, 90.0f, GetTime().DeltaTime() * 10.0f);
    }
    void Update() override
    {
        angle = engine::math::WrapAngle360(angle + speed * GetTime().deltaTime);
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

class Blinker : public engine::Behaviour
{
public:
    bool on = false;
    engine::Routine Blink()
    {
        for (;;)
        {
            co_await engine::WaitForSeconds(0.25f);
            on = !on;
        }
    }
    void Start() override { StartCoroutine(Blink()); }
};

void BuildScene(engine::Scene& scene)
{
    for (int i = 0; i < 1000; ++i)
    {
        engine::GameObject& o = scene.CreateObject("spinner");
        o.AddComponent<Spinner>();
        if (i % 100 == 0)
            o.AddComponent<Blinker>();
    }
}

void BM_FrameOf1000Behaviours(benchmark::State& state)
{
    engine::Engine e;
    e.scenes.SetBuildList({{"Bench", BuildScene}});
    e.scenes.LoadSceneNow(0);
    float x = 0.0f;
    e.tweens.To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1e6f);
    e.RunFrames(10); // warm up: starts, routine frames, list pruning
    long before = kerbside::testing::AllocationCount();
    long frames = 0;
    for (auto _ : state)
    {
        e.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(kerbside::testing::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
