// The change-view button: presets step and wrap, only the third lets the finger orbit, and a preset
// replaces whatever the orbit had done.
#include "RigFixture.h"

namespace kerbside::test
{
namespace
{

TEST(CameraAngleManager, StepsThroughThePresetsAndWrapsToTheFirstWithTheOrbitOff)
{
    RigFixture rig;
    EXPECT_TRUE(rig.orbit->can); // the level opens on the rig's own view with the orbit allowed
    struct Step
    {
        int index;
        bool orbit;
        Vec3 offset;
        const char* name;
    };
    const Step steps[] = {
        {1, false, Vec3(20, 0, 0), "High"},
        {2, true, Vec3(35, 90, 0), "Orbit"},
        {0, false, Vec3(5, 0, 0), "Behind"},
        {1, false, Vec3(20, 0, 0), "High"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        rig.angles->ChangeOffset();
        rig.Frame();
        EXPECT_EQ(rig.angles->index, s.index);
        EXPECT_EQ(rig.orbit->can, s.orbit);
        EXPECT_EQ(rig.follow->offset, s.offset);
        EXPECT_EQ(rig.angles->anglename->text, s.name);
        EXPECT_LT(DegreesBetween(rig.pivot->transform().Rotation(), engine::QuatFromEuler(s.offset)), 0.1f);
    }
}

TEST(CameraAngleManager, APresetReplacesTheOrbitAndALaterDragStartsFromTheStoredAngles)
{
    RigFixture rig;
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f)); // orbit yaw 45
    rig.angles->ChangeOffset();                                          // preset 1: orbit off
    EXPECT_EQ(rig.follow->offset, Vec3(20, 0, 0));
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f));
    EXPECT_EQ(rig.follow->offset, Vec3(20, 0, 0));

    rig.angles->ChangeOffset(); // preset 2: orbit on, and the next drag goes on from yaw 45, pitch 0
    rig.Drag(RigFixture::kFree, RigFixture::kFree + Vec2(480.0f, 0.0f));
    EXPECT_NEAR(rig.follow->offset.y, 90.0f, 1e-3f);
    EXPECT_NEAR(rig.follow->offset.x, 0.0f, 1e-3f);
}

TEST(CameraAngleManager, ARigWithoutPresetsNamesOrLabelKeepsWorking)
{
    struct Case
    {
        const char* what;
        std::function<void(CameraAngleManager&)> set;
        int indexAfterTwoPresses;
        Vec3 offsetAfterTwoPresses;
    };
    const Case cases[] = {
        {"no presets", [](CameraAngleManager& m) { m.offsets.clear(); }, 0, Vec3(12, 34, 0)},
        {"fewer names than presets", [](CameraAngleManager& m) { m.anglenames.resize(1); }, 2,
         Vec3(35, 90, 0)},
        {"no label", [](CameraAngleManager& m) { m.anglename = nullptr; }, 2, Vec3(35, 90, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RigFixture rig;
        rig.follow->offset = Vec3(12, 34, 0);
        c.set(*rig.angles);
        rig.angles->ChangeOffset();
        rig.angles->ChangeOffset();
        rig.Frame();
        EXPECT_EQ(rig.angles->index, c.indexAfterTwoPresses);
        EXPECT_EQ(rig.follow->offset, c.offsetAfterTwoPresses);
    }
}

} // namespace
} // namespace kerbside::test
