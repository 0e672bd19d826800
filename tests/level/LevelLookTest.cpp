// What a player sees of the level, through the game's own scene and its on-screen controls: a night
// that is dark with its lamps lit, the rear-view mirror in reverse, and a hit that is felt.
#include "LevelWorld.h"

#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "level/Layers.h"
#include "scenes/GameplayHud.h"

namespace kerbside::test
{
namespace
{

// The tests set up a LevelWorld, bring it to a running level with Start, then work it through
// taps, held touches and simulated time. They read the outcome from the render settings, the
// cameras, the HUD and the materials. Decoration and obstacles go into the options before the
// world is constructed, and a screen size is set before Start loads the level. Brightness reduces
// a colour to one weighted figure, green counting most, so that day and night or sky and ground
// can be compared.
float Brightness(const engine::Color& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The stored keys are written before Load, and the engine button is tapped only after half a
// second of play. The tests that drive depend on that tap.
void Start(LevelWorld& world, int level = 1, int mode = 1)
{
    world.Set(keys::FirstTimeControls, 1);
    world.Set(keys::CurrentLevel, level);
    world.Set(keys::Mode, mode);
    world.Load();
    world.Seconds(0.5f);
    world.Tap("EngineButtonLeft"); // a level starts with the engine off
}

TEST(NightLook, TheSkyAndHazeFollowTheModesBackgroundAndTheLampsLightOnlyAtNight)
{
    LevelWorldOptions options;
    Decoration lamp;
    lamp.kind = DecorationKind::Lamp;
    // The position is on the ground plane, the second number running along the car's way; the
    // height is in size.y.
    lamp.pose.position = {-4.0f, 8.0f};
    lamp.size = {0.3f, 6.0f, 0.3f};
    lamp.solid = true;
    options.decoration.push_back(lamp);
    for (const bool night : {false, true})
    {
        SCOPED_TRACE(night ? "night" : "day");
        LevelWorld world(options);
        // Level and mode change together: level 25 goes with mode 3 for the night, level 5 with
        // mode 1 for the day.
        Start(world, night ? 25 : 5, night ? 3 : 1);
        const ModeManager& modes = *world.refs.modes;
        const engine::RenderSettings& look = engine::RenderSettings::For(*world.engine.scenes.ActiveScene());
        const engine::Color background = night ? modes.nightCameraColorBG : modes.dayCameraColorBG;
        EXPECT_EQ(look.skyHorizonColor, background) << "the camera's background is what is drawn behind";
        EXPECT_EQ(look.fogColor, background) << "distance fades into the sky, not into a daytime haze";
        EXPECT_LT(Brightness(look.skyTopColor), Brightness(look.skyHorizonColor));
        EXPECT_LT(Brightness(look.ambientGroundColor), Brightness(look.ambientSkyColor));

        // The lamp's light must be found by day as well, when it is switched off; its absence
        // would fail the next check in either round.
        engine::GameObject* lampLight = world.FindAny("LampLight");
        ASSERT_NE(lampLight, nullptr);
        EXPECT_EQ(lampLight->activeSelf(), night);
        const engine::Light* light = lampLight->GetComponent<engine::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->type, engine::LightType::Spot);
        // Forward has length 1, so a y below -0.99 means within about 8 degrees of straight down.
        EXPECT_LT(lampLight->transform().Forward().y, -0.99f)
            << "the pool falls on the ground below the lamp";
        EXPECT_GT(light->range, lamp.size.y) << "it reaches the ground";
    }
    // The night is dark: its sky and ambient are a small share of the day's.
    LevelWorld world(options);
    Start(world);
    const ModeManager& modes = *world.refs.modes;
    // The manager holds the day and the night colours side by side, so this day level is enough to
    // compare them.
    EXPECT_LT(Brightness(modes.nightCameraColorBG), 0.15f * Brightness(modes.dayCameraColorBG));
    EXPECT_LT(Brightness(modes.nightambientColor), 0.3f * Brightness(modes.dayambientColor));
}

TEST(RearViewMirror, InReverseItLooksBackMirroredInsideItsFrameOnAnyScreen)
{
    // One screen is 16:9 and the other 20:9, so a mirror placed for a single shape would miss its
    // frame on the other.
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(2400, 1080)})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " x " +
                     std::to_string(static_cast<int>(screen.y)));
        LevelWorld world;
        // Set before Start, so the level is loaded at this size.
        world.engine.screen.width = static_cast<int>(screen.x);
        world.engine.screen.height = static_cast<int>(screen.y);
        Start(world);
        const gameplay::Gameplay& g = world.refs.scene;
        EXPECT_FALSE(world.Shown("MirrorFrame"));
        world.Tap("GearLever");
        world.Frames(1);
        ASSERT_TRUE(world.Shown("MirrorFrame"));
        ASSERT_TRUE(g.rig.mirror->gameObject().activeInHierarchy());
        EXPECT_TRUE(g.rig.mirror->mirrorImage);
        // A dot product of -1 is exactly backwards; below -0.9 allows about 25 degrees of tilt or
        // turn.
        EXPECT_LT(glm::dot(g.rig.mirror->transform().Forward(), world.refs.car.body->transform().Forward()),
                  -0.9f)
            << "it looks back";

        // The camera's picture fills the frame's glass, and nothing of the frame is drawn over it.
        const engine::ui::Rect glass = g.hud.mirrorGlass->ScreenRect();
        // The camera's rect is in fractions of the screen, x and y for the corner and z and w for
        // the size, while the glass is in pixels. On the 1280 screen an x of 0.25 is pixel 320.
        // One pixel of rounding is allowed.
        const engine::Vec4 view = g.rig.mirror->rect;
        EXPECT_NEAR(view.x * screen.x, glass.min.x, 1.0f);
        EXPECT_NEAR(view.y * screen.y, glass.min.y, 1.0f);
        EXPECT_NEAR(view.z * screen.x, glass.size.x, 1.0f);
        EXPECT_NEAR(view.w * screen.y, glass.size.y, 1.0f);
        std::vector<engine::ui::Image*> images;
        g.hud.mirrorFrame->GetComponentsInChildren<engine::ui::Image>(images);
        // The centre of the glass stands for all of it: an image whose rectangle contains that
        // point counts as covering the picture, so the frame has to be made of pieces around it.
        for (const engine::ui::Image* image : images)
        {
            EXPECT_FALSE(image->gameObject().GetComponent<engine::ui::RectTransform>()->ContainsScreenPoint(
                glass.Center()))
                << image->gameObject().name << " covers the glass";
        }

        // The same lever takes the car out of reverse, and the frame and its camera must both go
        // off again.
        world.Tap("GearLever");
        world.Frames(1);
        EXPECT_FALSE(world.Shown("MirrorFrame"));
        EXPECT_FALSE(g.rig.mirror->gameObject().activeInHierarchy());
    }
}

