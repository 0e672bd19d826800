// Level 1 played headless through the real scene and the real controls: a finger on the on-screen
// pedals and the steering axis the wheel feeds, the way a player drives.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"

#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace kerbside;
using engine::Vec2;

// Plays the level through touches, keys and the steering axis, with a small feedback loop standing
// in for the driver: each pass reads the car's position and velocity, sets the axis and the pedals
// from them, and runs one frame. The fixture gives each test its own store, folder and engine.
// StartLevel has to come first, because it stores the level and mode, loads the gameplay scene and
// turns the engine on.
constexpr float kFrame = 1.0f / 60.0f;

// Works each pedal with its own finger id, so both can be down at once. The flags remember the
// last state sent, so calling a pedal on each frame makes a touch only when the state changes.
struct Player
{
    engine::Engine& engine;
    int accelFinger = 1;
    int brakeFinger = 2;
    bool accelDown = false;
    bool brakeDown = false;

    Vec2 CentreOf(const char* name) const
    {
        engine::Scene* scene = engine.scenes.ActiveScene();
        for (const auto& object : scene->Objects())
        {
            if (object->name == name && object->activeInHierarchy())
                return object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        }
        // This failure does not stop the test, because a fatal assertion cannot be used in a
        // function that returns a value. The caller gets (0, 0).
        ADD_FAILURE() << "no active control named " << name;
        return Vec2(0.0f);
    }
    void Accelerate(bool down)
    {
        if (down == accelDown)
            return;
        accelDown = down;
        Vec2 at = CentreOf("Accelerator");
        down ? engine.input.TouchDown(accelFinger, at) : engine.input.TouchUp(accelFinger, at);
    }
    void Brake(bool down)
    {
        if (down == brakeDown)
            return;
        brakeDown = down;
        Vec2 at = CentreOf("Brake");
        down ? engine.input.TouchDown(brakeFinger, at) : engine.input.TouchUp(brakeFinger, at);
    }
};

