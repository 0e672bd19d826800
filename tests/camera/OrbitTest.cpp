// The touch orbit: a one-finger drag on free screen space turns the view; a second finger, a held
// pedal, a finger on the UI or a preset without orbit leave it alone.
#include "RigFixture.h"

namespace kerbside::test
{
namespace
{

// Yaw is the dragged share of the width times 180 degrees times speed, and pitch is the share of
// the height times 90, with up negative. Row one: 480 / 1920 * 180 = 45 and -(108 / 1080 * 90) =
// -9.
TEST(CameraFollowScript, ADragTurnsTheViewByTheScreenFractionTimesTheSpeed)
{
    struct Case
    {
        float speed;
        Vec2 from;   ///< pixels on the 1920 x 1080 screen, clear of the corner panel
        Vec2 by;     ///< pixels dragged
        float yaw;   ///< degrees expected
        float pitch; ///< degrees expected
    };
    const Case cases[] = {
        {1.0f, {1000.0f, 500.0f}, {480.0f, 108.0f}, 45.0f, -9.0f},       // a quarter of the width, a tenth up
        {1.0f, {1920.0f, 1000.0f}, {-1920.0f, -432.0f}, -180.0f, 36.0f}, // the whole width: half round
        {2.0f, {1000.0f, 500.0f}, {480.0f, 0.0f}, 90.0f, 0.0f},
        {0.5f, {1500.0f, 700.0f}, {-960.0f, -216.0f}, -45.0f, 9.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.yaw);
        RigFixture rig;
        rig.orbit->speed = c.speed;
        // The press has a frame of its own before the move, so the orbit has a start point to
        // measure from.
        rig.Drag(c.from, c.from + c.by);
        EXPECT_NEAR(rig.orbit->xAngle, c.yaw, 1e-3f);
        EXPECT_NEAR(rig.orbit->yAngle, c.pitch, 1e-3f);
        EXPECT_NEAR(rig.follow->offset.y, c.yaw, 1e-3f);
        EXPECT_NEAR(rig.follow->offset.x, c.pitch, 1e-3f);
        // The rig's damping is high enough to reach the target within a frame, so the new offset
        // must already show in the pivot's rotation.
        EXPECT_LT(DegreesBetween(rig.pivot->transform().Rotation(), rig.PivotTarget()), 0.1f);
    }
}

// Both drags cover the same pixels, so only the yaw kept from the first, 45, can bring the second
// to 90.
TEST(CameraFollowScript, ASecondDragCarriesOnFromWhereTheLastOneLeftTheView)
{
    RigFixture rig;
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f));
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f));
    EXPECT_NEAR(rig.orbit->xAngle, 90.0f, 1e-3f);
    EXPECT_NEAR(rig.follow->offset.y, 90.0f, 1e-3f);
}

