// The panel animations through a real scene: where each element ends, when completions come, what
// a reopened panel and an unset element do, and that nothing moves while the game is paused.
#include "MenuFixture.h"

#include "engine/core/GameObject.h"
#include "level/LevelHooks.h"
#include "menu/AnimationManager.h"
#include "progress/Keys.h"
#include "progress/ProgressHooks.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/DriveHooks.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace kerbside;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

// Plays the panel animations in simulated game time and compares where elements end, which panels
// stay active and when stars sparkle with the expected values. Build makes the panels with their
// elements hidden and wires them into one AnimationManager; Start loads that scene and runs the
// first frame, after which the manager can be reached through the hooks. Tests then call it
// directly or through DriveHooks and let Seconds advance the clock between checks, often just
// before and just after a change is due. SetUp installs the sound recorder and the main menu hook
// globally, and TearDown takes them out again.
struct RecordingSound : SoundManagerHook
{
    // Has to be set before the first sparkle, since calling an empty std::function throws; SetUp
    // points it at the engine's clock.
    std::function<double()> now;
    // Clock readings in the order the sparkles came, so a test can check both their number and
    // their spacing.
    std::vector<double> sparkles;
    void PlaySparkleSound() override { sparkles.push_back(now()); }
};

// Offers the test scene's modes panel through the main menu hook. The levels test passes only the
// levels panel to its closing and still expects the modes panel to open.
struct ModesOwner : IMainMenuHooks
{
    // Null until Build has made the panel; the scene owns the object.
    GameObject* modes = nullptr;
    GameObject* ModesPanel() override { return modes; }
};

class AnimationManagerTest : public menutest::MenuFixture
{
protected:
    // The base setup comes first because the lines after it use what it prepares. Build is only
    // stored here and runs later, inside Load, which leaves a test time to set extraBuild.
    void SetUp() override
    {
        MenuFixture::SetUp();
        sound.now = [this] { return Engine().time.time; };
        LevelHooks::InstallSoundManager(&sound);
        ProgressHooks::InstallMainMenu(&mainMenu);
        build = [this](engine::Scene& built) { Build(built); };
    }
    // The base teardown runs while the recorders are still installed. They are cleared afterwards
    // because they are members of this fixture, and the hooks would otherwise keep pointers to
    // destroyed objects.
    void TearDown() override
    {
        MenuFixture::TearDown();
        LevelHooks::InstallSoundManager(nullptr);
        ProgressHooks::InstallMainMenu(nullptr);
    }

    /// A panel object under the canvas, active as scenes keep panels before they open.
    GameObject& Panel(const std::string& name)
    {
        return engine::ui::CreateUIObject(*scene, name, canvas->gameObject());
    }
    /// An element of a panel, set up hidden: at `away`, scale 0 (alpha 0 for an image).
    RectTransform* Element(GameObject& panel, const std::string& name, Vec2 away = {0.0f, 2000.0f})
    {
        // The default place, 2000 above the centre, is where the pop-ups are expected to be again
        // after closing. Scale and alpha both start at 0, so an element that is skipped by its
        // animation stays visibly wrong in the checks.
        GameObject& o = engine::ui::CreateUIObject(*scene, name, panel);
        o.AddComponent<Image>().SetAlpha(0.0f);
        auto* rect = o.GetComponent<RectTransform>();
        rect->anchoredPosition = away;
        o.transform().SetLocalScale(engine::Vec3(0.0f));
        return rect;
    }
    // Works for whatever Element made, since it adds an Image to the object; the background fields
    // take the Image because they are faded, not moved.
    Image* ImageOf(RectTransform* r) { return r->gameObject().GetComponent<Image>(); }

