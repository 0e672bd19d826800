// The follow camera's pivot: finding the car, following it, the pitch clamp of its offset and the
// easing of its rotation; and the roll-removing helper.
#include "RigFixture.h"

#include <cmath>

namespace kerbside::test
{
namespace
{

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(FollowPlayer, FindsTheCarByItsRecordAndRestoresTheTimeScaleBeforeTheFirstFrame)
{
    // A paused game left behind by the scene before must not freeze the level.
    RigFixture rig([](RigFixture& r, engine::Scene&) { r.engine.time.timeScale = 0.0f; });
    EXPECT_EQ(rig.engine.time.timeScale, 1.0f);
    EXPECT_EQ(rig.follow->player, &rig.item->transform());
    EXPECT_EQ(FollowPlayer::instance, rig.follow);
    ExpectNear(rig.pivot->transform().Position(), Vec3(3.0f, 0.0f, 7.0f));
}

TEST(FollowPlayer, StaysOnTheCarAsItDrivesAndTurnsTowardsItsHeading)
{
    // The record sits on a body model inside the car: the pivot must follow the car, not the
    // model's own (unchanging) rotation.
    RigFixture rig;
    rig.car->transform().SetPosition(Vec3(-4.0f, 0.5f, 12.0f));
    rig.car->transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    rig.follow->offset = Vec3(10.0f, 30.0f, 0.0f);
    rig.Frame();
    ExpectNear(rig.pivot->transform().Position(), Vec3(-4.0f, 0.5f, 12.0f));
    EXPECT_LT(
        DegreesBetween(rig.pivot->transform().Rotation(), engine::QuatFromEuler(Vec3(10.0f, 120.0f, 0.0f))),
        0.1f);
    ExpectNear(rig.follow->playerRotation, Vec3(10.0f, 120.0f, 0.0f));
}

TEST(FollowPlayer, ClampsThePitchOfItsOffsetAndStoresItBack)
{
    struct Case
    {
        float pitch;
        float clamped;
    };
    for (const Case c : {Case{-40.0f, -10.0f}, Case{-10.0f, -10.0f}, Case{25.0f, 25.0f}, Case{60.0f, 60.0f},
                         Case{75.0f, 60.0f}})
    {
        SCOPED_TRACE(c.pitch);
        RigFixture rig;
        rig.follow->offset = Vec3(c.pitch, 15.0f, 0.0f);
        rig.Frame();
        ExpectNear(rig.follow->offset, Vec3(c.clamped, 15.0f, 0.0f));
        EXPECT_LT(DegreesBetween(rig.pivot->transform().Rotation(),
                                 engine::QuatFromEuler(Vec3(c.clamped, 15.0f, 0.0f))),
                  0.1f);
    }
}

TEST(FollowPlayer, DampingTimesFrameTimeSnapsFreezesOrEasesTheRotation)
{
    struct Case
    {
        const char* what;
        float damping;
        float remainingMin, remainingMax; ///< degrees left to the target after one frame
    };
    const Case cases[] = {
        {"factor of one snaps", 60.0f, 0.0f, 0.1f},
        {"factor above one snaps", 500.0f, 0.0f, 0.1f},
        {"zero freezes", 0.0f, 89.9f, 90.1f},
        {"a tenth eases part way", 6.0f, 70.0f, 85.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RigFixture rig;
        rig.follow->damping = c.damping;
        rig.follow->offset = Vec3(0.0f, 90.0f, 0.0f); // the pivot starts at yaw 0
        rig.Frame();
        const float remaining = DegreesBetween(rig.pivot->transform().Rotation(), rig.PivotTarget());
        EXPECT_GE(remaining, c.remainingMin);
        EXPECT_LE(remaining, c.remainingMax);
    }
}

TEST(FollowPlayer, ATargetWhoseQuaternionHasTheOtherSignIsReachedTheShortWay)
{
    // A yaw offset of 360 is the pivot's own rotation written with the opposite sign; a blend half
    // way towards it must not swing round or collapse to an invalid rotation.
    RigFixture rig;
    rig.follow->damping = 30.0f; // half way each frame
    rig.follow->offset = Vec3(0.0f, 360.0f, 0.0f);
    rig.Frame();
    const Quat q = rig.pivot->transform().Rotation();
    ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    EXPECT_LT(DegreesBetween(q, Quat(1, 0, 0, 0)), 0.1f);
}

TEST(BoundRotation, RemovesOnlyTheRollAndOnlyWhenAsked)
{
    for (bool z : {true, false})
    {
        SCOPED_TRACE(z);
        BoundRotation* bound = nullptr;
        RigFixture rig(
            [&bound, z](RigFixture&, engine::Scene& scene)
            {
                bound = &scene.CreateObject("Level").AddComponent<BoundRotation>();
                bound->z = z;
            });
        const Vec3 tilted(20.0f, 30.0f, 40.0f);
        bound->transform().SetEulerAngles(tilted);
        rig.Frame();
        ExpectNear(bound->transform().EulerAngles(), z ? Vec3(20.0f, 30.0f, 0.0f) : tilted, 0.01f);
    }
}

} // namespace
} // namespace kerbside::test
