// Modes and their look, the floor texture, and the intro camera's hand-over.
#include "LevelWorld.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSettings.h"
#include "level/ShowLevel.h"

#include <array>

namespace kerbside::test
{
namespace
{

// Loads whole levels and checks how the chosen mode, the floor draw and the intro camera leave the
// scene. The mode tests store a mode in a LevelWorld, call Load, and only then read the objects
// through refs, because it is the load that acts on the stored values. The floor tests count which
// of three textures shows, over repeated loads or key presses. The camera test needs no
// LevelWorld: IntroScene builds a small scene around ShowLevel, runs one frame, and the test looks
// at what was switched on and off.
TEST(Modes, EachModeDressesTheSceneAsItsTableSays)
{
    struct Case
    {
        int mode;
        bool level, skip, courses, revive, practice, timer, night;
    };
    const Case cases[] = {
        {1, true, true, true, true, false, false, false},  {2, false, false, false, true, true, false, false},
        {3, true, true, true, true, false, false, true},   {4, true, true, true, true, false, true, false},
        {5, true, true, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // A fresh world for each case keeps one mode's saved values and scene state from leaking
        // into the next.
        LevelWorld world;
        world.Set(keys::Mode, c.mode);
        world.Set(keys::CurrentLevel, c.mode == 4 ? 45 : 5);
        world.Load();
        ModeManager& modes = *world.refs.modes;
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(modes.CurrentLevel->activeSelf(), c.level);
        EXPECT_EQ(modes.SkipButton->activeSelf(), c.skip);
        EXPECT_EQ(modes.Levels->activeSelf(), c.courses);
        EXPECT_EQ(modes.revivebuttons->activeSelf(), c.revive);
        EXPECT_EQ(modes.ParingLevel->activeSelf(), c.practice);
        EXPECT_EQ(modes.TimerMode->activeSelf(), c.timer);
        EXPECT_EQ(modes.TimerClock->activeSelf(), c.timer);
        EXPECT_EQ(world.refs.headlight->activeSelf(), c.night);
        // The expected colours hang on the night flag alone, so modes 1, 2, 4 and 5 must share the
        // day look and only mode 3 may differ.
        const engine::Color sky = c.night ? modes.nightCameraColorBG : modes.dayCameraColorBG;
        EXPECT_EQ(world.refs.mainCamera->backgroundColor, sky);
        EXPECT_EQ(world.refs.sun->color, c.night ? modes.nightDirectionLight : modes.dayDirectionLight);
        EXPECT_EQ(engine::RenderSettings::For(*world.engine.scenes.ActiveScene()).ambientSkyColor,
                  c.night ? modes.nightambientColor : modes.dayambientColor);
    }
}

TEST(Modes, AnUnknownModeChangesNothingButStillHidesTheHeadlightsAndDrawsTheFloor)
{
    LevelWorld world;
    // The table above covers modes 1 to 5, so 7 matches none of them.
    world.Set(keys::Mode, 7);
    world.Load();
    ModeManager& modes = *world.refs.modes;
    EXPECT_FALSE(modes.ParingLevel->activeSelf()) << "left hidden, as the scene builds it beside a course";
    EXPECT_TRUE(modes.Levels->activeSelf());
    EXPECT_FALSE(modes.TimerMode->activeSelf());
    EXPECT_FALSE(world.refs.headlight->activeSelf());
    // Inequality is the point here: had an unknown mode fallen through to the day branch, the sky
    // would equal the day colour.
    EXPECT_NE(world.refs.mainCamera->backgroundColor, modes.dayCameraColorBG);
    EXPECT_NE(world.refs.floor->GetMaterial().mainTexture(), nullptr);
}

TEST(Modes, TheFloorTextureIsDrawnEvenlyOverManyLoadsAndTheOtherFloorsKeepTheFirst)
{
    LevelWorldOptions options;
    options.secondFloor = true;
    LevelWorld world(options);
    std::array<int, 3> counts{};
    // With 300 fair draws each texture is expected 100 times, with a standard deviation of
    // sqrt(300 · 1/3 · 2/3), about 8.2.
    constexpr int kLoads = 300;
    for (int i = 0; i < kLoads; ++i)
    {
        // The same world is loaded again each round, so the floor has to be fetched through refs
        // afresh after every load.
        world.Load();
        const auto shown = world.refs.floor->GetMaterial().mainTexture();
        for (int t = 0; t < 3; ++t)
            counts[t] += shown == world.refs.textures[t] ? 1 : 0;
        // The second floor must hold texture 0 whatever the first one drew; the assert ends the
        // test at the first load that breaks this.
        ASSERT_EQ(world.refs.floor2->GetMaterial().mainTexture(), world.refs.textures[0]);
    }
    // A load showing something other than the three known textures would add to no counter and
    // leave the sum short of 300.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], kLoads);
    for (int t = 0; t < 3; ++t)
    {
        // A third each; 60 to 140 of 300 is far outside chance for a fair draw (about 5 sigma).
        EXPECT_GT(counts[t], 60) << t;
        EXPECT_LT(counts[t], 140) << t;
    }
}

TEST(Modes, TheKKeyDrawsTheFloorAgain)
{
    LevelWorld world;
    world.Load();
    std::array<bool, 3> seen{};
    // The chance that 60 fair draws miss one of three textures is about 3 · (2/3)^60, below one in
    // a billion.
    for (int i = 0; i < 60; ++i)
    {
        world.engine.input.KeyDown(engine::Key::K);
        world.Frames(1);
        // Releasing the key and running a frame makes each round a separate press instead of one
        // long hold.
        world.engine.input.KeyUp(engine::Key::K);
        world.Frames(1);
        for (int t = 0; t < 3; ++t)
            seen[t] = seen[t] || world.refs.floor->GetMaterial().mainTexture() == world.refs.textures[t];
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// ---- Intro camera -----------------------------------------------------------------------------------

/// A stand-in for the orbit camera behaviour: enabled and disabled, with a turning speed.
class OrbitCameraStandIn : public engine::Behaviour, public CameraTurningSpeedHook
{
};

// Loads the scene and runs its first frame in the constructor, so the hand-over has already
// happened when a test gets the object. The store is declared before the engine because the engine
// is built on its pointer and must be destroyed first.
struct IntroScene
{
    explicit IntroScene(bool withAngleButton)
    {
        // The builder captures this and fills the pointers below when the scene is loaded, so they
        // are null until LoadSceneNow has run.
        engine.scenes.SetBuildList({{"Gameplay new", [this, withAngleButton](engine::Scene& scene)
                                     {
                                         engine::GameObject& intro = scene.CreateObject("IntroCamera");
                                         show = &intro.AddComponent<ShowLevel>();
                                         gameplayCamera = &scene.CreateObject("Main Camera");
                                         gameplayCamera->SetActive(false);
                                         follow =
                                             &scene.CreateObject("Follow").AddComponent<OrbitCameraStandIn>();
                                         // The follow camera and the gameplay camera both start
                                         // switched off; otherwise finding them on afterwards
                                         // would prove nothing.
                                         follow->SetEnabled(false);
                                         show->mainCamera = gameplayCamera;
                                         show->scriptfollowplayer = follow;
                                         if (withAngleButton)
                                         {
                                             engine::GameObject& b = scene.CreateObject("Angle");
                                             b.AddComponent<engine::ui::Image>();
                                             show->camerachangeanglebutton =
                                                 &b.AddComponent<engine::ui::Button>();
                                         }
                                     }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1);
    }
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    ShowLevel* show = nullptr;
    engine::GameObject* gameplayCamera = nullptr;
    OrbitCameraStandIn* follow = nullptr;
};

TEST(IntroCamera, HandsTheViewToTheFollowCameraWithOrWithoutAnAngleButton)
{
    for (bool withButton : {true, false})
    {
        // The capture has to exist before the scene, since the message is logged while IntroScene
        // is being constructed.
        engine::LogCapture log;
        IntroScene scene(withButton);
        EXPECT_TRUE(scene.follow->IsEnabled());
        EXPECT_TRUE(scene.gameplayCamera->activeSelf());
        EXPECT_FALSE(scene.show->gameObject().activeSelf());
        EXPECT_TRUE(log.Contains("Completed"));
        // Without the button the reference was left unset, so it may only be followed in the first
        // round.
        if (withButton)
        {
            EXPECT_TRUE(scene.show->camerachangeanglebutton->interactable);
        }
    }
}

} // namespace
} // namespace kerbside::test