TEST(HitFeedback, ATouchFlashesPulsesTheCounterGlowsTheObstacleAndShowsTheLivesLeft)
{
    LevelWorldOptions options;
    Obstacle wall; // no touch animation of its own: only the glow shows it was hit
    wall.kind = ObstacleKind::Barrier;
    // Straight ahead of the car, so holding the accelerator is enough to reach it.
    wall.pose.position = {0.0f, 6.0f};
    wall.size = {2.4f, 1.0f, 0.4f};
    options.obstacles.push_back(wall);
    LevelWorld world(options);
    Start(world);
    const gameplay::Gameplay& g = world.refs.scene;
    engine::GameObject& obstacle = *g.courses.built.obstacles.at(0);
    EXPECT_EQ(world.Label("LivesLeft"), "2");
    EXPECT_FALSE(world.Shown("HitFlash"));

    world.Touch("Accelerator", true);
    // Stops at the first hit, and after 400 frames in any case, so a car that never arrives fails
    // the check below and does not hang the test.
    for (int i = 0; i < 400 && world.refs.gui->failedNumbers == 0; ++i)
        world.Frames(1);
    ASSERT_EQ(world.refs.gui->failedNumbers, 1);
    world.Touch("Accelerator", false);
    // Short on purpose: the flash, the swelling and the glow fade within the second that is run
    // further down, so they are looked at right after the hit.
    world.Frames(2);
    EXPECT_TRUE(world.Shown("HitFlash"));
    EXPECT_GT(g.hud.hits->transform().LocalScale().x, 1.1f) << "the hit counter swells";
    const engine::Material& paint = obstacle.GetComponentInChildren<engine::MeshRenderer>()->GetMaterial();
    EXPECT_GT(paint.GetColor(engine::kEmissionProperty).r, 0.5f) << "the obstacle glows red";
    // Two labels are involved: LivesLeft counts down from 2 to 1, while TotalLife keeps its 2.
    EXPECT_EQ(world.Label("LivesLeft"), "1");
    EXPECT_EQ(world.Label("TotalLife"), "2") << "the life total the level reads is unchanged";

    world.Seconds(1.0f);
    EXPECT_FALSE(world.Shown("HitFlash"));
    EXPECT_FLOAT_EQ(g.hud.hits->transform().LocalScale().x, 1.0f);
    EXPECT_LT(paint.GetColor(engine::kEmissionProperty).r, 0.01f);
}

