// The whole tutorial played headless through the real scene and its real controls: a finger on the
// engine button, the pedals, the wheel's axis and the gear lever, from the welcome to a real level.
#include "scenes/TutorialScene.h"
#include "autopilot/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/TutorialManager.h"
#include "level/course/CourseLoader.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

namespace
{
using namespace kerbside;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

struct Tutorial : ::testing::Test
{
    void SetUp() override
    {
        dir = std::filesystem::path(KERBSIDE_TEST_TMP) / "tutorial-scene";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine.scenes)});
        RegisterGameScenes(engine);
        prefs::Set(*store, keys::FirstTimeControls, 1);
    }
    void TearDown() override
    {
        engine.scenes.UnloadAll();
        SaveSystem::Configure({});
    }
    Vec2 CentreOf(std::string_view name) const
    {
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
        {
            if (object->name == name && object->activeInHierarchy())
                return object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        }
        ADD_FAILURE() << "no control named " << name << " on screen";
        return Vec2(-100.0f);
    }
    Vec2 SizeOf(std::string_view name) const
    {
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
        {
            if (object->name == name && object->activeInHierarchy())
                return object->GetComponent<engine::ui::RectTransform>()->ScreenRect().size;
        }
        return Vec2(0.0f);
    }
    void Down(int finger, std::string_view name) { engine.input.TouchDown(finger, CentreOf(name)); }
    void Up(int finger, std::string_view name) { engine.input.TouchUp(finger, CentreOf(name)); }
    void Tap(std::string_view name)
    {
        Down(9, name);
        Seconds(0.05f);
        Up(9, name);
        Seconds(0.05f);
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    int Step() const { return TutorialManager::Instance ? TutorialManager::Instance->Current : -1; }

    std::filesystem::path dir;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
};

TEST_F(Tutorial, TheDrivingSchoolCourseLoadsAndPassesItsChecks)
{
    CourseResult course = LoadCourse(TutorialCoursePath(AssetsDirectory()));
    ASSERT_TRUE(course.Ok()) << course.Error().Describe();
}

// A lesson's card never lies over a driving control, on a 16:9 or a 20:9 phone, so a thumb on the
// wheel's rim or a pedal reaches it and not the card (or its back button).
TEST_F(Tutorial, NoLessonCardCoversADrivingControl)
{
    for (Vec2 screen : {Vec2(1920.0f, 1080.0f), Vec2(2400.0f, 1080.0f)})
    {
        engine.screen.width = static_cast<int>(screen.x);
        engine.screen.height = static_cast<int>(screen.y);
        engine.scenes.LoadSceneNow(kSceneTutorial);
        Seconds(0.2f);
        TutorialManager& tutorial = *TutorialManager::Instance;
        for (engine::GameObject* step : tutorial.Steps)
        {
            for (engine::GameObject* other : tutorial.Steps)
                other->SetActive(other == step);
            engine.RunFrames(1, kFrame);
            const engine::ui::Rect card = step->transform()
                                              .Find("Card")
                                              ->gameObject()
                                              .GetComponent<engine::ui::RectTransform>()
                                              ->ScreenRect();
            for (const char* control :
                 {"SteeringWheel", "Accelerator", "Brake", "GearLever", "EngineButtonLeft",
                  "SidePanelPedalsLeft", "SidePanelWheelLeft", "Pause"})
            {
                const Vec2 at = CentreOf(control), half = 0.5f * SizeOf(control);
                const bool apart = at.x + half.x <= card.min.x || at.x - half.x >= card.Max().x ||
                                   at.y + half.y <= card.min.y || at.y - half.y >= card.Max().y;
                EXPECT_TRUE(apart) << step->name << " covers " << control << " on " << screen.x << " x "
                                   << screen.y;
            }
        }
        engine.scenes.UnloadAll();
    }
}