    void Build(engine::Scene& s)
    {
        scene = &s;
        canvas = &engine::ui::CreateCanvas(s, "Canvas");
        am = &s.CreateObject("AnimationManager").AddComponent<AnimationManager>();
        popUp = &Panel("PopUp");
        am->PopUpPanel = Element(*popUp, "PopUpPanel");
        gameplayPopUp = &Panel("GameplayPopUp");
        am->GameplayPopUpPanel = Element(*gameplayPopUp, "GameplayPopUpPanel");
        randomCar = &Panel("RandomCarPopUp");
        am->RandomCarPopPanel = Element(*randomCar, "RandomCarPopPanel");

        passed = &Panel("LevelPassed");
        am->LevelPassedPanel = Element(*passed, "LevelPassedPanel", {0, 0});
        am->LevelPassedBG = ImageOf(Element(*passed, "LevelPassedBG", {0, 0}));
        am->starsLevelClear1 = Element(*passed, "Star1", {0, 0});
        am->starsLevelClear2 = Element(*passed, "Star2", {0, 0});
        am->starsLevelClear3 = Element(*passed, "Star3", {0, 0});
        // The grey stars wait 2000 to the left, so reaching x = 0 proves that they slid in.
        am->Grey1 = Element(*passed, "Grey1", {-2000, 0});
        am->Grey2 = Element(*passed, "Grey2", {-2000, 0});
        am->Grey3 = Element(*passed, "Grey3", {-2000, 0});
        am->NextButtonlevelclear = Element(*passed, "Next", {0, 0});
        am->getrandomcarbutton = Element(*passed, "RandomCar", {0, 0});
        failed = &Panel("LevelFailed");
        am->LevelFailedPanel = Element(*failed, "LevelFailedPanel", {0, 0});
        am->LevelFailedBG = ImageOf(Element(*failed, "LevelFailedBG", {0, 0}));

        modes = &Panel("ModesPanel");
        am->TimerMode = Element(*modes, "Timer", {2000, 0});
        am->ChallengeModeMode = Element(*modes, "Challenge", {2000, 0});
        am->NightMode = Element(*modes, "Night", {0, -2000});
        am->ClassicMode = Element(*modes, "Classic", {-1200, 0});
        am->MissionsMode = Element(*modes, "Missions", {0, -2000});
        levels = &Panel("LevelsPanel");
        am->Chapters = Element(*levels, "Chapters", {0, 0});
        am->GameAd1 = Element(*levels, "GameAd1", {2000, 0});
        am->GameAd2 = Element(*levels, "GameAd2", {2000, 0});
        mainMenu.modes = modes;

        menuPanel = &Panel("MainMenuPanel");
        // The list holds the addresses of the manager's fields, so writing through the pointer
        // fills the fields themselves. A list of their values would only change copies and leave
        // the manager unwired.
        for (auto* field : {&am->UpBar, &am->ExitButton, &am->GuestButton, &am->RanksBar, &am->DownBar,
                            &am->MoreButton, &am->SettingsButton, &am->ShareButton, &am->RateUsButton,
                            &am->GetFreeCoinsButton, &am->GaradgeBar})
            *field = Element(*menuPanel, "MenuElement", {0, 500});

        garage = &Panel("GaragePanel");
        for (auto* field : {&am->ColorsPanel, &am->ColorsLocksPanel, &am->ApplyColorsButton, &am->GameAd,
                            &am->NextButton, &am->PreviousButton, &am->GetFreeCoinsButtonGaradge})
            *field = Element(*garage, "GarageElement", {2000, 0});
        rateUs = &Panel("RateUs");
        am->RateUsPanelBG = ImageOf(Element(*rateUs, "RateUsBG", {0, 0}));
        am->RateUsPanel = Element(*rateUs, "RateUsPanel", {0, 0});
        am->Stars = Element(*rateUs, "Stars", {0, 0});
        ranks = &Panel("Ranks");
        am->RanksPanelBG = ImageOf(Element(*ranks, "RanksBG", {0, 0}));
        am->RanksPanel = Element(*ranks, "RanksPanel", {0, 0});
        // Comes last so that a test can clear or replace a field; done earlier, the wiring above
        // would overwrite the change.
        if (extraBuild)
            extraBuild(s);
    }

    // A test that uses extraBuild must set it before this call, because Load builds the scene. The
    // single frame lets the components start; Load alone leaves the hooks without the manager.
    void Start()
    {
        Load();
        Frames(1);
    }

