// The animation controller: clips pose transforms, parameters pick the state, enabling restarts it.
#include "engine/render/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

// The clip moves along x alone between two keys, so a single x value tells both which clip is
// playing and how far it has got: from 0 to 1 over one second, x is 0.5 at half a second.
std::shared_ptr<AnimationClip> Slide(const char* name, float fromX, float toX, float length,
                                     const char* path = "")
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->Curve(path).position = {{0.0f, Vec3(fromX, 0, 0)}, {length, Vec3(toX, 0, 0)}};
    return clip;
}

class AnimatorTest : public ::testing::Test
{
protected:
    Engine engine;
    Animator* animator = nullptr;
    GameObject* door = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    // The animator and door pointers stay null until this has run, because the scene callback
    // creates the objects. Tests add their states, parameters and transitions to the shared
    // controller first.
    void Load(bool enabled = true)
    {
        engine.scenes.SetBuildList({{"Test", [this, enabled](Scene& s)
                                     {
                                         GameObject& o = s.CreateObject("Car");
                                         door = &s.CreateObject("Door", &o.transform());
                                         animator = &o.AddComponent<Animator>();
                                         animator->controller = controller;
                                         animator->SetEnabled(enabled);
                                     }}});
        engine.scenes.LoadSceneNow(0);
    }
    float X() const { return animator->transform().LocalPosition().x; }
    // Runs frames of 10 ms. Rounding, not truncating, keeps a product that lands just under a
    // whole number from losing a frame: 0.35 seconds gives 35 frames.
    void Step(float seconds) { engine.RunFrames(static_cast<int>(std::round(seconds * 100.0f)), 0.01f); }
};

