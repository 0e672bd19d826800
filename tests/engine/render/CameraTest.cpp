// Cameras: the world's handedness on screen, the field of view, and which camera is the main one.
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

class CameraTest : public ::testing::Test
{
protected:
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override
    {
        engine.scenes.SetBuildList({{"Test", [](Scene&) {}}});
        engine.scenes.LoadSceneNow(0);
        scene = engine.scenes.ActiveScene();
    }
};

TEST_F(CameraTest, RightIsRightUpIsUpAndBehindIsBehind)
{
    auto& camera = scene->CreateObject("cam").AddComponent<Camera>();
    camera.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); // looking along +X; its right is -Z
    const Vec3 eye = camera.transform().Position();
    struct Case
    {
        const char* what;
        Vec3 world;
        float x, y; // -1 left/below of centre, 0 centre, +1 right/above
        bool inFront;
    } cases[] = {
        {"ahead", eye + Vec3(10, 0, 0), 0, 0, true},
        {"to its right", eye + Vec3(10, 0, -3), 1, 0, true},
        {"to its left", eye + Vec3(10, 0, 3), -1, 0, true},
        {"above", eye + Vec3(10, 3, 0), 0, 1, true},
        {"behind", eye + Vec3(-10, 0, 0), 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Vec3 s = camera.WorldToScreenPoint(c.world, 1280, 720);
        EXPECT_EQ(s.z > 0.0f, c.inFront);
        if (!c.inFront)
            continue;
        auto side = [](float v, float mid)
        { return v > mid + 1.0f ? 1.0f : (v < mid - 1.0f ? -1.0f : 0.0f); };
        EXPECT_EQ(side(s.x, 640.0f), c.x);
        EXPECT_EQ(side(s.y, 360.0f), c.y);
        EXPECT_NEAR(s.z, 10.0f, 1e-3f);
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndClamped)
{
    auto& camera = scene->CreateObject("cam").AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    // At 90 degrees, a point 10 m ahead and 10 m up sits on the top edge whatever the aspect.
    EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, 10, 10), 1280, 720).y, 720.0f, 0.5f);
    EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, 10, 10), 400, 800).y, 800.0f, 0.5f);
    camera.fieldOfView = 0.0f; // a slider at its end must not make a broken projection
    const Mat4 p = camera.ProjectionMatrix(16.0f / 9.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(p[i][j]));
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveEnabledCamera)
{
    EXPECT_EQ(Camera::Main(*scene), nullptr);
    auto& other = scene->CreateObject("intro").AddComponent<Camera>();
    GameObject& mainObject = scene->CreateObject("Main Camera");
    mainObject.tag = "MainCamera";
    auto& main = mainObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*scene), &main);
    mainObject.SetActive(false);
    EXPECT_EQ(Camera::Main(*scene), &other);
    mainObject.SetActive(true);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(*scene), &other);
}

} // namespace