    static Vec2 Pos(const RectTransform* r) { return r->anchoredPosition; }
    static float ScaleOf(const RectTransform* r) { return r->transform().LocalScale().x; }

    RecordingSound sound;
    ModesOwner mainMenu;
    std::function<void(engine::Scene&)> extraBuild;
    // This pointer and the object pointers below are set by Build and refer to objects the scene
    // owns, so they may be followed only while that scene is loaded.
    engine::Scene* scene = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    AnimationManager* am = nullptr;
    GameObject *popUp = nullptr, *gameplayPopUp = nullptr, *randomCar = nullptr, *passed = nullptr,
               *failed = nullptr, *modes = nullptr, *levels = nullptr, *menuPanel = nullptr,
               *garage = nullptr, *rateUs = nullptr, *ranks = nullptr;
};

// Evaluates its argument once and reports a failure at the calling line, which a helper function
// would not. The do-while turns it into one statement that takes a semicolon like a call.
#define EXPECT_VEC2_NEAR(actual, ex, ey)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        const Vec2 v_ = (actual);                                                                            \
        EXPECT_NEAR(v_.x, (ex), 0.01f);                                                                      \
        EXPECT_NEAR(v_.y, (ey), 0.01f);                                                                      \
    } while (0)

// Creation, the first frame and unloading are checked as three separate states. Other components
// can find the manager only from the first frame on, and after the scene has gone no hook may
// still point to it.
TEST_F(AnimationManagerTest, PublishesItselfWhenTheSceneStartsNotOnCreation)
{
    Load();
    EXPECT_EQ(AnimationManager::instance, nullptr);
    EXPECT_EQ(DriveHooks::animation, nullptr);
    Frames(1);
    EXPECT_EQ(AnimationManager::instance, am);
    // The manager serves two hook types; the casts pick its base of the matching type for
    // comparison with what is installed.
    EXPECT_EQ(&LevelHooks::AnimationManager(), static_cast<AnimationManagerHook*>(am));
    EXPECT_EQ(DriveHooks::animation, static_cast<IPanelAnimationHook*>(am));
    m_engine->scenes.UnloadAll();
    EXPECT_EQ(AnimationManager::instance, nullptr);
    EXPECT_EQ(DriveHooks::animation, nullptr);
    // This hook returns a reference even with nothing installed, so the manager's leaving shows as
    // a different object and not as null. The old pointer serves only as an address here.
    EXPECT_NE(&LevelHooks::AnimationManager(), static_cast<AnimationManagerHook*>(am));
}

