// The level's animated panels as the gameplay builder makes them: the passed panel's stars, rows and
// buttons, the failure panel, the random-car offer and the control-layout choice, driven by touches.
#include "LevelWorld.h"

#include "menu/AnimationManager.h"

namespace kerbside::test
{
namespace
{

// Drives the result and choice panels of a fully loaded level and measures where their animations
// end. Taps go through the event system at a widget's current screen position, so a panel must
// have opened and settled before it is touched. Time is advanced by hand with Seconds and Frames,
// and the recorder here notes the engine time of each sparkle so that the rhythm can be checked.
// Video requests are only recorded; the test itself then plays the part of the ad manager.
struct TimedSparkles : SoundManagerHook
{
    const engine::Engine* engine = nullptr;
    std::vector<double> at;
    void PlaySparkleSound() override { at.push_back(engine->time.time); }
};

// Each test starts in mode 1 at level 3 with the scene already loaded. The sound recorder is
// declared before the world, so it is still alive while the world is destroyed.
class ResultPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = std::make_unique<LevelWorld>();
        // The recorder reads the clock through this pointer on each sparkle, so it has to be set
        // before the hook is installed.
        sound.engine = &world->engine;
        world->Set(keys::Mode, 1);
        world->Set(keys::CurrentLevel, 3);
        world->Set(keys::FirstTimeControls, 1);
        world->Load();
        // Over the scene's own sound controller, which installs itself as the scene loads.
        LevelHooks::InstallSoundManager(&sound);
    }
    void TearDown() override
    {
        world.reset();
        // Cleared after the world is gone, so the global hook is left pointing at neither the old
        // scene's controller nor this fixture's recorder.
        LevelHooks::InstallSoundManager(nullptr);
    }

    /// A finger down and up on the middle of a widget, through the event system.
    void Tap(const engine::GameObject& widget)
    {
        const engine::Vec2 at = widget.GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        world->engine.input.TouchDown(7, at);
        // A frame between down and up lets the event system see the press and the release as two
        // steps; both must carry the same finger id.
        world->Frames(1);
        world->engine.input.TouchUp(7, at);
        world->Frames(1);
    }

    // Only x is read, which is enough as long as the panels are scaled evenly on all axes.
    static float ScaleOf(const engine::ui::RectTransform* r) { return r->transform().LocalScale().x; }
    const gameplay::Gameplay& G() const { return world->refs.scene; }

    TimedSparkles sound;
    std::unique_ptr<LevelWorld> world;
};

TEST_F(ResultPanels, ThePassedPanelSparklesThreeTimesThenSettlesWithItsButtons)
{
    AnimationManager& am = *G().animations;
    ASSERT_EQ(AnimationManager::instance, &am);
    EXPECT_EQ(ScaleOf(am.starsLevelClear1), 0.0f) << "the scene makes the stars hidden";
    EXPECT_EQ(am.Grey2->anchoredPosition.x, -2000.0f);

    world->refs.level->ShowFinishedPanel();
    const double opened = world->engine.time.time;
    world->Seconds(3.4f);
    ASSERT_EQ(sound.at.size(), 3u);
    // The sparkles are due 0.5, 1.0 and 1.5 seconds after opening. One and a half steps of slack
    // allow for the sound falling on a frame boundary.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(sound.at[i] - opened, 0.5 * static_cast<double>(i + 1), 1.5 * LevelWorld::kStep);
    EXPECT_NEAR(ScaleOf(am.LevelPassedPanel), 1.0f, 1e-4f);
    EXPECT_NEAR(ScaleOf(am.starsLevelClear3), 1.0f, 1e-4f);
    // The rows started off to the side, Grey2 at x = -2000, and must all have slid to their
    // resting place at the origin.
    for (const engine::ui::RectTransform* grey : {am.Grey1, am.Grey2, am.Grey3})
        EXPECT_NEAR(glm::length(grey->anchoredPosition), 0.0f, 0.01f);
    EXPECT_NEAR(ScaleOf(am.NextButtonlevelclear), 1.6134f, 1e-4f);
    EXPECT_NEAR(ScaleOf(am.getrandomcarbutton), 1.0f, 1e-4f);
    // Grown to its resting scale, NEXT is as large as the buttons beside it.
    const engine::ui::Rect next = am.NextButtonlevelclear->ScreenRect();
    const engine::ui::Rect random = am.getrandomcarbutton->ScreenRect();
    EXPECT_NEAR(next.size.y, random.size.y, 1.0f);
}

