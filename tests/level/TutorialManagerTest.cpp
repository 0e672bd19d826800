// The tutorial's pace: the first lesson moves on at once, later ones two seconds after the input and
// at most one in each two-second window; leaving panels 1 and 4 lets go of the accelerator; the ends
// hold; finishing remembers it and opens a level.
#include "level/TutorialManager.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "progress/Keys.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace kerbside::test
{
namespace
{
using engine::GameObject;

class TutorialWorld
{
public:
    TutorialWorld()
    {
        engine.scenes.SetBuildList({{"Tutorial", [this](engine::Scene& scene) { Build(scene); }},
                                    {"Gameplay new", [](engine::Scene&) {}}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1, kFrame);
    }
    void Build(engine::Scene& scene)
    {
        driver = &scene.CreateObject("Car").AddComponent<CarUserControl>();
        input = &scene.CreateObject("UserInput").AddComponent<UserInput>();
        input->Controller = driver;
        tutorial = &scene.CreateObject("Tutorial").AddComponent<TutorialManager>();
        for (int i = 0; i < 7; ++i)
        {
            GameObject& step = scene.CreateObject("Step" + std::to_string(i));
            step.SetActive(false);
            tutorial->Steps.push_back(&step);
        }
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    int Shown() const
    {
        int shown = -1, count = 0;
        for (size_t i = 0; i < tutorial->Steps.size(); ++i)
        {
            if (tutorial->Steps[i]->activeSelf())
            {
                shown = static_cast<int>(i);
                ++count;
            }
        }
        return count == 1 ? shown : -count - 10;
    }
    /// Moves on from panel 0 and waits out each later panel's two seconds until `index` shows.
    void GoTo(int index)
    {
        while (tutorial->Current < index)
        {
            const bool first = tutorial->Current == 0;
            input->ShiftGear();
            if (!first)
                Seconds(2.1f);
        }
    }

    static constexpr float kFrame = 0.02f;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarUserControl* driver = nullptr;
    UserInput* input = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST(TutorialManager, TheFirstStepIsAtOnceAndLaterOnesTwoSecondsAfterTheInput)
{
    TutorialWorld w;
    EXPECT_EQ(w.Shown(), 0);
    w.input->Forward(true);
    EXPECT_EQ(w.Shown(), 1) << "panel 0 moves on at the first use of a control";
    w.input->Handbreak(true);
    w.Seconds(1.9f);
    EXPECT_EQ(w.Shown(), 1);
    w.Seconds(0.2f);
    EXPECT_EQ(w.Shown(), 2);
}

TEST(TutorialManager, ThreePressesWithinTwoSecondsAdvanceOnePanelOnly)
{
    TutorialWorld w;
    w.GoTo(2);
    ASSERT_EQ(w.Shown(), 2);
    for (int i = 0; i < 3; ++i)
    {
        w.input->Forward(true);
        w.Seconds(0.3f);
        w.input->Forward(false);
        w.Seconds(0.2f);
    }
    w.Seconds(3.0f);
    EXPECT_EQ(w.Shown(), 3);
}

// Leaving panel 1 or 4 lets go of the accelerator; that release comes back to NextStep, and the run
// it schedules is cancelled, so the tutorial does not run on by itself.
TEST(TutorialManager, LeavingPanelsOneAndFourReleasesTheAcceleratorAndOnlyThose)
{
    for (int panel : {1, 2, 4})
    {
        TutorialWorld w;
        w.GoTo(panel);
        ASSERT_EQ(w.Shown(), panel);
        w.input->Forward(true);
        ASSERT_TRUE(w.driver->canMove);
        w.Seconds(2.1f);
        EXPECT_EQ(w.Shown(), panel + 1);
        EXPECT_EQ(w.driver->canMove, panel != 1 && panel != 4) << panel;
        w.Seconds(4.0f);
        EXPECT_EQ(w.Shown(), panel + 1) << "no run left over from the release";
    }
}

TEST(TutorialManager, ExtraInputStopsAtTheLastPanelAndBackStopsAtTheFirst)
{
    TutorialWorld w;
    w.GoTo(6);
    for (int i = 0; i < 3; ++i)
    {
        w.input->ShiftGear();
        w.Seconds(2.1f);
    }
    EXPECT_EQ(w.Shown(), 6);
    for (int i = 0; i < 9; ++i)
        w.tutorial->PreviousStep();
    EXPECT_EQ(w.Shown(), 0);
    EXPECT_EQ(w.tutorial->Current, 0);
}

TEST(TutorialManager, StartGamePlayRemembersTheTutorialAndOpensALevel)
{
    TutorialWorld w;
    w.tutorial->StartGamePlay();
    w.engine.RunFrames(1, TutorialWorld::kFrame);
    EXPECT_EQ(prefs::Get(*w.store, keys::Tutorial, 0), 1);
    EXPECT_EQ(w.engine.scenes.ActiveScene()->Name(), "Gameplay new");
}

TEST(TutorialManager, APauseHoldsTheTutorial)
{
    TutorialWorld w;
    w.GoTo(2);
    w.input->ShiftGear();
    w.engine.time.timeScale = 0.0f;
    w.Seconds(5.0f);
    EXPECT_EQ(w.Shown(), 2);
    w.engine.time.timeScale = 1.0f;
    w.Seconds(2.1f);
    EXPECT_EQ(w.Shown(), 3);
}

} // namespace
} // namespace kerbside::test