TEST_F(AnimationManagerTest, PopUpsDropInGrowingAndLeaveUpwardsShrinkingThenDeactivate)
{
    Start();
    struct Case
    {
        const char* name;
        std::function<void(bool)> animate;
        GameObject* panel;
        RectTransform* element;
    };
    // The first row calls the manager directly and the other two go through DriveHooks, so the
    // same checks also cover the forwarding to the published manager.
    const Case cases[] = {
        {"PopUpPanelAnimation", [this](bool c) { am->PopUpPanelAnimation(c, popUp); }, popUp, am->PopUpPanel},
        {"GAmeplayPopUpPanel", [this](bool c) { DriveHooks::GAmeplayPopUpPanel(c, gameplayPopUp); },
         gameplayPopUp, am->GameplayPopUpPanel},
        {"RandomCarPopUpAnimation", [this](bool c) { DriveHooks::RandomCarPopUpAnimation(c, randomCar); },
         randomCar, am->RandomCarPopPanel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* panel = c.panel;
        RectTransform* element = c.element;
        // Switched off first, so that only the opening itself can have made the panel active.
        panel->SetActive(false);
        c.animate(true);
        EXPECT_TRUE(panel->activeSelf());
        Seconds(0.25f);
        EXPECT_GT(ScaleOf(element), 0.5f); // out-back is well on its way at half time
        // Together with the first wait this is 0.55 s, just past an opening of half a second.
        Seconds(0.3f);
        EXPECT_VEC2_NEAR(Pos(element), 0, 0);
        EXPECT_NEAR(ScaleOf(element), 1.0f, 1e-4f);

        c.animate(false);
        // The two waits bracket the end of the closing: at 0.3 s the panel must still be there for
        // the shrinking to be seen, and by 0.4 s it must be off.
        Seconds(0.3f);
        EXPECT_TRUE(panel->activeSelf());
        Seconds(0.1f);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_VEC2_NEAR(Pos(element), 0, 2000);
        EXPECT_NEAR(ScaleOf(element), 0.0f, 1e-4f);
    }
}

// A closing ends by deactivating its panel some time after the call. An opening that comes in
// between has to cancel that step, or the panel would vanish while the player is looking at it.
TEST_F(AnimationManagerTest, APanelReopenedDuringItsClosingStaysOpen)
{
    Start();
    struct Case
    {
        const char* name;
        std::function<void(bool)> animate;
        GameObject* panel;
        // True where the test switches the panel on itself before the opening; in the other rows
        // that is left to the animation.
        bool callerActivates;
    };
    const Case cases[] = {
        {"pop-up", [this](bool c) { am->PopUpPanelAnimation(c, popUp); }, popUp, false},
        {"level passed", [this](bool c) { am->FinishlevelAnimation(c, passed); }, passed, true},
        {"level failed", [this](bool c) { am->FailedlevelAnimation(c, failed); }, failed, true},
        {"modes", [this](bool c) { am->ModesPanelAnimation(c, modes); }, modes, false},
        {"garage", [this](bool c) { am->GaradgePanelAnimation(c, garage); }, garage, false},
        {"rate us", [this](bool c) { am->RateUsPanelAnimation(c, rateUs); }, rateUs, false},
        {"ranks", [this](bool c) { am->RanksPanelAnimation(c, ranks); }, ranks, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* panel = c.panel;
        // The closing needs an active panel, whatever the state it was built in.
        panel->SetActive(true);
        c.animate(false);
        Seconds(0.1f);
        if (c.callerActivates)
            panel->SetActive(true);
        c.animate(true);
        Seconds(4.0f); // long past the end of both
        EXPECT_TRUE(panel->activeSelf());
        // Neither the opening nor the closing it replaced may still count as running.
        EXPECT_FALSE(am->IsAnimating(panel));
    }
}

TEST_F(AnimationManagerTest, ThreeStarsSparkleHalfASecondApartThenTheButtonsSettle)
{
    Start();
    // Taken before the call, so the star times below are measured from the moment the opening was
    // asked for.
    const double t0 = Engine().time.time;
    am->FinishlevelAnimation(true, passed);
    // No frame has run since the call, so the panel still has to be at scale 0 and fully
    // transparent.
    EXPECT_EQ(ScaleOf(am->LevelPassedPanel), 0.0f);
    EXPECT_EQ(am->LevelPassedBG->Alpha(), 0.0f);
    Seconds(3.0f);
    // An assertion that ends the test, because the loop below reads the first three entries.
    ASSERT_EQ(sound.sparkles.size(), 3u);
    // For i = 1 the second star is due 0.5 * 2 = 1.0 s after t0. The clock moves in whole frames,
    // so a sparkle can fall slightly off; one and a half frames are allowed for that.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sound.sparkles[i] - t0, 0.5 * (i + 1), 1.5 * kFrame) << "star " << i + 1;
    EXPECT_NEAR(ScaleOf(am->LevelPassedPanel), 1.0f, 1e-4f);
    EXPECT_NEAR(am->LevelPassedBG->Alpha(), 1.0f, 1e-4f);
    EXPECT_VEC2_NEAR(Pos(am->Grey3), 0, 0);
    EXPECT_TRUE(am->IsAnimating(passed)); // the buttons grow until 3.25 s
    // This brings the total to 3.3 s, past the 3.25 s at which the buttons stop growing. The next
    // button ends larger than its natural size, at 1.6134, while the random car button ends at 1.
    Seconds(0.3f);
    EXPECT_NEAR(ScaleOf(am->NextButtonlevelclear), 1.6134f, 1e-4f);
    EXPECT_NEAR(ScaleOf(am->getrandomcarbutton), 1.0f, 1e-4f);
    EXPECT_FALSE(am->IsAnimating(passed));
    EXPECT_EQ(sound.sparkles.size(), 3u);

    // Closing shrinks the panel away and deactivates it after popdowntime.
    am->FinishlevelAnimation(false, passed);
    // The duration is read from the component, so the test follows a changed value; the extra 0.05
    // s lets the final frame pass.
    Seconds(am->popdowntime + 0.05f);
    EXPECT_FALSE(passed->activeSelf());
    EXPECT_NEAR(ScaleOf(am->LevelPassedPanel), 0.0f, 1e-4f);
    EXPECT_NEAR(am->LevelPassedBG->Alpha(), 0.0f, 1e-4f);
}

// The background is also read part way: at 0.25 s it must already be above 0.2, and by 0.55 s it
// must be full. A fade that jumped to its end value late would miss the first check.
TEST_F(AnimationManagerTest, TheFailedPanelPopsAndFadesInAndShrinksAway)
{
    Start();
    am->FailedlevelAnimation(true, failed);
    Seconds(0.25f);
    EXPECT_GT(am->LevelFailedBG->Alpha(), 0.2f);
    Seconds(0.3f);
    EXPECT_NEAR(ScaleOf(am->LevelFailedPanel), 1.0f, 1e-4f);
    EXPECT_NEAR(am->LevelFailedBG->Alpha(), 1.0f, 1e-4f); // 1.1 as designed, shown fully opaque
    am->FailedlevelAnimation(false, failed);
    Seconds(0.4f);
    EXPECT_FALSE(failed->activeSelf());
    EXPECT_NEAR(am->LevelFailedBG->Alpha(), 0.0f, 1e-4f);
}

TEST_F(AnimationManagerTest, NothingMovesWhileTheGameIsPaused)
{
    Start();
    am->FinishlevelAnimation(true, passed);
    am->ModesPanelAnimation(true, modes);
    // Set after both openings were asked for, so the animations exist and are held back, instead
    // of not having been started.
    Engine().time.timeScale = 0.0f;
    Seconds(5.0f);
    EXPECT_EQ(ScaleOf(am->LevelPassedPanel), 0.0f);
    EXPECT_EQ(ScaleOf(am->starsLevelClear1), 0.0f);
    EXPECT_VEC2_NEAR(Pos(am->TimerMode), 2000, 0);
    EXPECT_TRUE(sound.sparkles.empty());
    Engine().time.timeScale = 1.0f;
    // Only the first star, due at 0.5 s, fits into this wait. If the five paused seconds had
    // counted, all three would have sparkled and the count would be 3.
    Seconds(0.55f);
    EXPECT_EQ(sound.sparkles.size(), 1u);
}

TEST_F(AnimationManagerTest, TheMainMenuOpensInAboutThreeSecondsAndNeverCloses)
{
    Start();
    menuPanel->SetActive(false);
    // Closing is ignored for this panel: it must neither switch the panel on nor move an element
    // nor leave an animation running.
    am->MainMenuAnimation(false, menuPanel);
    Seconds(3.0f);
    EXPECT_FALSE(menuPanel->activeSelf());
    EXPECT_VEC2_NEAR(Pos(am->UpBar), 0, 500);
    EXPECT_FALSE(am->IsAnimating(menuPanel));

    am->MainMenuAnimation(true, menuPanel);
    EXPECT_TRUE(menuPanel->activeSelf());
    // The waits add up to 2.95 s. At 2.7 s the share button is home while the garage bar is still
    // above its place, which fixes their order.
    Seconds(2.7f);
    EXPECT_VEC2_NEAR(Pos(am->ShareButton), 0, 0);
    EXPECT_GT(Pos(am->GaradgeBar).y, 1.0f); // the garage bar comes last
    Seconds(0.25f);
    EXPECT_VEC2_NEAR(Pos(am->GaradgeBar), 0, 0);
    EXPECT_NEAR(ScaleOf(am->GetFreeCoinsButton), 1.0f, 1e-4f);
}

TEST_F(AnimationManagerTest, ClosingTheLevelsPanelReopensTheModesPanelAboutASecondLater)
{
    Start();
    // Off at first, so its later activation can only come from the closing of the levels.
    modes->SetActive(false);
    am->LevelsPanelAnimation(true, levels);
    Seconds(1.05f);
    EXPECT_VEC2_NEAR(Pos(am->GameAd2), 0, 0);

    am->LevelsPanelAnimation(false, levels);
    // The exchange falls between 0.9 s and 1.05 s: before it the levels are still on and the modes
    // off, after it the other way round.
    Seconds(0.9f);
    EXPECT_TRUE(levels->activeSelf());
    EXPECT_FALSE(modes->activeSelf());
    Seconds(0.15f);
    EXPECT_FALSE(levels->activeSelf());
    EXPECT_TRUE(modes->activeSelf());
    EXPECT_VEC2_NEAR(Pos(am->GameAd1), 2000, 0);
    EXPECT_NEAR(ScaleOf(am->Chapters), 0.0f, 1e-4f);
    // The modes come in one after another, 0.35 s each, the timer mode first.
    Seconds(0.4f);
    EXPECT_VEC2_NEAR(Pos(am->TimerMode), 0, 0);
    // The missions mode travels only vertically, from y = -2000, so y alone tells that it has not
    // arrived.
    EXPECT_NE(Pos(am->MissionsMode).y, 0.0f);
    // At least 0.4 + 1.45 = 1.85 s have now passed since the modes opened, more than the 5 * 0.35
    // = 1.75 s that five modes take in turn.
    Seconds(1.45f);
    EXPECT_VEC2_NEAR(Pos(am->MissionsMode), 0, 0);
}

// Four panels open and close at the same time, which also shows that starting one does not cancel
// another.
TEST_F(AnimationManagerTest, ClosingsReturnElementsToTheirHiddenPlaces)
{
    Start();
    for (GameObject* p : {modes, garage, rateUs, ranks})
        p->SetActive(true);
    am->ModesPanelAnimation(true, modes);
    am->GaradgePanelAnimation(true, garage);
    am->RateUsPanelAnimation(true, rateUs);
    am->RanksPanelAnimation(true, ranks);
    // Long enough for the slowest sequence known here, the five modes with 1.75 s.
    Seconds(2.0f);
    EXPECT_VEC2_NEAR(Pos(am->PreviousButton), 0, 0);
    EXPECT_NEAR(ScaleOf(am->RanksPanel), 1.208f, 1e-4f);
    EXPECT_NEAR(am->RateUsPanelBG->Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(ScaleOf(am->Stars), 1.0f, 1e-4f);

    am->ModesPanelAnimation(false, modes);
    am->GaradgePanelAnimation(false, garage);
    am->RateUsPanelAnimation(false, rateUs);
    am->RanksPanelAnimation(false, ranks);
    // Chosen to fall between two groups: the garage and the ranks are already off at 0.55 s, while
    // the modes and the rating panel need until some time before 1.05 s.
    Seconds(0.55f);
    EXPECT_FALSE(garage->activeSelf());
    EXPECT_FALSE(ranks->activeSelf());
    EXPECT_TRUE(modes->activeSelf());  // the missions mode leaves last
    EXPECT_TRUE(rateUs->activeSelf()); // then the stars
    EXPECT_VEC2_NEAR(Pos(am->ClassicMode), -1200, 0);
    EXPECT_VEC2_NEAR(Pos(am->TimerMode), 2000, 0);
    EXPECT_VEC2_NEAR(Pos(am->NightMode), 0, -2000);
    EXPECT_VEC2_NEAR(Pos(am->NextButton), 2000, 0);
    // Built at +2000 but sent to -2000, so the closing uses a place of its own and does not return
    // an element to where it started.
    EXPECT_VEC2_NEAR(Pos(am->PreviousButton), -2000, 0);
    EXPECT_NEAR(am->RanksPanelBG->Alpha(), 0.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_FALSE(modes->activeSelf());
    EXPECT_FALSE(rateUs->activeSelf());
    EXPECT_VEC2_NEAR(Pos(am->MissionsMode), 0, -2000);
    EXPECT_NEAR(ScaleOf(am->Stars), 0.0f, 1e-4f);
}

TEST_F(AnimationManagerTest, UnsetElementsAreSkippedWithALogLineAndTheRestRuns)
{
    // Build calls this after its wiring, so the three fields really are null when the manager
    // starts.
    extraBuild = [this](engine::Scene&)
    {
        am->starsLevelClear2 = nullptr;
        am->LevelPassedBG = nullptr;
        am->PopUpPanel = nullptr;
    };
    Start();
    // Opened after Start, so the lines found below come from the animation calls and not from
    // loading.
    engine::LogCapture log;
    const double t0 = Engine().time.time;
    am->FinishlevelAnimation(true, passed);
    // Checked before a frame has run: the gaps are reported by the call itself.
    EXPECT_TRUE(log.Contains("starsLevelClear2"));
    EXPECT_TRUE(log.Contains("LevelPassedBG"));
    Seconds(3.3f);
    // The missing star keeps its half second, so the third still lands at 1.5 s.
    ASSERT_EQ(sound.sparkles.size(), 3u);
    EXPECT_NEAR(sound.sparkles[2] - t0, 1.5, 1.5 * kFrame);
    EXPECT_NEAR(ScaleOf(am->starsLevelClear3), 1.0f, 1e-4f);
    EXPECT_NEAR(ScaleOf(am->NextButtonlevelclear), 1.6134f, 1e-4f);

    // A pop-up with no element still opens and closes its panel.
    popUp->SetActive(false);
    am->PopUpPanelAnimation(true, popUp);
    EXPECT_TRUE(popUp->activeSelf());
    // Closed without a frame in between, so this also replaces an opening that has only just
    // begun.
    am->PopUpPanelAnimation(false, popUp);
    Seconds(0.4f);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(log.Contains("PopUpPanel"));

    // Nothing at all set on a closing: the panel still goes.
    am->LevelFailedPanel = nullptr;
    am->LevelFailedBG = nullptr;
    // No element is left whose animation could signal the end, so the deactivation must not depend
    // on one.
    am->FailedlevelAnimation(false, failed);
    Seconds(0.4f);
    EXPECT_FALSE(failed->activeSelf());
}

TEST_F(AnimationManagerTest, TheControlsLayoutIsAppliedWithOrWithoutATopPanel)
{
    GameObject* wheel = nullptr;
    GameObject* buttons = nullptr;
    GameObject* top = nullptr;
    // Captures the locals by reference, which is sound because Start runs it before this function
    // returns. The top panel is built here but not yet given to the manager.
    extraBuild = [&](engine::Scene& s)
    {
        auto& controls = s.CreateObject("ControlsManager").AddComponent<ControlsManager>();
        wheel = &s.CreateObject("Wheel");
        buttons = &s.CreateObject("Buttons");
        controls.steeringwheel = {wheel};
        controls.buttons = {buttons};
        top = &Panel("TopPanel");
        am->WarningPanel = Element(*top, "Warning");
    };
    Start();
    // Both later checks rely on the wheel being shown first; otherwise its disappearance would
    // prove nothing.
    ASSERT_TRUE(wheel->activeSelf()); // layout 1 on a fresh install
    // Stored directly, without telling the controls; the call on the next line has to read the
    // value and apply it.
    prefs::Set(Store(), keys::Orientation, 3);
    am->ControlsPanelAnimation(); // no TopPanel: only the layout
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(DriveHooks::WarningPanel(), am->WarningPanel);

    // Now the panel's own rectangle is handed over, so the whole panel slides, from 300 above its
    // place down to 0.
    am->TopPanel = top->GetComponent<RectTransform>();
    am->TopPanel->anchoredPosition = {0, 300};
    prefs::Set(Store(), keys::Orientation, 1);
    am->ControlsPanelAnimation();
    // Read before time has passed: the layout changes at once and does not wait for the slide.
    EXPECT_TRUE(wheel->activeSelf());
    Seconds(am->slideTime + 0.05f);
    EXPECT_VEC2_NEAR(Pos(am->TopPanel), 0, 0);
}

} // namespace