TEST(FollowCamera, ABuildingBetweenTheCarAndTheCameraBringsTheCameraInAndThenLetsItBack)
{
    LevelWorldOptions options;
    Decoration building;
    building.kind = DecorationKind::Building;
    building.pose.position = {0.0f, -5.0f}; // behind the car, where the camera hangs
    // One unit deep around -5, the building reaches from -4.5 to -5.5 along the car's axis, so a
    // camera at its usual distance of more than 8 would be behind it.
    building.size = {8.0f, 8.0f, 1.0f};
    building.solid = true;
    options.decoration.push_back(building);
    for (const bool blocked : {false, true})
    {
        SCOPED_TRACE(blocked ? "a building behind the car" : "open ground");
        LevelWorld world(blocked ? options : LevelWorldOptions{});
        Start(world);
        world.Seconds(3.5f); // the intro glide is over
        const engine::Vec3 eye = world.refs.mainCamera->transform().Position();
        // Aims one unit above the body's position, so the ray runs to the car and not along the
        // ground.
        const engine::Vec3 car = world.refs.car.body->transform().Position() + engine::Vec3(0.0f, 1.0f, 0.0f);
        const float distance = glm::length(eye - car);
        engine::RaycastHit hit;
        // The ray goes from the camera to the car and no further, and the mask leaves out the
        // player car's layer, since the car's own colliders would otherwise count as hiding it.
        const bool hidden = engine::physics::Raycast(*world.engine.scenes.ActiveScene(), eye, car - eye,
                                                     distance, hit, ~(1u << layers::kPlayerCar));
        EXPECT_FALSE(hidden) << "the car is hidden behind "
                             << (hit.collider ? hit.collider->gameObject().name : "");
        // The limits lie apart, under 5 when blocked and over 8 when open, so no single distance
        // can pass both rounds.
        if (blocked)
            EXPECT_LT(distance, 5.0f) << "in front of the building";
        else
            EXPECT_GT(distance, 8.0f) << "at its own place behind the car";
    }
    // The car drives away from the building: the camera goes back to its place.
    LevelWorld world(options);
    Start(world);
    world.Touch("Accelerator", true);
    // Four seconds of driving put distance between car and building, and three more without the
    // accelerator give the camera time to move back out.
    world.Seconds(4.0f);
    world.Touch("Accelerator", false);
    world.Seconds(3.0f);
    const engine::Vec3 eye = world.refs.mainCamera->transform().Position();
    // The same limit of 8 as on open ground, measured here to the body's position itself.
    EXPECT_GT(glm::length(eye - world.refs.car.body->transform().Position()), 8.0f);
}

} // namespace
} // namespace kerbside::test
