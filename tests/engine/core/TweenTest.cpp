/*
 * Steps a TweenManager by hand and checks easing, completion, time scaling, sequences, looping,
 * killing and the tie between a tween and its target. Most tests start a tween through the
 * fixture, which reads and writes the shared value, then advance it with Run. Run passes the
 * scaled and the real frame time separately, so a pause can be played without an engine. The last
 * test uses a whole engine, because there the end of a scene object has to reach the tween.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using engine::Ease;

struct TweenFixture : ::testing::Test
{
    engine::TweenManager tweens;
    float value = 0.0f;
    engine::ValueTween<float>& Float(float to, float seconds)
    {
        return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; }, to, seconds);
    }
    void Run(float seconds, float scale = 1.0f)
    {
        const float dt = 1.0f / 60.0f;
        // Rounds to whole frames of 1/60 s. Only the first argument of Update is scaled, so
        // unscaled tweens still see time pass at scale 0.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
            tweens.Update(dt * scale, dt);
    }
};

TEST_F(TweenFixture, ReachesItsEndAndCompletesOnce)
{
    int completed = 0;
    Float(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_GT(value, 5.0f); // out-quad, the default, is past half way at half time
    EXPECT_LT(value, 10.0f);
    // Runs half a second past the end, so an overshoot or a second completion call would show.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, StopsAtTimeScaleZeroAndRunsTenTimesSlowerAtATenth)
{
    Float(1.0f, 1.0f).SetEase(Ease::Linear);
    Run(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Five real seconds at a tenth are 0.5 scaled, half of a linear one-second tween. The
    // following 5.1 bring the total to 1.01 and finish it.
    Run(5.0f, 0.1f);
    EXPECT_NEAR(value, 0.5f, 0.01f);
    Run(5.1f, 0.1f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, UnscaledTweensRunThroughAPause)
{
    // Passing true makes the tween follow real time, so it finishes although Run passes a scaled
    // step of zero.
    Float(1.0f, 1.0f).SetUpdate(true);
    Run(1.1f, 0.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST(Eases, EndPointsAndCharacter)
{
    for (Ease e :
         {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutBounce, Ease::InOutQuad, Ease::OutCubic})
    {
        EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-5f);
    }
    float peak = 0.0f;
    // The curve peaks near t = 0.58, and sampling every hundredth comes close enough to it for the
    // tolerance below.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, engine::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f); // out-back with 1.70158 overshoots by about ten percent
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(engine::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f); // first bounce touches down
}

TEST_F(TweenFixture, SequenceRunsThenAndWithInOrder)
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    std::vector<std::string> order;
    auto& ta = tweens.To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0f);
    auto& tb = tweens.To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 0.5f);
    auto& tc = tweens.To<float>([&] { return c; }, [&](const float& v) { c = v; }, 1.0f, 1.0f);
    ta.OnComplete([&] { order.push_back("a"); });
    tb.OnComplete([&] { order.push_back("b"); });
    tc.OnComplete([&] { order.push_back("c"); });
    auto& seq = tweens.CreateSequence();
    // Append starts at the current end and Join starts beside the last appended tween: a runs from
    // 0 to 1, b from 0 to 0.5 and c from 1 to 2. The callback sits at 2 and adds no length.
    seq.Append(ta).Join(tb).Append(tc).AppendCallback([&] { order.push_back("end"); });
    seq.OnComplete([&] { order.push_back("seq"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(b, 1.0f); // joined: ran alongside a
    EXPECT_LT(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f); // appended: waits for a
    Run(1.5f);
    // b finishes first because it is shorter, though it was added after a. The callback at the end
    // runs before the sequence reports its own completion.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "end", "seq"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, KillStopsWhereItIsOrCompletes)
{
    int completed = 0;
    auto handle = Float(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).Handle();
    Run(0.5f);
    tweens.Kill(handle);
    float stopped = value;
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, stopped);
    EXPECT_EQ(completed, 0);

    auto other = Float(5.0f, 1.0f).OnComplete([&] { ++completed; }).Handle();
    // With true the tween jumps to its end value and runs its completion callback, though no time
    // has passed. The count is 1, not 2, because the first kill ran none.
    tweens.Kill(other, true);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsActive(other));
}

TEST_F(TweenFixture, YoyoLoopsComeBack)
{
    Float(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    Run(0.5f);
    // One frame moves the value by (1/60) / 0.5, about 0.033, so the tolerance allows a frame
    // either side of the turning point.
    EXPECT_NEAR(value, 1.0f, 0.04f);
    Run(0.55f);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST(TweenTargets, TweenDiesWithItsTargetObject)
{
    engine::Engine e;
    engine::GameObject* obj = nullptr;
    e.scenes.SetBuildList({{"T", [&](engine::Scene& s) { obj = &s.CreateObject("o"); }}});
    e.scenes.LoadSceneNow(0);
    float v = 0.0f;
    auto h = e.tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f)
                 .SetTarget(obj)
                 .Handle();
    e.scenes.ActiveScene()->Destroy(*obj);
    // The frame has zero length, so the one-second tween cannot have finished by itself; only
    // losing its target can end it.
    e.Frame(0.0f);
    EXPECT_FALSE(e.tweens.IsActive(h));
}

} // namespace
