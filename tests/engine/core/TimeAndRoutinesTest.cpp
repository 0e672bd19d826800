/*
 * Drives an Engine by hand, frame by frame, to check how scaled time reaches physics steps,
 * coroutines, delayed calls and the frame delta. The fixture loads a one-object scene, the tests
 * add a behaviour to that object, and RunSeconds feeds real time in while timeScale decides how
 * much of it the game sees. Real and scaled seconds therefore differ wherever a test changes the
 * scale, and the expected counts come from the scaled figure.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using engine::Behaviour;
using engine::Engine;
using engine::Scene;

class StepCounter : public Behaviour
{
public:
    int steps = 0;
    void FixedUpdate() override
    {
        ++steps;
        // Inside a fixed step DeltaTime() must read as the fixed step, not as the length of the
        // frame that triggered it.
        EXPECT_FLOAT_EQ(GetTime().DeltaTime(), GetTime().fixedDeltaTime);
    }
};

class Waiter : public Behaviour
{
public:
    double resumedAt = -1.0;
    int reached = 0;
    engine::Routine WaitThenMark(float seconds)
    {
        co_await engine::WaitForSeconds(seconds);
        resumedAt = GetTime().time;
        ++reached;
    }
    engine::Routine TwoFrames()
    {
        ++reached;
        co_await engine::NextFrame();
        ++reached;
        co_await engine::NextFrame();
        ++reached;
    }
};

struct TimeFixture : ::testing::Test
{
    Engine engine;
    engine::GameObject* object = nullptr;
    void SetUp() override
    {
        // The builder runs during LoadSceneNow, so object is set before a test body starts.
        engine.scenes.SetBuildList({{"T", [this](Scene& s) { object = &s.CreateObject("o"); }}});
        engine.scenes.LoadSceneNow(0);
    }
    // Runs frames of 1/60 s until the given real seconds have passed.
    void RunSeconds(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole frame, since the cast alone would drop one when
        // the product lands just below an integer.
        engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }
};

TEST_F(TimeFixture, PhysicsStepsPerScaledSecond)
{
    auto& counter = object->AddComponent<StepCounter>();
    struct Case
    {
        float scale;
        int expected;
    };
    // At scale 1 a second holds 1 / 0.02 = 50 steps, and the scale multiplies that. The check
    // allows one step either way because frames of 1/60 s do not line up with steps of 0.02 s.
    for (Case c : {Case{1.0f, 50}, Case{0.1f, 5}, Case{0.0f, 0}, Case{2.0f, 100}})
    {
        engine.time.timeScale = c.scale;
        counter.steps = 0;
        RunSeconds(1.0f);
        EXPECT_NEAR(counter.steps, c.expected, 1) << "time scale " << c.scale;
    }
}

TEST_F(TimeFixture, ScaledWaitsStopAtZeroAndRunTenTimesSlowerAtATenth)
{
    auto& w = object->AddComponent<Waiter>();
    engine.Frame(0.0f);
    engine.time.timeScale = 0.0f;
    w.StartCoroutine(w.WaitThenMark(1.0f));
    RunSeconds(5.0f);
    EXPECT_EQ(w.reached, 0);

    engine.time.timeScale = 0.1f;
    // 9.5 real seconds at a tenth are 0.95 scaled, just short of the one-second wait; the next 0.6
    // brings it to 1.01.
    RunSeconds(9.5f);
    EXPECT_EQ(w.reached, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(w.reached, 1);
}

TEST_F(TimeFixture, NextFrameResumesOncePerFrame)
{
    auto& w = object->AddComponent<Waiter>();
    engine.Frame(0.0f);
    w.StartCoroutine(w.TwoFrames());
    EXPECT_EQ(w.reached, 1); // runs at once up to the first wait
    engine.Frame(0.0f);
    EXPECT_EQ(w.reached, 2);
    engine.Frame(0.0f);
    EXPECT_EQ(w.reached, 3);
}

TEST_F(TimeFixture, RoutinesStopWithTheirObject)
{
    auto& w = object->AddComponent<Waiter>();
    engine.Frame(0.0f);
    w.StartCoroutine(w.WaitThenMark(0.5f));
    object->SetActive(false);
    object->SetActive(true);
    // Twice the wait passes, so a routine that had survived or resumed on reactivation would have
    // marked by now.
    RunSeconds(1.0f);
    EXPECT_EQ(w.reached, 0) << "deactivating stops routines";

    w.StartCoroutine(w.WaitThenMark(0.5f));
    EXPECT_EQ(engine.routines.RunningCount(), 1);
    engine.scenes.ActiveScene()->Destroy(*object);
    engine.Frame(0.0f);
    EXPECT_EQ(engine.routines.RunningCount(), 0);
}

TEST_F(TimeFixture, DelayedCallsRunOnScaledTimeAndCanBeCancelled)
{
    auto& w = object->AddComponent<Waiter>();
    engine.Frame(0.0f);
    int a = 0;
    int b = 0;
    w.Invoke(
        "A", [&] { ++a; }, 1.0f);
    w.Invoke(
        "B", [&] { ++b; }, 1.0f);
    EXPECT_TRUE(w.IsInvoking("A"));
    w.CancelInvoke("B");
    RunSeconds(0.9f);
    EXPECT_EQ(a, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    int repeats = 0;
    w.InvokeRepeating(
        "R", [&] { ++repeats; }, 0.5f, 0.5f);
    engine.time.timeScale = 0.0f;
    RunSeconds(3.0f);
    EXPECT_EQ(repeats, 0);
    engine.time.timeScale = 1.0f;
    // Calls fall due at 0.5, 1.0, 1.5 and 2.0 scaled seconds, four within 2.1. The three paused
    // seconds before must not count towards the first.
    RunSeconds(2.1f);
    EXPECT_EQ(repeats, 4);
    // Without a name, cancelling applies to the repeating call too.
    w.CancelInvoke();
    RunSeconds(2.0f);
    EXPECT_EQ(repeats, 4);
}

TEST_F(TimeFixture, DeltaTimeIsScaledAndCapped)
{
    engine.time.timeScale = 0.5f;
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 0.1f);
    engine.time.timeScale = 1.0f;
    engine.Frame(5.0f); // a long stall counts as at most a third of a second
    EXPECT_FLOAT_EQ(engine.time.deltaTime, engine.time.maximumDeltaTime);
    // The first frame's 0.05 s uses two steps and leaves 0.01. Adding a third of a second gives
    // about 0.343, which holds 17 steps of 0.02; uncapped, five seconds would need 250.
    EXPECT_LE(engine.PhysicsStepsLastFrame(), 17);
}

} // namespace
