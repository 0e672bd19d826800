// The control layouts, the engine switch and the temporary cars, on a small driving UI wired as the
// gameplay builder wires it.
#include "vehicle/ControlsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Keys.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/DriveHooks.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace kerbside::test
{
namespace
{
using engine::GameObject;
using engine::ui::RectTransform;

// Kept apart from the other hooks so that only the tests that count lessons register a tutorial.
struct CountingTutorial : ITutorialHook
{
    CountingTutorial() { DriveHooks::tutorial = this; }
    ~CountingTutorial() override { DriveHooks::tutorial = nullptr; }
    void NextStep() override { ++steps; }
    int steps = 0;
};

// Stand in for the sound controller, the level controller, the car selection and the panel
// animations' warning element.
struct FakeHooks : IDriveSoundHook, ILevelControlsHook, ICarSelectionHook, IPanelAnimationHook
{
    // Registration happens in the constructor, so the hooks are in place before the scene is built
    // and the manager starts.
    FakeHooks()
    {
        DriveHooks::sound = this;
        DriveHooks::level = this;
        DriveHooks::carSelection = this;
        DriveHooks::animation = this;
    }
    ~FakeHooks() override
    {
        DriveHooks::sound = nullptr;
        DriveHooks::level = nullptr;
        DriveHooks::carSelection = nullptr;
        DriveHooks::animation = nullptr;
    }
    void PlayBreakSound() override {}
    void SetRaceSound(bool) override {}
    void PlayEngineStartSound() override { ++startSounds; }
    void ResetControls() override {}
    void NextLevel() override { ++nextLevels; }
    void AssignCollidersAndWheels() override { ++assigned; }
    // Both pop-up hooks switch the panel at once instead of animating it, so a test can check its
    // state without running frames.
    void GAmeplayPopUpPanel(bool can, GameObject* panel) override { panel->SetActive(can); }
    void RandomCarPopUpAnimation(bool can, GameObject* panel) override { panel->SetActive(can); }
    engine::ui::RectTransform* WarningPanelElement() override { return warning; }

    engine::ui::RectTransform* warning = nullptr;
    int startSounds = 0;
    int nextLevels = 0;
    int assigned = 0;
};

class ControlsWorld
{
public:
    // The order matters: screen size and stored preferences come first, then the scene, then one
    // frame. A preference passed through the before callback is therefore already stored when the
    // manager looks for it.
    explicit ControlsWorld(engine::Vec2 screen = {1920.0f, 1080.0f}, std::string sceneName = "Gameplay new",
                           std::function<void(engine::ProgressStore&)> before = {})
    {
        engine.screen.width = static_cast<int>(screen.x);
        engine.screen.height = static_cast<int>(screen.y);
        if (before)
            before(*store);
        engine.scenes.SetBuildList({{sceneName, [this](engine::Scene& scene) { Build(scene); }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1);
    }

    void Build(engine::Scene& scene)
    {
        GameObject& carObject = scene.CreateObject("Car");
        driver = &carObject.AddComponent<CarUserControl>();
        GameObject& inputObject = scene.CreateObject("UserInput");
        input = &inputObject.AddComponent<UserInput>();
        // This small scene sets the link between input and driver by hand.
        input->Controller = driver;

        GameObject& canvas = engine::ui::CreateCanvas(scene, "Canvas").gameObject();
        auto panel = [&](const char* name, float anchorX) -> RectTransform&
        {
            GameObject& o = engine::ui::CreateUIObject(scene, name, canvas);
            RectTransform& r = *o.GetComponent<RectTransform>();
            // Both anchors sit at one point, so sizeDelta is the panel's actual size, 140 by 600,
            // whatever the screen's width.
            r.anchorMin = r.anchorMax = {anchorX, 0.5f};
            r.sizeDelta = {140.0f, 600.0f};
            return r;
        };
        auto object = [&](const char* name, bool active) -> GameObject*
        {
            GameObject& o = scene.CreateObject(name);
            o.SetActive(active);
            return &o;
        };
        // The pedal side's panel hugs the right edge, the wheel side's the left, as in the level.
        left = &panel("SideRight", 1.0f);
        right = &panel("SideLeft", 0.0f);
        warning = &panel("Warning", 0.5f);
        // The warning starts 900 away from its resting place, so a later position of zero shows
        // that a layout was applied.
        warning->anchoredPosition = {0.0f, 900.0f};
        hooks.warning = warning;

        GameObject& managers = scene.CreateObject("Managers");
        cm = &managers.AddComponent<ControlsManager>();
        cm->carUserControlscript = driver;
        // The lists are named the other way round from the screen: the panel in leftpanel is
        // anchored to the right edge and the one in rightpanel to the left. The half-screen checks
        // further down rely on this.
        cm->leftpanel = {left};
        cm->rightpanel = {right};
        cm->steeringwheel = {object("Wheel", true)};
        cm->buttons = {object("Buttons", false)};
        // The idle sound, stop panel, left-hand engine faces and random car offer begin opposite
        // to what a level start should leave, so the first test can tell that the manager set
        // them.
        cm->neutralcarsound = object("Idle", true);
        cm->StopControlsPanel = object("StopControls", false);
        cm->onImage = object("On", false);
        cm->offImage = object("Off", true);
        cm->OnImageRight = object("OnRight", true);
        cm->OffImageRight = object("OffRight", false);
        cm->RandomCarPopUp = object("RandomCar", true);
        cm->GameplayPopUpPanel = object("PopUp", false);
        cm->popuptext =
            &engine::ui::CreateUIObject(scene, "PopUpText", canvas).AddComponent<engine::ui::Text>();
        cm->tempOrientation1 = object("Choice1", true);
        cm->tempOrientation2 = object("Choice2", true);
        cm->tempOrientation3 = object("Choice3", true);
        for (size_t i = 0; i < 4; ++i)
            cm->tempCarsButtons[i] = object("TempCar", true);
    }

    // Uses 50 frames a second, rounded to the nearest frame: 1.2 seconds gives 60.5, cut to 60.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 50.0f + 0.5f), 0.02f); }
    /// Pixels between a panel's outer side and the screen edge it is anchored to.
    float FromEdge(const RectTransform& r) const
    {
        const engine::ui::Rect rect = r.ScreenRect();
        // For a panel on the right the gap runs from its right side to the screen's: on a width of
        // 1920, a panel 140 wide starting at 1700 gives 1920 - 1840 = 80. A panel beyond its edge
        // gives a negative gap.
        return r.anchorMin.x > 0.5f ? static_cast<float>(engine.screen.width) - (rect.min.x + rect.size.x)
                                    : rect.min.x;
    }

    // The hooks are declared first and so destroyed last, after the engine and the components that
    // may call them.
    FakeHooks hooks;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarUserControl* driver = nullptr;
    UserInput* input = nullptr;
    ControlsManager* cm = nullptr;
    RectTransform* left = nullptr;
    RectTransform* right = nullptr;
    RectTransform* warning = nullptr;
};

TEST(ControlsManager, ALevelStartsWithTheEngineOffAndTheRightHandFacesAsTheSceneHasThem)
{
    ControlsWorld w;
    // The member named engine is true here although the engine is off, so read EngineRunning() to
    // learn the state.
    EXPECT_TRUE(w.cm->engine);
    EXPECT_FALSE(w.cm->EngineRunning());
    EXPECT_TRUE(w.cm->StopControlsPanel->activeSelf());
    // The "on" face is the one shown while the engine is stopped; starting the engine swaps it for
    // the "off" face.
    EXPECT_TRUE(w.cm->onImage->activeSelf());
    EXPECT_FALSE(w.cm->offImage->activeSelf());
    EXPECT_FALSE(w.cm->neutralcarsound->activeSelf());
    EXPECT_FALSE(w.cm->RandomCarPopUp->activeSelf());
    EXPECT_TRUE(w.cm->OnImageRight->activeSelf());
    EXPECT_FALSE(w.cm->OffImageRight->activeSelf());
}

// Orientation values outside 1..3 touch nothing: not the steering source, not a panel, not the
// warning panel.
TEST(ControlsManager, AnOrientationOutsideTheThreeLayoutsLeavesEverythingUntouched)
{
    // These are the nearest values on either side of the valid range.
    for (int value : {0, 4})
    {
        ControlsWorld w({1920.0f, 1080.0f}, "Gameplay new",
                        [value](engine::ProgressStore& s) { prefs::Set(s, keys::Orientation, value); });
        w.driver->Digitialinput = true;
        // Longer than the one second a panel takes to slide, so a movement begun by mistake would
        // have finished and would be seen.
        w.Seconds(1.5f);
        EXPECT_TRUE(w.driver->Digitialinput) << value;
        EXPECT_EQ(w.left->anchoredPosition, engine::Vec2(0.0f)) << value;
        EXPECT_EQ(w.right->anchoredPosition, engine::Vec2(0.0f)) << value;
        EXPECT_EQ(w.warning->anchoredPosition, engine::Vec2(0.0f, 900.0f)) << value;
        EXPECT_TRUE(w.cm->steeringwheel[0]->activeSelf()) << value;
        EXPECT_FALSE(w.cm->buttons[0]->activeSelf()) << value;
    }
}

// Each layout's steering source, and where its side panels land on a 16:9 and a 20:9 screen: in
// layouts 1 and 3 as far from their edges on both (under the same thumbs), in layout 2 off screen.
TEST(ControlsManager, EachLayoutSetsItsSteeringAndLandsThePanelsAtTheSameEdgeDistanceOnWidePhones)
{
    struct Case
    {
        int layout;
        bool digital;
        bool panelsIn;
    };
    // Layouts 1 and 2 both steer by the wheel and differ in whether the side panels are on screen;
    // layout 3 uses the buttons.
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{3, true, true}})
    {
        std::vector<float> leftGaps, rightGaps;
        for (engine::Vec2 screen : {engine::Vec2(1920.0f, 1080.0f), engine::Vec2(2400.0f, 1080.0f)})
        {
            // A new world is built for each pair of layout and screen, because both must be set
            // before the scene loads.
            ControlsWorld w(screen, "Gameplay new",
                            [&](engine::ProgressStore& s) { prefs::Set(s, keys::Orientation, c.layout); });
            w.Seconds(1.2f); // the panels take one second
            EXPECT_EQ(w.driver->Digitialinput, c.digital) << c.layout;
            EXPECT_EQ(w.cm->steeringwheel[0]->activeSelf(), !c.digital) << c.layout;
            EXPECT_EQ(w.cm->buttons[0]->activeSelf(), c.digital) << c.layout;
            // The warning reaches the centre in all three layouts, so it serves as a sign that the
            // layout took effect even where the panels leave the screen.
            EXPECT_EQ(w.warning->anchoredPosition, engine::Vec2(0.0f)) << c.layout;
            leftGaps.push_back(w.FromEdge(*w.left));
            rightGaps.push_back(w.FromEdge(*w.right));
            const float width = static_cast<float>(w.engine.screen.width);
            const engine::ui::Rect l = w.left->ScreenRect(), r = w.right->ScreenRect();
            if (c.panelsIn)
            {
                // The panel called left has to lie wholly in the right half of the screen and the
                // one called right in the left half, so that neither crosses the middle.
                EXPECT_GE(l.min.x, width * 0.5f) << c.layout << " on " << width;
                EXPECT_LE(l.min.x + l.size.x, width) << c.layout << " on " << width;
                EXPECT_GE(r.min.x, 0.0f) << c.layout << " on " << width;
                EXPECT_LE(r.min.x + r.size.x, width * 0.5f) << c.layout << " on " << width;
            }
            else
            {
                EXPECT_GE(l.min.x, width) << "off the right edge on " << width;
                EXPECT_LE(r.min.x + r.size.x, 0.0f) << "off the left edge on " << width;
            }
        }
        // Index 0 holds the gap on the narrower screen and index 1 on the wider one. Half a pixel
        // is allowed for rounding.
        EXPECT_NEAR(leftGaps[0], leftGaps[1], 0.5f) << c.layout;
        EXPECT_NEAR(rightGaps[0], rightGaps[1], 0.5f) << c.layout;
    }
}

TEST(ControlsManager, APreviewAppliesTheLayoutEnlargesItsChoiceAndStoresNothing)
{
    ControlsWorld w;
    // No frame runs before the checks, so the preview has to switch the steering and scale the
    // choices at once.
    w.cm->SetTempOrientation(3);
    EXPECT_TRUE(w.driver->Digitialinput);
    EXPECT_EQ(w.cm->tempOrientation3->transform().LocalScale(), w.cm->bigVector);
    EXPECT_EQ(w.cm->tempOrientation1->transform().LocalScale(), w.cm->smallVector);
    EXPECT_FALSE(prefs::Has(*w.store, keys::Orientation));
    // A layout outside the range is ignored: choice 3 keeps its enlarged scale and is not reset.
    w.cm->SetTempOrientation(7);
    EXPECT_EQ(w.cm->tempOrientation3->transform().LocalScale(), w.cm->bigVector);
}

// Started and stopped again inside two seconds: the idle sound goes at once, and still comes back when
// the start's two seconds are up, with the engine stopped (a stop does not cancel the wait).
TEST(ControlsManager, TheIdleSoundComesTwoSecondsAfterAStartEvenWhenTheEngineStoppedMeanwhile)
{
    // Registered so that the count can show a stop adding no step; without a hook there would be
    // nothing to count.
    CountingTutorial tutorial;
    ControlsWorld w;
    w.cm->SwitchEngine();
    EXPECT_TRUE(w.cm->EngineRunning());
    // The switch also passes its state on to the input component, which keeps its own flag; the
    // two have to agree after a start and after a stop.
    EXPECT_TRUE(w.input->engine);
    EXPECT_EQ(w.hooks.startSounds, 1);
    EXPECT_FALSE(w.cm->StopControlsPanel->activeSelf());
    EXPECT_TRUE(w.cm->offImage->activeSelf());
    EXPECT_FALSE(w.cm->onImage->activeSelf());
    w.Seconds(1.0f);
    EXPECT_FALSE(w.cm->neutralcarsound->activeSelf());
    w.cm->SwitchEngine();
    EXPECT_FALSE(w.cm->EngineRunning());
    EXPECT_FALSE(w.input->engine);
    EXPECT_TRUE(w.cm->StopControlsPanel->activeSelf());
    EXPECT_FALSE(w.cm->neutralcarsound->activeSelf());
    EXPECT_EQ(tutorial.steps, 0) << "outside the tutorial a stop is no lesson";
    // The start was 1.0 second ago, so 1.1 more makes 2.1 and passes the two-second wait, although
    // the engine was stopped halfway through.
    w.Seconds(1.1f);
    EXPECT_TRUE(w.cm->neutralcarsound->activeSelf());
    EXPECT_FALSE(w.cm->EngineRunning());
}

TEST(ControlsManager, WithLeftDriveOneOnlyTheRightHandEngineFacesChange)
{
    ControlsWorld w({1920.0f, 1080.0f}, "Gameplay new",
                    [](engine::ProgressStore& s) { prefs::Set(s, keys::LeftDrive, 1); });
    // Three switches leave the engine running, stopped and running again, so the faces are checked
    // in both directions.
    for (int i = 0; i < 3; ++i)
    {
        w.cm->SwitchEngine();
        // The scene is built with the left-hand pair the other way round, so the level's start did
        // set it even with this preference; only the later switches leave it alone.
        EXPECT_TRUE(w.cm->onImage->activeSelf());
        EXPECT_FALSE(w.cm->offImage->activeSelf());
        // The right-hand "off" face follows the running state, and the "on" face is its opposite.
        EXPECT_EQ(w.cm->OffImageRight->activeSelf(), w.cm->EngineRunning());
        EXPECT_EQ(w.cm->OnImageRight->activeSelf(), !w.cm->EngineRunning());
    }
}

TEST(ControlsManager, StoppingTheEngineInTheTutorialIsALessonAndEIsTheEngineKey)
{
    CountingTutorial tutorial;
    // The scene's name is what makes a stop count as a lesson; the same stop in the normal level
    // adds no step.
    ControlsWorld w({1920.0f, 1080.0f}, "Tutorial");
    w.engine.input.KeyDown(engine::Key::E);
    w.engine.RunFrames(1);
    // The key has to come up, with a frame run in between, before the second press can count as a
    // new one.
    w.engine.input.KeyUp(engine::Key::E);
    w.engine.RunFrames(1);
    EXPECT_TRUE(w.cm->EngineRunning());
    EXPECT_EQ(tutorial.steps, 0) << "a start is not the lesson's step";
    w.engine.input.KeyDown(engine::Key::E);
    w.engine.RunFrames(1);
    EXPECT_FALSE(w.cm->EngineRunning());
    EXPECT_EQ(tutorial.steps, 1);
}

TEST(ControlsManager, ThePopUpSaysTheEngineMustBeStartedFirst)
{
    ControlsWorld w;
    w.cm->ShowPopUp(true);
    EXPECT_EQ(w.cm->popuptext->text, "You Need to Start The Engine First");
    EXPECT_TRUE(w.cm->GameplayPopUpPanel->activeSelf());
    w.cm->ShowPopUp(false);
    EXPECT_FALSE(w.cm->GameplayPopUpPanel->activeSelf());
}

TEST(ControlsManager, TheRandomCarIsTwoThreeOrFourAndThenTheNextLevel)
{
    ControlsWorld w;
    std::set<int> drawn;
    // With even odds, the chance that one of three cars is missing after 200 draws is about 3 *
    // (2/3)^200, far too small to fail a run.
    for (int i = 0; i < 200; ++i)
    {
        w.cm->GetRandomCar();
        // The fallback of 0 is not an expected car, so a draw that stored nothing would put 0 in
        // the set and fail the comparison.
        drawn.insert(prefs::Get(*w.store, keys::TempCarIndex, 0));
        EXPECT_EQ(prefs::Get(*w.store, keys::TempCar, 0), 1);
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));
    // The hook only counts and loads no level, which is why the loop can draw 200 times in the
    // same world.
    EXPECT_EQ(w.hooks.nextLevels, 200);
}

TEST(ControlsManager, TheRandomCarOfferAsksForAVideoOfKindSixOrSaysThereIsNone)
{
    ControlsWorld w;
    // No ads hook is registered yet, so the offer has to fall back to the message, store no car
    // and stay on the level.
    w.cm->GetRandomCar_BTN();
    EXPECT_EQ(w.cm->popuptext->text, ControlsManager::kNoVideoMessage);
    EXPECT_TRUE(w.cm->GameplayPopUpPanel->activeSelf());
    EXPECT_FALSE(prefs::Has(*w.store, keys::TempCar));
    EXPECT_EQ(w.hooks.nextLevels, 0);

    struct Ads : AdsManagerHook
    {
        void ShowRewardedAd() override { ++shown; }
        int shown = 0;
    } ads;
    DriveHooks::ads = &ads;
    w.cm->GetRandomCar_BTN();
    // The hook is a local object, so the global pointer is cleared right after the call and cannot
    // outlive it.
    DriveHooks::ads = nullptr;
    EXPECT_EQ(ads.Option, 6);
    EXPECT_EQ(ads.shown, 1);
}

TEST(ControlsManager, TempCarPreviewsOnlyCarsOneToFour)
{
    ControlsWorld w;
    // The values just outside 1 to 4 must leave the wheels unassigned and every button at its
    // original scale.
    w.cm->SetTempCar(0);
    w.cm->SetTempCar(5);
    EXPECT_EQ(w.hooks.assigned, 0);
    for (GameObject* b : w.cm->tempCarsButtons)
        EXPECT_EQ(b->transform().LocalScale(), engine::Vec3(1.0f));
    w.cm->SetTempCar(2);
    EXPECT_EQ(w.hooks.assigned, 1);
    // Cars are numbered from 1 and buttons from 0, so car 2 enlarges the button at index 1 while
    // the first one shrinks.
    EXPECT_EQ(w.cm->tempCarsButtons[1]->transform().LocalScale(), w.cm->bigVector);
    EXPECT_EQ(w.cm->tempCarsButtons[0]->transform().LocalScale(), w.cm->smallVector);
    // Choosing a car this way is a preview: the stored index stays absent.
    EXPECT_FALSE(prefs::Has(*w.store, keys::TempCarIndex));
}

} // namespace
} // namespace kerbside::test