TEST(CameraFollowScript, NothingTurnsWhileSuspendedAndTheOrbitComesBackAfterwards)
{
    struct Case
    {
        const char* what;
        // Applied before and after the blocked drag; empty where the drag itself is what must be
        // ignored.
        std::function<void(RigFixture&)> suspend, resume;
        std::function<void(RigFixture&)> drag;
    };
    // Worth yaw 45 and pitch -9. It serves both as the drag that must do nothing and as the proof
    // that the orbit works again.
    auto freeDrag = [](RigFixture& r)
    { r.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 108.0f)); };
    auto nothing = [](RigFixture&) {};
    const Case cases[] = {
        {"accelerator held", [](RigFixture& r) { r.driver->Foward(true); },
         [](RigFixture& r) { r.driver->Foward(false); }, freeDrag},
        {"brake held", [](RigFixture& r) { r.driver->HandBreak(true); },
         [](RigFixture& r) { r.driver->ResetTireTorques(); }, freeDrag},
        {"a control touched", [](RigFixture& r) { r.driver->StopCameraMove(true); },
         [](RigFixture& r) { r.driver->StopCameraMove(false); }, freeDrag},
        {"preset without orbit", [](RigFixture& r) { r.orbit->can = false; },
         [](RigFixture& r) { r.orbit->can = true; }, freeDrag},
        {"window of no size", [](RigFixture& r) { r.engine.screen.width = 0; },
         [](RigFixture& r) { r.engine.screen.width = 1920; }, freeDrag},
        {"second finger down", nothing, nothing,
         [](RigFixture& r)
         {
             // Finger 1 covers its whole distance while finger 2 is down. It then lifts where it
             // stopped, so that distance must not be applied late, once it is the only finger
             // left.
             r.Down(1, RigFixture::kFree);
             r.Down(2, Vec2(1500.0f, 900.0f));
             r.Move(1, RigFixture::kFree + Vec2(480.0f, 108.0f));
             r.Up(2, Vec2(1500.0f, 900.0f));
             r.Up(1, RigFixture::kFree + Vec2(480.0f, 108.0f));
         }},
        {"finger on the UI", nothing, nothing,
         [](RigFixture& r) { r.Drag(RigFixture::kOnPanel, RigFixture::kOnPanel + Vec2(100.0f, 100.0f)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RigFixture rig;
        // Differs from the orbit's own angles, which are 0, so even a blocked drag that merely
        // wrote those angles back would be caught.
        rig.follow->offset = Vec3(12.0f, 34.0f, 0.0f);
        c.suspend(rig);
        c.drag(rig);
        EXPECT_EQ(rig.follow->offset, Vec3(12.0f, 34.0f, 0.0f));
        EXPECT_EQ(rig.orbit->xAngle, 0.0f);
        EXPECT_EQ(rig.orbit->yAngle, 0.0f);

        // The drag goes on from the orbit's stored angles and not from the offset: yaw ends at 0 +
        // 45, not 34 + 45.
        c.resume(rig);
        freeDrag(rig);
        EXPECT_NEAR(rig.follow->offset.y, 45.0f, 1e-3f);
        EXPECT_NEAR(rig.follow->offset.x, -9.0f, 1e-3f);
    }
}

// A press on the UI leaves the stored start untouched, both its point and its angle. The move to x
// 520 is therefore measured from x 1000 and yaw 0, which gives -480 * 180 / 1920 = -45, and the 45
// degrees of the first drag are not added.
TEST(CameraFollowScript, ADragThatBeganOnTheUIIsMeasuredFromThePreviousDragsStart)
{
    RigFixture rig;
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f)); // yaw 45, started at x 1000
    rig.Down(1, RigFixture::kOnPanel);                                   // on the panel: not a start
    rig.Move(1, Vec2(520.0f, 500.0f));                                   // off it, onto the view
    EXPECT_NEAR(rig.orbit->xAngle, (520.0f - 1000.0f) * 180.0f / 1920.0f, 1e-3f);
    EXPECT_NEAR(rig.follow->offset.y, -45.0f, 1e-3f);
}

// The orbit's yAngle runs on without a limit while the follow camera clamps the offset to 60.
// Dragging 900 of 1080 pixels gives 75, so the first 15 degrees of the way back only use up the
// excess and the view stands still.
TEST(CameraFollowScript, PitchDraggedPastTheTopStaysThereUntilTheDragComesBackUnderIt)
{
    RigFixture rig;
    rig.Drag(Vec2(1000.0f, 1000.0f), Vec2(1000.0f, 100.0f)); // down 900 pixels: pitch 75
    EXPECT_NEAR(rig.orbit->yAngle, 75.0f, 1e-3f);
    EXPECT_NEAR(rig.follow->offset.x, 60.0f, 1e-3f);
    const Quat atTop = rig.pivot->transform().Rotation();
    EXPECT_LT(DegreesBetween(atTop, engine::QuatFromEuler(Vec3(60.0f, 0.0f, 0.0f))), 0.1f);

    rig.Drag(Vec2(1000.0f, 100.0f), Vec2(1000.0f, 208.0f)); // up 108: pitch 66, still above the top
    EXPECT_NEAR(rig.orbit->yAngle, 66.0f, 1e-3f);
    EXPECT_LT(DegreesBetween(rig.pivot->transform().Rotation(), atTop), 0.1f);

    // 120 / 1080 * 90 = 10 degrees, from 66 to 56, which is below the clamp, so the offset and the
    // pivot follow the finger again.
    rig.Drag(Vec2(1000.0f, 208.0f), Vec2(1000.0f, 328.0f)); // up 120 more: pitch 56
    EXPECT_NEAR(rig.follow->offset.x, 56.0f, 1e-3f);
    EXPECT_LT(
        DegreesBetween(rig.pivot->transform().Rotation(), engine::QuatFromEuler(Vec3(56.0f, 0.0f, 0.0f))),
        0.1f);
}

} // namespace
} // namespace kerbside::test