TEST_F(Tutorial, EveryLessonIsTaughtThroughTheRealControlsAndTheLastOpensARealLevel)
{
    engine.scenes.LoadSceneNow(kSceneTutorial);
    Seconds(0.5f);
    ASSERT_NE(TutorialManager::Instance, nullptr);
    CarUserControl& driver = *CarUserControl::instance;
    EXPECT_EQ(Step(), 0);

    // The engine, then the first press of the accelerator moves on at once.
    Tap("EngineButtonLeft");
    ASSERT_TRUE(ControlsManager::instance->EngineRunning());
    Down(1, "Accelerator");
    Seconds(0.05f);
    EXPECT_EQ(Step(), 1);
    Seconds(1.0f);
    Up(1, "Accelerator");
    Seconds(2.1f);
    EXPECT_EQ(Step(), 2);

    // Steering while driving, a second finger turning the wheel from its top a little right;
    // lifting within the window does not move on twice.
    Down(1, "Accelerator");
    const Vec2 hub = CentreOf("SteeringWheel");
    const float reach = 0.3f * SizeOf("SteeringWheel").y; // on the rim, well inside the wheel
    engine.input.TouchDown(3, hub + Vec2(0.0f, reach));
    for (int k = 1; k <= 16; ++k)
    {
        const float a = glm::radians(90.0f - 10.0f * static_cast<float>(k));
        engine.input.TouchMove(3, hub + reach * Vec2(std::cos(a), std::sin(a)));
        engine.RunFrames(1, kFrame);
    }
    Seconds(0.7f);
    EXPECT_GT(driver.h, 0.4f) << "a turn to the right";
    Up(1, "Accelerator");
    engine.input.TouchUp(3,
                         hub + reach * Vec2(std::cos(glm::radians(-70.0f)), std::sin(glm::radians(-70.0f))));
    Seconds(1.2f);
    EXPECT_EQ(Step(), 3);

    // The brake.
    Down(2, "Brake");
    Seconds(0.3f);
    EXPECT_TRUE(driver.handBreak);
    Up(2, "Brake");
    Seconds(2.0f);
    EXPECT_EQ(Step(), 4);

    // The gear lever and reversing: leaving this panel lets go of the accelerator the finger holds.
    Tap("GearLever");
    EXPECT_FLOAT_EQ(driver.gear, CarUserControl::kReverseGear);
    Down(1, "Accelerator");
    Seconds(0.5f);
    EXPECT_TRUE(driver.canMove);
    Seconds(1.6f);
    EXPECT_EQ(Step(), 5);
    EXPECT_FALSE(driver.canMove) << "the tutorial released the accelerator";
    Up(1, "Accelerator");

    // The engine off, then the parking panel with its way out.
    Tap("EngineButtonLeft");
    EXPECT_FALSE(ControlsManager::instance->EngineRunning());
    Seconds(2.1f);
    EXPECT_EQ(Step(), 6);
    Seconds(3.0f);
    EXPECT_EQ(Step(), 6) << "the last panel holds";
    EXPECT_EQ(prefs::Get(*store, keys::Tutorial, 0), 0) << "only finishing remembers the tutorial";

    // Parking is the last lesson: the car driven into the bay through the same controls (engine
    // on, pedals, wheel) is praised on the card, and the bay wins no level here.
    engine::Transform* card = TutorialManager::Instance->Steps.back()->transform().Find("Card/Title");
    ASSERT_NE(card, nullptr);
    CourseResult course = LoadCourse(TutorialCoursePath(AssetsDirectory()));
    ASSERT_TRUE(course);
    ASSERT_TRUE(autopilot::AttachAutopilot(*engine.scenes.ActiveScene(), course.Value()));
    auto& title = *card->gameObject().GetComponent<engine::ui::Text>();
    for (int i = 0; i < 60 * 60 && title.text != "Well parked!"; ++i)
        engine.RunFrames(1, kFrame);
    EXPECT_EQ(title.text, "Well parked!") << "the car did not park in the driving school's bay";
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(engine.scenes.ActiveScene()->Name(), "Tutorial");

    Tap("Play");
    Seconds(0.1f);
    EXPECT_EQ(prefs::Get(*store, keys::Tutorial, 0), 1);
    EXPECT_EQ(engine.scenes.ActiveScene()->Name(), "Gameplay new");
    EXPECT_EQ(TutorialManager::Instance, nullptr);
}

} // namespace
