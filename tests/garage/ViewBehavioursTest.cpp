// The showroom and small view behaviours: spinners, the turntable, the garage camera's glide, the
// mirrored reflection probe and the frame-rate label.
#include "GarageFixture.h"

#include "camera/FPSDisplay.h"
#include "camera/MenuCamera.h"
#include "camera/RealtimeReflection.h"
#include "camera/Rotate.h"
#include "camera/RotateObject.h"
#include "camera/StoreCameraMovement.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/ui/Text.h"

using namespace kerbside;

namespace
{
// Runs the view components in small scenes and compares their transforms, angles and label text
// with values worked out by hand. Each test assigns a builder, loads the scene and advances the
// engine by frames of a chosen length, so elapsed time is frames times step: 50 frames of 0.02 s
// make one second. LoadSceneNow is used where settings or checks must come before any frame, and
// Load where the first frame should already have run. Pointers captured by a builder are valid
// until the next load or engine start.
constexpr float kTolerance = 1e-3f;

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the heading from +Z towards +X: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
// The result lies between -180 and 180, so a larger turn would come back wrapped.
float YawOf(const engine::Transform& t)
{
    const engine::Vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
} // namespace

class ViewTest : public GarageTest
{
};

// ---- Spinners ------------------------------------------------------------------------------------

TEST_F(ViewTest, RotateTurnsByItsAmountEveryFrameWhateverTheFrameRate)
{
    for (int fps : {30, 60})
    {
        SCOPED_TRACE(fps);
        Rotate* spinner = nullptr;
        build = [&spinner](engine::Scene& scene)
        { spinner = &scene.CreateObject("Sign").AddComponent<Rotate>(); };
        // Starts a new engine for each rate, so the second round does not build on the first one's
        // scene.
        FreshGame();
        // FreshGame loads no scene, so the pointer is cleared here and set again by the builder in
        // the load that follows.
        spinner = nullptr;
        m_engine->scenes.LoadSceneNow(0);
        // Set after the load and before any frame, so all the frames of the second are counted.
        spinner->y = 1.0f;
        m_engine->RunFrames(fps, 1.0f / static_cast<float>(fps)); // one second
        // The amount is per frame and not scaled by time: one degree a frame gives 30 degrees
        // after a second at 30 fps and 60 at 60 fps.
        EXPECT_NEAR(spinner->transform().EulerAngles().y, static_cast<float>(fps), 0.01f);
    }
}

TEST_F(ViewTest, RotateObjectTurnsAtItsRateTimesSpeed)
{
    struct Case
    {
        engine::Vec3 rotation;
        int speed;
        float yawAfterOneSecond;
    };
    // The yaw is rate times speed times one second: 45 * 0 = 0, 45 * 2 = 90 and -30 * 1 = -30.
    const Case cases[] = {{{0, 45, 0}, 0, 0.0f}, {{0, 45, 0}, 2, 90.0f}, {{0, -30, 0}, 1, -30.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        RotateObject* spinner = nullptr;
        build = [&](engine::Scene& scene)
        {
            spinner = &scene.CreateObject("Wheel").AddComponent<RotateObject>();
            spinner->rotation = c.rotation;
            spinner->speed = c.speed;
        };
        FreshGame();
        m_engine->scenes.LoadSceneNow(0);
        m_engine->RunFrames(50, 0.02f);
        // With no rigid body below it, the component turns its own transform, which is what the
        // next check reads.
        EXPECT_EQ(spinner->childRB, nullptr);
        EXPECT_NEAR(YawOf(spinner->transform()), c.yawAfterOneSecond, 0.05f);
    }
}

TEST_F(ViewTest, RotateObjectTurnsAboutItsOwnOrTheWorldsAxes)
{
    RotateObject* own = nullptr;
    RotateObject* world = nullptr;
    build = [&](engine::Scene& scene)
    {
        // Both lie on their side, so their own up is the world's +X.
        for (RotateObject** spinner : {&own, &world})
        {
            engine::GameObject& object = scene.CreateObject("Spinner");
            // Turning -90 degrees about Z takes up from +Y to +X and leaves forward on +Z. Own and
            // world axes now differ, so the two spinners must end up facing different ways.
            object.transform().SetRotation(engine::AngleAxis(-90.0f, engine::Vec3(0, 0, 1)));
            *spinner = &object.AddComponent<RotateObject>();
            (*spinner)->rotation = engine::Vec3(0, 90, 0);
        }
        // The other spinner keeps the default space, which is its own axes. Neither sets a speed,
        // and the quarter turn expected below takes the default to be 1.
        world->space = RotateObject::Space::World;
    };
    m_engine->scenes.LoadSceneNow(0);
    m_engine->RunFrames(50, 0.02f);
    // About its own up: that axis stays where it was, the forward turns about it.
    ExpectNear(own->transform().Up(), engine::Vec3(1, 0, 0));
    // A turn of 90 degrees about +X carries forward from +Z to -Y.
    ExpectNear(own->transform().Forward(), engine::Vec3(0, -1, 0));
    // About the world's up: the forward turns in the ground plane and the up follows round.
    ExpectNear(world->transform().Forward(), engine::Vec3(1, 0, 0));
    // The same angle about the world's +Y carries up from +X to -Z, and forward from +Z to +X.
    ExpectNear(world->transform().Up(), engine::Vec3(0, 0, -1));
}

TEST_F(ViewTest, RotateObjectTurnsARigidBodyThroughThePhysicsSteps)
{
    // The fixture's engine does not install physics, so this comes before the scene with the body
    // is loaded.
    engine::InstallPhysics(*m_engine);
    RotateObject* spinner = nullptr;
    engine::Rigidbody* body = nullptr;
    build = [&](engine::Scene& scene)
    {
        engine::GameObject& object = scene.CreateObject("Turnstile");
        engine::GameObject& arm = scene.CreateObject("Arm", &object.transform());
        // The body sits on a child and is added before the RotateObject, so it is already there
        // when the component looks for one.
        body = &arm.AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        arm.AddComponent<engine::BoxCollider>();
        spinner = &object.AddComponent<RotateObject>();
        spinner->rotation = engine::Vec3(0, 90, 0);
        spinner->speed = 1;
    };
    m_engine->scenes.LoadSceneNow(0);
    // Found during the load itself, as no frame has run yet.
    EXPECT_EQ(spinner->childRB, body);
    m_engine->RunFrames(50, 0.02f);
    // 90 degrees a second over 50 frames of 0.02 s is a quarter turn, made by the arm's body and
    // not by its parent.
    EXPECT_NEAR(YawOf(body->transform()), 90.0f, 1.0f) << "the body keeps turning rather than holding still";
    ExpectNear(spinner->transform().Forward(), engine::Vec3(0, 0, 1)); // the object itself is not turned
}

// ---- Turntable -----------------------------------------------------------------------------------

class MenuCameraTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        build = [this](engine::Scene& scene)
        {
            m_turntable = &scene.CreateObject("Turntable").AddComponent<MenuCamera>();
            m_car = &scene.CreateObject("Car");
        };
        Load();
        // Set after Load has run its frame, so the turntable has not eased yet and each test
        // starts with x and y at 0.
        m_turntable->target = &m_car->transform();
    }

