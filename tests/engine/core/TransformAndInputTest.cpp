/*
 * Checks the engine's rotation convention, the transform hierarchy, per-frame input and the link
 * filter against values worked out by hand. The transform tests build a small scene through the
 * engine and read world poses after each change. The input tests queue raw events and then call
 * BeginFrame, which turns them into the state the getters report for that frame. Several checks
 * deliberately read without a new BeginFrame, to pin down which changes act at once and which wait
 * for the next frame.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using engine::Vec3;

// Compares each component on its own, so a failure shows which axis is off. The default tolerance
// covers float rounding in the quaternion maths.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerConvention, YawPitchRollAndReadBackIn0To360)
{
    // Positive yaw turns forward (+Z) towards right (+X); positive pitch tips the nose down.
    ExpectNear(engine::QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(engine::QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    // Positive roll lifts right (+X) towards up (+Y).
    ExpectNear(engine::QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    struct Case
    {
        Vec3 in;
        Vec3 out;
    };
    // Angles come back wrapped into 0 to 360: -90 reads as 270, 370 as 10 and -10 as 350. Pitch
    // stays within 30 degrees of level, well away from straight up or down, where yaw and roll can
    // no longer be told apart.
    for (Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{0, -90, 0}, {0, 270, 0}},
                   Case{{-10, 370, 0}, {350, 10, 0}}, Case{{30, 200, 350}, {30, 200, 350}}})
    {
        ExpectNear(engine::EulerFromQuat(engine::QuatFromEuler(c.in)), c.out, 1e-2f);
    }
}

TEST(Transforms, ParentingKeepsOrMovesTheWorldPose)
{
    engine::Engine e;
    engine::GameObject *parent = nullptr, *child = nullptr;
    e.scenes.SetBuildList({{"T", [&](engine::Scene& s)
                            {
                                parent = &s.CreateObject("p");
                                child = &s.CreateObject("c");
                            }}});
    e.scenes.LoadSceneNow(0);
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    child->transform().SetPosition({10, 0, 5});
    child->transform().SetParent(&parent->transform());
    ExpectNear(child->transform().Position(), {10, 0, 5});
    // The child sits 5 along world +Z from the parent. The parent's yaw of 90 carries its own -X
    // onto world +Z, so the same offset is -5 along local x.
    ExpectNear(child->transform().LocalPosition(), {-5, 0, 0});
    EXPECT_EQ(parent->transform().Find("c"), &child->transform());
    // Moving the parent by -10 in x must carry the child from x = 10 to x = 0 while its z stays 5.
    parent->transform().SetPosition({0, 0, 0});
    ExpectNear(child->transform().Position(), {0, 0, 5});
    ExpectNear(parent->transform().Forward(), {1, 0, 0});
}

TEST(Transforms, CachedWorldPosesFollowEveryChangeAboveThem)
{
    // Three levels deep, each world value read (and so cached) before each change above it.
    engine::Engine e;
    engine::GameObject *a = nullptr, *b = nullptr, *c = nullptr, *other = nullptr;
    e.scenes.SetBuildList({{"T", [&](engine::Scene& s)
                            {
                                a = &s.CreateObject("a");
                                b = &s.CreateObject("b", &a->transform());
                                c = &s.CreateObject("c", &b->transform());
                                other = &s.CreateObject("other");
                            }}});
    e.scenes.LoadSceneNow(0);
    engine::Transform& tc = c->transform();
    b->transform().SetLocalPosition({0, 0, 2});
    tc.SetLocalPosition({1, 0, 0});
    ExpectNear(tc.Position(), {1, 0, 2});

    a->transform().SetPosition({5, 0, 0});
    ExpectNear(tc.Position(), {6, 0, 2});
    a->transform().SetEulerAngles({0, 90, 0}); // +Z turns to +X, +X to -Z
    // The offset from a was (1, 0, 2). Turned by the yaw it becomes (2, 0, -1), and adding a's
    // position (5, 0, 0) gives (7, 0, -1).
    ExpectNear(tc.Position(), {7, 0, -1});
    ExpectNear(tc.Forward(), {1, 0, 0});
    b->transform().SetLocalScale({2, 2, 2});
    // b itself stays at (7, 0, 0), as its scale affects only what is below it. The child's local x
    // of 1 doubles to 2 and points along world -Z.
    ExpectNear(tc.Position(), {7, 0, -2});
    ExpectNear(tc.LossyScale(), {2, 2, 2});
    ExpectNear(tc.InverseTransformPoint(tc.Position()), {0, 0, 0});

    // Re-parenting under a moved object keeps the world pose, then follows the new parent.
    other->transform().SetPosition({0, 3, 0});
    tc.SetParent(&other->transform());
    ExpectNear(tc.Position(), {7, 0, -2});
    other->transform().Translate({0, 1, 0});
    ExpectNear(tc.Position(), {7, 1, -2});
    a->transform().SetPosition({100, 0, 0});
    ExpectNear(tc.Position(), {7, 1, -2}); // the old parent no longer moves it
}

TEST(InputFrames, TapWithinOneFrameIsSeenDownThenUp)
{
    engine::Input input;
    // Both events arrive before the first BeginFrame. They must be spread over two frames, or code
    // that polls once per frame would miss the start of a quick tap.
    input.TouchDown(3, {100, 200});
    input.TouchUp(3, {100, 200});
    input.BeginFrame(1.0f / 60.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    input.BeginFrame(1.0f / 60.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputFrames, KeysDownThisFrameAndHeld)
{
    engine::Input input;
    input.KeyDown(engine::Key::G);
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::G));
    EXPECT_TRUE(input.GetKey(engine::Key::G));
    // With no new event the press edge lasts one frame, while the held state stays until the key
    // goes up.
    input.BeginFrame(0.016f);
    EXPECT_FALSE(input.GetKeyDown(engine::Key::G));
    EXPECT_TRUE(input.GetKey(engine::Key::G));
    input.KeyUp(engine::Key::G);
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetKeyUp(engine::Key::G));
    EXPECT_FALSE(input.GetKey(engine::Key::G));
}

// A view over the game takes the keys: held keys, the keyboard axis and the pad read as let go for
// everyone else, and the keys come back a frame after it gives them up, so its closing key is its own.
TEST(InputFrames, TakenKeysReachOnlyTheViewThatTookThem)
{
    engine::Input input;
    input.KeyDown(engine::Key::Right);
    input.GamepadButtonDown(engine::GamepadButton::B);
    // Half a second of frames lets the keyboard axis build up first, so the later zero shows that
    // it really fell back.
    for (int i = 0; i < 30; ++i)
        input.BeginFrame(1.0f / 60.0f);
    input.TakeKeys(true);
    // No BeginFrame lies between taking the keys and these reads, so the taking must act at once.
    EXPECT_FALSE(input.GetKey(engine::Key::Right));
    EXPECT_FALSE(input.GetGamepadButton(engine::GamepadButton::B));
    for (int i = 0; i < 30; ++i)
        input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);

    input.KeyDown(engine::Key::Escape);
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_FALSE(input.AnyKeyDown());
    ASSERT_TRUE(input.TakenKeyDown(engine::Key::Escape));
    // Giving the keys back waits for the next BeginFrame. If it acted at once, the game would see
    // the same Escape press that closed the view.
    input.TakeKeys(false);
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape)) << "the closing key stays the view's this frame";
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_FALSE(input.KeysTaken());
    EXPECT_TRUE(input.GetKey(engine::Key::Right)) << "a key still held counts again";
    EXPECT_TRUE(input.GetKey(engine::Key::Escape));
}

TEST(InputFrames, VirtualAxisWinsOverKeysUntilCleared)
{
    engine::Input input;
    input.KeyDown(engine::Key::Right);
    for (int i = 0; i < 30; ++i)
        input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    input.SetVirtualAxis("Horizontal", -0.4f);
    // The virtual value replaces the keyboard's 1.0 rather than adding to it, which would give
    // 0.6. Both setting and clearing show without a new frame.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.4f);
    input.ClearVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST(Platform, OnlyHttpAndHttpsLinksOpen)
{
    engine::HeadlessPlatform p;
    struct Case
    {
        const char* url;
        bool ok;
    };
    // The scheme is matched without regard to case. Other schemes, a broken scheme, a space in the
    // address and a missing host are all refused.
    for (Case c :
         {Case{"https://example.com/app", true}, Case{"HTTP://example.com", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"ht;tp://x", false},
          Case{"https://a b", false}, Case{"https://", false}, Case{"", false}})
    {
        EXPECT_EQ(p.OpenURL(c.url), c.ok) << c.url;
    }
    // Refused addresses must not be recorded either, so only the two accepted ones remain in the
    // list.
    EXPECT_EQ(p.openedUrls.size(), 2u);
}

} // namespace