struct GameplayFixture : ::testing::Test
{
    std::filesystem::path dir;
    // Declared before the engine, which is given a raw pointer to it, so that the engine is
    // destroyed first.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override
    {
        dir = std::filesystem::path(KERBSIDE_TEST_TMP) /
              ("gameplay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine = std::make_unique<engine::Engine>(store.get());
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        RegisterGameScenes(*engine);
    }
    void StartLevel(int level, int mode)
    {
        // The choices go into the store before the scene loads, so they are in place when it is
        // built.
        prefs::Set(*store, keys::CurrentLevel, level);
        prefs::Set(*store, keys::Mode, mode);
        prefs::Set(*store, keys::FirstTimeControls, 1); // the control-layout choice was made before
        engine->scenes.LoadSceneNow(kSceneGameplay);
        engine->RunFrames(30, kFrame);
        StartEngine();
    }
    /// Turns the key as a player does: a tap on the engine button of the side of drive.
    void StartEngine()
    {
        const char* name =
            prefs::Get(*store, keys::LeftDrive, 0) == 1 ? "EngineButtonRight" : "EngineButtonLeft";
        const Vec2 at = Player{*engine}.CentreOf(name);
        // Press and release get two frames each, so the finger is seen down before it goes up.
        engine->input.TouchDown(9, at);
        engine->RunFrames(2, kFrame);
        engine->input.TouchUp(9, at);
        engine->RunFrames(2, kFrame);
    }
    engine::Rigidbody& Car() { return *CarController::instance->GetComponent<engine::Rigidbody>(); }
};

TEST_F(GameplayFixture, ParkingLevelOnePaysAndUnlocksTheNextLevel)
{
    StartLevel(1, 1);
    ASSERT_NE(LevelManager::instance, nullptr);
    ASSERT_NE(CarController::instance, nullptr);
    Player player{*engine};
    const int coinsBefore = prefs::Get(*store, keys::Coins, 0);
    bool stopped = false;
    for (int frame = 0; frame < 60 * 40 && !stopped; ++frame)
    {
        engine::Vec3 p = Car().transform().Position();
        // The sideways speed damps the steering below. At x = 0.5 with v.x = 0 the axis is -0.4;
        // once v.x reaches -0.8 the terms cancel and the wheel is straight, before the car crosses
        // the middle.
        engine::Vec3 v = Car().velocity();
        // Keep to the middle of the lane with the wheel, crawl at parking speed, brake into the bay.
        engine->input.SetVirtualAxis("Horizontal",
                                     engine::math::Clamp(-p.x * 0.8f - v.x * 0.5f, -1.0f, 1.0f));
        const bool inBay = p.z > 17.2f;
        player.Accelerate(!inBay && glm::length(v) < 4.0f);
        player.Brake(inBay);
        engine->Frame(kFrame);
        // Standing still is not enough: the results must be out as well. The speed is read after
        // the frame, while p is from before it.
        stopped =
            p.z > 16.0f && glm::length(Car().velocity()) < 0.05f && LevelManager::instance->resultsannounced;
    }
    ASSERT_TRUE(stopped) << "the car did not come to rest in the bay; it is at z = "
                         << Car().transform().Position().z;
    engine->RunFrames(60 * 8, kFrame); // the reward counts up over five seconds
    // One results panel, not two stacked.
    EXPECT_NE(GUIManager::Instance->GameWinpanel->activeSelf(),
              LevelManager::instance->LevelPassedPanel->activeSelf());
    EXPECT_EQ(GUIManager::Instance->failedNumbers, 0);
    EXPECT_GE(prefs::Get(*store, keys::Coins, 0), coinsBefore + 500);
    EXPECT_EQ(prefs::Get(*store, keys::Gems, 0), 100);
    // A store without this key would give the fallback of 1, so 2 shows that the win wrote it.
    EXPECT_EQ(prefs::Get(*store, keys::DayUnlockedLevels, 1), 2);
}

TEST_F(GameplayFixture, HittingTheConesUntilTheLivesRunOutShowsTheGameOverPanel)
{
    StartLevel(1, 1);
    Player player{*engine};
    float direction = 1.0f;
    for (int frame = 0; frame < 60 * 30 && !GUIManager::Instance->GameOverPanel->activeSelf(); ++frame)
    {
        // Weave hard from one line of cones to the other.
        const float x = Car().transform().Position().x;
        // Between -1.2 and 1.2 the direction is kept, so the car swings right across: past 1.2 it
        // steers with -1 until it is beyond -1.2.
        if (x > 1.2f)
            direction = -1.0f;
        if (x < -1.2f)
            direction = 1.0f;
        engine->input.SetVirtualAxis("Horizontal", direction);
        player.Accelerate(glm::length(Car().velocity()) < 3.0f);
        engine->Frame(kFrame);
    }
    EXPECT_TRUE(GUIManager::Instance->GameOverPanel->activeSelf());
    EXPECT_GT(GUIManager::Instance->failedNumbers, 2);
    EXPECT_FLOAT_EQ(engine->time.timeScale, 0.1f);
}

} // namespace

namespace
{
TEST_F(GameplayFixture, EscapePausesAndResumesLikeThePauseButtons)
{
    StartLevel(1, 1);
    // The release has its own frame, so the next call counts as a new press. Input is still
    // handled while timeScale is 0, which lets the second press resume.
    auto press = [this]
    {
        engine->input.KeyDown(engine::Key::Escape);
        engine->Frame(kFrame);
        engine->input.KeyUp(engine::Key::Escape);
        engine->Frame(kFrame);
    };
    press();
    EXPECT_FLOAT_EQ(engine->time.timeScale, 0.0f);
    EXPECT_TRUE(LevelManager::instance->PausePanel->activeSelf());
    press();
    EXPECT_FLOAT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_FALSE(LevelManager::instance->PausePanel->activeSelf());
}
} // namespace