    /// One finger down, then dragged by `drag` pixels in the next frame.
    void Swipe(engine::Vec2 drag, int fingers = 1)
    {
        // Finger f starts at x = 500 + 50 * f, so two fingers stay 50 pixels apart and move by the
        // same drag.
        for (int f = 0; f < fingers; ++f)
            m_engine->input.TouchDown(f, engine::Vec2(500.0f + 50.0f * f, 500.0f));
        // A frame after each of touch down, move and up lets the turntable see them as separate
        // steps; without it the press and the drag would fall into one frame.
        m_engine->Frame(1.0f / 60.0f);
        for (int f = 0; f < fingers; ++f)
            m_engine->input.TouchMove(f, engine::Vec2(500.0f + 50.0f * f, 500.0f) + drag);
        m_engine->Frame(1.0f / 60.0f);
        // Lifting the fingers leaves no touch behind for the next case in a table.
        for (int f = 0; f < fingers; ++f)
            m_engine->input.TouchUp(f, engine::Vec2(500.0f + 50.0f * f, 500.0f) + drag);
        m_engine->Frame(1.0f / 60.0f);
    }

    MenuCamera* m_turntable = nullptr;
    engine::GameObject* m_car = nullptr;
};

TEST_F(MenuCameraTest, StartsReadyToTurnTowardsItsOpeningAngles)
{
    EXPECT_EQ(MenuCamera::Instance, m_turntable);
    EXPECT_TRUE(m_turntable->canOrbit);
    EXPECT_FLOAT_EQ(m_turntable->velX, -4.0f);
    EXPECT_FLOAT_EQ(m_turntable->velY, 18.0f);
    m_engine->Frame(0.1f);
    // The angle covers a share of the gap equal to the frame time: 18 * 0.1 = 1.8 for y, and -4 *
    // 0.1 = -0.4 for x.
    EXPECT_NEAR(m_turntable->y, 1.8f, 1e-4f);
    EXPECT_NEAR(m_turntable->x, -0.4f, 1e-4f);
    const engine::Quat expected = engine::QuatFromEuler(engine::Vec3(m_turntable->y, -m_turntable->x, 0.0f));
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(m_car->transform().Rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(MenuCameraTest, OneFingerSwipesSetTheAnglesEasedTowards)
{
    struct Case
    {
        engine::Vec2 drag;
        int fingers;
        bool canOrbit;
        float velX;
        float velY;
    };
    // A pixel is worth 2.4 degrees, and dragging down lowers the pitch. A drag of 100 down gives
    // 18 - 240 = -222, held at -20; 100 up gives 258, held at 80.
    const Case cases[] = {
        {{100, 0}, 1, true, -4.0f + 240.0f, 18.0f}, // a 100-pixel swipe adds 240 degrees of yaw
        {{-50, 0}, 1, true, -4.0f - 120.0f, 18.0f}, {{0, -5}, 1, true, -4.0f, 18.0f + 12.0f},
        {{0, 100}, 1, true, -4.0f, -20.0f}, // pitch held at its lowest
        {{0, -100}, 1, true, -4.0f, 80.0f}, // and at its highest
        {{100, 0}, 2, true, -4.0f, 18.0f},  // two fingers do not turn it
        {{100, 0}, 1, false, -4.0f, 18.0f}, // nor does a turntable told to stop
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "drag " << c.drag.x << "," << c.drag.y << " fingers " << c.fingers);
        // Each swipe changes the angles and some cases switch orbiting off, so both are set again
        // before every case.
        m_turntable->SetValues(-4.0f, 18.0f);
        m_turntable->MouseOverQuadrel(c.canOrbit);
        Swipe(c.drag, c.fingers);
        EXPECT_NEAR(m_turntable->velX, c.velX, 1e-3f);
        EXPECT_NEAR(m_turntable->velY, c.velY, 1e-3f);
    }
}

TEST_F(MenuCameraTest, WithoutATargetNothingTurns)
{
    m_turntable->target = nullptr;
    Swipe({100, 0});
    // The swipe is ignored as well as the easing, so no stored turn is waiting when a target is
    // set later.
    EXPECT_FLOAT_EQ(m_turntable->velX, -4.0f);
    EXPECT_FLOAT_EQ(m_turntable->x, 0.0f);
}

TEST(MenuCameraClampTest, AnglesComeBackOneTurnThenClamp)
{
    const struct
    {
        // One turn is added or taken off beyond 360 either way, then the range applies: 370
        // becomes 10, -400 becomes -40 and is held at -20, and 800 becomes 440 and is held at 80.
        float angle, expected;
    } cases[] = {{50, 50}, {100, 80}, {-30, -20}, {-370, -10}, {370, 10}, {-400, -20}, {800, 80}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MenuCamera::ClampAngle(c.angle, -20.0f, 80.0f), c.expected) << c.angle;
}

// ---- Garage camera -------------------------------------------------------------------------------

TEST_F(ViewTest, TheGarageCameraGlidesToAViewpointLookingAtTheCar)
{
    StoreCameraMovement* camera = nullptr;
    build = [&](engine::Scene& scene)
    {
        camera = &scene.CreateObject("Garage camera").AddComponent<StoreCameraMovement>();
        camera->transform().SetPosition(engine::Vec3(0, 1, -8));
        camera->RimPoint = &scene.CreateObject("Rim view");
        camera->RimPoint->transform().SetPosition(engine::Vec3(6, 0.5f, 2));
        camera->GenralPoint = &scene.CreateObject("General view");
        engine::GameObject& car = scene.CreateObject("Car");
        // The builder gives the camera no reference to the car; this component is what sets the
        // car apart from the other objects.
        car.AddComponent<CarItem>();
        car.transform().SetPosition(engine::Vec3(0, 0.5f, 2));
    };
    Load();
    EXPECT_EQ(StoreCameraMovement::Instance, camera);
    const engine::Vec3 car(0, 0.5f, 2);
    // Called before, during and after the glide, since the camera has to keep facing the car while
    // it moves.
    auto looksAtCar = [&]
    {
        const engine::Vec3 toCar = glm::normalize(car - camera->transform().Position());
        ExpectNear(camera->transform().Forward(), toCar);
    };
    looksAtCar();

    camera->MovetoRim();
    m_engine->RunFrames(24, 1.0f / 60.0f); // 0.4 s
    const engine::Vec3 halfway = camera->transform().Position();
    EXPECT_GT(halfway.x, 0.5f);
    // After 0.4 s the camera must be well on its way from x = 0 but not yet at x = 6, which rules
    // out both a jump and a late start.
    EXPECT_LT(halfway.x, 6.0f - 0.1f) << "a glide, not a jump";
    looksAtCar();
    // Half a second more, 0.9 s in all, is enough to arrive.
    m_engine->RunFrames(30, 1.0f / 60.0f);
    ExpectNear(camera->transform().Position(), engine::Vec3(6, 0.5f, 2));
    looksAtCar();

    camera->MovetoDecale(); // no viewpoint set: stays
    m_engine->RunFrames(60, 1.0f / 60.0f);
    ExpectNear(camera->transform().Position(), engine::Vec3(6, 0.5f, 2));
}

// ---- Reflection probe and frame-rate label -------------------------------------------------------

TEST_F(ViewTest, TheProbeIsMirroredBelowTheMainCameraAndCapturedEveryFrame)
{
    engine::ReflectionProbe* probe = nullptr;
    engine::Camera* camera = nullptr;
    build = [&](engine::Scene& scene)
    {
        engine::GameObject& eye = scene.CreateObject("Main camera");
        // Nothing else links the two objects: the reflection component is given no camera, so the
        // tag is what marks this one.
        eye.tag = "MainCamera";
        camera = &eye.AddComponent<engine::Camera>();
        eye.transform().SetPosition(engine::Vec3(3, 5, -7));
        engine::GameObject& mirror = scene.CreateObject("Reflection");
        probe = &mirror.AddComponent<engine::ReflectionProbe>();
        mirror.AddComponent<RealtimeReflection>();
    };
    Load();
    // The height changes sign, 5 to -5, while x and z are copied unchanged.
    ExpectNear(probe->transform().Position(), engine::Vec3(3, -5, -7));
    // Taken after Load's own frame, so the final check counts just the three frames that follow.
    const int captures = probe->CaptureCount();
    camera->transform().SetPosition(engine::Vec3(0, 2, 1));
    m_engine->RunFrames(3);
    ExpectNear(probe->transform().Position(), engine::Vec3(0, -2, 1));
    EXPECT_EQ(probe->CaptureCount(), captures + 3);
}

TEST_F(ViewTest, TheFrameRateLabelShowsWholeFramesPerSecond)
{
    FPSDisplay* display = nullptr;
    build = [&](engine::Scene& scene)
    {
        engine::GameObject& label = scene.CreateObject("FPS");
        display = &label.AddComponent<FPSDisplay>();
        display->display_Text = &label.AddComponent<engine::ui::Text>();
    };
    m_engine->scenes.LoadSceneNow(0);
    m_engine->Frame(0.016f);
    // 1 / 0.016 is 62.5, shown as 62.
    EXPECT_EQ(display->avgFrameRate, 62);
    EXPECT_EQ(display->display_Text->text, "62 FPS");
    m_engine->Frame(0.0f);
    // FrameRate gives 0 for no time, as the table below shows, so the component has to skip such a
    // frame to keep 62 on the label.
    EXPECT_EQ(display->display_Text->text, "62 FPS") << "a frame of no time keeps the last rate";

    // Zero and negative times give 0 instead of a division, 2 seconds gives 0.5 cut to 0, and
    // 1e-12 would give a rate far beyond an int, so it is held at INT_MAX.
    const struct
    {
        float seconds;
        int rate;
    } cases[] = {{0.02f, 50}, {0.25f, 4}, {2.0f, 0}, {0.0f, 0}, {-1.0f, 0}, {1e-12f, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(FPSDisplay::FrameRate(c.seconds), c.rate) << c.seconds;
}

// The label asked for on the command line stays up and counts on through every scene change.
TEST_F(ViewTest, TheFrameRateLabelOnEveryScreenSurvivesASceneChange)
{
    m_engine->scenes.LoadSceneNow(0);
    // The reference is used again after the next load, so the label's object must outlive the
    // scene that was active when it was made.
    FPSDisplay& display = ShowFrameRateOnEveryScreen(*m_engine);
    m_engine->Frame(0.02f);
    EXPECT_EQ(display.display_Text->text, "50 FPS");
    m_engine->scenes.LoadSceneNow(0);
    m_engine->Frame(0.025f);
    m_engine->Frame(0.025f);
    // 1 / 0.025 is 40. The label read 50 before the scene change, so the new text shows that it is
    // still being updated and not merely kept.
    EXPECT_EQ(display.display_Text->text, "40 FPS");
    EXPECT_TRUE(display.display_Text->gameObject().activeInHierarchy());
}