TEST_F(ResultPanels, TheRandomCarOfferOpensFromTheResultsAndAsksForItsVideo)
{
    world->refs.level->ShowFinishedPanel();
    // The random-car button grows in with the panel and has reached full scale by 3.4 seconds, so
    // the tap has a real area to hit.
    world->Seconds(3.4f);
    const engine::GameObject* offer = G().popUps.randomCar;
    ASSERT_FALSE(offer->activeSelf());
    Tap(G().panels.randomCar->gameObject());
    EXPECT_TRUE(offer->activeSelf());
    world->Seconds(0.6f);
    EXPECT_NEAR(ScaleOf(G().popUps.randomCarCard), 1.0f, 1e-4f);

    Tap(G().popUps.watch->gameObject());
    // Comparing the whole list also proves that the tap asked for one video and not two.
    EXPECT_EQ(world->ads.videos, std::vector<int>{6});
    Tap(G().popUps.noThanks->gameObject());
    world->Seconds(0.4f);
    EXPECT_FALSE(offer->activeSelf());
    // The card leaves by sliding to y = 2000 while the offer itself is switched off.
    EXPECT_NEAR(G().popUps.randomCarCard->anchoredPosition.y, 2000.0f, 0.01f);
}

TEST_F(ResultPanels, TheFailurePanelPopsInAndARevivalClosesIt)
{
    LevelManager& lm = *world->refs.level;
    AnimationManager& am = *G().animations;
    lm.LevelFailed();
    lm.LevelFailed();
    // The panel opens 1.5 seconds after the failure; the 0.6 seconds that follow give its pop-in
    // time to finish.
    world->Seconds(1.6f);
    ASSERT_TRUE(world->Shown("LevelFailedPanel"));
    world->Seconds(0.6f);
    EXPECT_NEAR(ScaleOf(am.LevelFailedPanel), 1.0f, 1e-4f);
    EXPECT_NEAR(am.LevelFailedBG->Alpha(), 1.0f, 1e-4f);

    Tap(G().panels.reviveVideo->gameObject());
    ASSERT_EQ(world->ads.videos, std::vector<int>{3});
    lm.Revive(); // the ad manager's grant once the video is watched
    world->Seconds(0.5f);
    EXPECT_FALSE(world->Shown("LevelFailedPanel"));
    // Beyond being hidden, the panel must be back at zero scale and its backdrop at zero alpha,
    // the state from which it pops in.
    EXPECT_NEAR(ScaleOf(am.LevelFailedPanel), 0.0f, 1e-4f);
    EXPECT_NEAR(am.LevelFailedBG->Alpha(), 0.0f, 1e-4f);
}

// The gift button swells and settles about its middle, and never onto the controls beside it.
TEST_F(ResultPanels, TheDrivingScreensGiftPulsesInPlaceClearOfItsNeighbours)
{
    const gameplay::Hud& hud = G().hud;
    ASSERT_TRUE(hud.randomCar->activeInHierarchy());
    const auto rectOf = [](const engine::GameObject& o)
    { return o.GetComponent<engine::ui::RectTransform>()->ScreenRect(); };
    // Two upright rectangles are clear of each other when one ends before the other begins on
    // either axis. Touching counts as clear: spans 0 to 10 and 10 to 20 pass.
    const auto apart = [](const engine::ui::Rect& a, const engine::ui::Rect& b)
    { return a.Max().x <= b.min.x || b.Max().x <= a.min.x || a.Max().y <= b.min.y || b.Max().y <= a.min.y; };
    // The neighbours are measured once because they are taken to stand still; only the gift is
    // measured again each frame.
    const engine::ui::Rect skip = rectOf(*hud.skip);
    // The hits label sits inside a chip, so its parent's rectangle is the one the gift must not
    // cover.
    const engine::ui::Rect hits = rectOf(hud.hits->transform().Parent()->gameObject());
    const engine::Vec2 centre = rectOf(*hud.randomCar).Center();
    // The extremes start reversed so that the first frame replaces both.
    float smallest = 1e9f, largest = 0.0f;
    for (int frame = 0; frame < 90; ++frame)
    {
        world->Frames(1);
        const engine::ui::Rect gift = rectOf(*hud.randomCar);
        smallest = std::min(smallest, gift.size.x);
        largest = std::max(largest, gift.size.x);
        EXPECT_NEAR(glm::length(gift.Center() - centre), 0.0f, 0.5f) << "frame " << frame;
        EXPECT_TRUE(apart(gift, skip)) << "onto SKIP at frame " << frame;
        EXPECT_TRUE(apart(gift, hits)) << "onto the hits chip at frame " << frame;
    }
    // The widest frame must exceed the narrowest by more than 5 percent, so a width of 100 has to
    // reach beyond 105. The 90 frames must span enough of the pulse to show it.
    EXPECT_GT(largest, smallest * 1.05f) << "the gift does not pulse";
}

TEST_F(ResultPanels, ChoosingAControlLayoutLaysItOutThroughTheLayoutAnimation)
{
    world->refs.level->ShowSetOrientationPanel(true);
    world->Frames(1);
    Tap(G().panels.layouts[2]->gameObject()); // steering buttons
    // The button at index 2 stores orientation 3, so the saved value counts from one here while
    // the array counts from zero.
    EXPECT_EQ(world->Int(keys::Orientation), 3);
    EXPECT_FALSE(G().Active().wheel->gameObject().activeSelf());
    EXPECT_TRUE(G().Active().steerButtons->activeSelf());
}

} // namespace
} // namespace kerbside::test