TEST_F(AnimatorTest, ClipPosesChildByPathWithSlerpedRotation)
{
    AnimationClip clip;
    clip.length = 1.0f;
    TransformCurve& c = clip.Curve("Door");
    c.rotation = {{0.0f, QuatFromEuler(Vec3(0, 0, 0))}, {1.0f, QuatFromEuler(Vec3(0, 90, 0))}};
    c.scale = {{0.0f, Vec3(1)}, {1.0f, Vec3(3)}};
    Load();
    // Sampled directly, with no states in the controller to pose anything. Halfway, the turn from
    // 0 to 90 degrees is at 45 and the scale from 1 to 3 is at 2.
    clip.Sample(animator->transform(), 0.5f);
    EXPECT_NEAR(door->transform().LocalEulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(door->transform().LocalScale().x, 2.0f, 1e-5f);
    clip.Sample(animator->transform(), 7.0f); // past the end holds the last key
    EXPECT_NEAR(door->transform().LocalEulerAngles().y, 90.0f, 0.01f);
}

TEST_F(AnimatorTest, BooleanAndIntegerParametersChooseTheState)
{
    const int idle = controller->AddState("Idle", Slide("idle", 0, 0, 1));
    const int open = controller->AddState("Open", Slide("open", 0, 1, 1));
    const int shut = controller->AddState("Closed", Slide("close", 1, 0, 1));
    controller->AddParameter("reached", AnimatorParameterType::Bool);
    controller->AddParameter("EtatAnim", AnimatorParameterType::Int);
    // The integer is never 1 in this test, so Open can be entered only through the boolean below.
    controller->AddTransition(kAnyState, open, {{"EtatAnim", ConditionMode::Equals, 1}}, 0.0f);
    controller->AddTransition(kAnyState, shut, {{"EtatAnim", ConditionMode::Equals, 2}}, 0.0f);
    controller->AddTransition(idle, open, {{"reached", ConditionMode::If, 0}}, 0.0f);
    Load();

    Step(0.5f);
    EXPECT_EQ(animator->CurrentState(), idle);
    animator->SetBool("reached", true);
    EXPECT_TRUE(animator->GetBool("reached"));
    Step(0.5f);
    EXPECT_EQ(animator->CurrentState(), open);
    // At one unit a second a frame moves x by 0.01, so the tolerance allows two frames of lag in
    // the switch.
    EXPECT_NEAR(X(), 0.5f, 0.02f);
    Step(1.0f);
    // Open has now run for about 1.5 seconds, past its one-second clip, and x stays at the last
    // key instead of looping.
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
    animator->SetInteger("EtatAnim", 2);
    Step(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    // The integer still equals 2 on each of these frames. If the any-state transition kept
    // re-entering Closed, x would stick near 1 instead of reaching 0.75.
    EXPECT_NEAR(X(), 0.75f, 0.02f);
    EXPECT_EQ(animator->GetInteger("EtatAnim"), 2);
}

TEST_F(AnimatorTest, ExitTimeWaitsAndCrossFadeBlends)
{
    const int a = controller->AddState("A", Slide("a", 0, 0, 1));
    const int b = controller->AddState("B", Slide("b", 10, 10, 1));
    // With no conditions, the exit time alone starts this transition.
    controller->AddTransition(a, b, {}, 0.5f).exitTime = 1.0f;
    Load();
    Step(0.9f);
    EXPECT_EQ(animator->CurrentState(), a);
    Step(0.35f); // past the exit time, a quarter second into the half-second fade
    // The destination counts as the current state while the fade is still running.
    EXPECT_EQ(animator->CurrentState(), b);
    EXPECT_TRUE(animator->IsInTransition());
    // About 1.25 seconds in, the fade is half done and x is near 5; the wide bounds only rule out
    // either clip playing alone.
    EXPECT_GT(X(), 2.0f);
    EXPECT_LT(X(), 8.0f);
    Step(0.5f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, EnablingRestartsFromTheDefaultStateKeepingParameters)
{
    // An obstacle's fall plays when its controller is enabled on contact, not before.
    controller->AddState("Fall", Slide("fall", 0, 2, 1));
    controller->AddParameter("hits", AnimatorParameterType::Int, 0);
    Load(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Set while disabled, and different from the default of 0, so a reset on enabling would show.
    animator->SetInteger("hits", 3);
    animator->SetEnabled(true);
    Step(0.5f);
    EXPECT_NEAR(X(), 1.0f, 0.03f);
    animator->SetEnabled(false);
    Step(0.3f);
    EXPECT_NEAR(X(), 1.0f, 0.03f); // disabled: the pose holds
    animator->SetEnabled(true);
    // No frame runs after enabling, so the rewind from about half a second must happen within
    // SetEnabled itself.
    EXPECT_NEAR(animator->StateTime(), 0.0f, 1e-6f);
    EXPECT_EQ(animator->GetInteger("hits"), 3);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing)
{
    controller->AddState("Idle", nullptr);
    controller->AddParameter("ingaradge", AnimatorParameterType::Bool);
    Load();
    LogCapture log;
    animator->SetBool("nosuch", true);
    // The name exists but holds a boolean, so the 1 must not be converted to true.
    animator->SetInteger("ingaradge", 1);
    EXPECT_TRUE(log.Contains("Parameter 'nosuch' does not exist."));
    EXPECT_TRUE(log.Contains("'ingaradge'"));
    EXPECT_FALSE(animator->GetBool("ingaradge"));
    EXPECT_FALSE(animator->GetBool("nosuch"));
}

TEST(AnimatorNoController, RunsWithoutOne)
{
    Engine engine;
    Animator* animator = nullptr;
    engine.scenes.SetBuildList(
        {{"Test", [&](Scene& s) { animator = &s.CreateObject("a").AddComponent<Animator>(); }}});
    engine.scenes.LoadSceneNow(0);
    engine.RunFrames(3);
    // With no controller, -1 stands for no state.
    EXPECT_EQ(animator->CurrentState(), -1);
    EXPECT_TRUE(animator->CurrentStateName().empty());
}

} // namespace
