// The engine switch, the control layouts and the level's sound in the real gameplay scene, driven
// through its real controls: fingers on the screen and keys.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/LevelManager.h"
#include "level/SoundManager.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using namespace kerbside;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

struct Level
{
    explicit Level(std::function<void(engine::ProgressStore&)> settings = {}, Vec2 screen = {1920.0f, 1080.0f})
    {
        dir = std::filesystem::path(KERBSIDE_TEST_TMP) /
              ("controls-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.screen.width = static_cast<int>(screen.x);
        engine.screen.height = static_cast<int>(screen.y);
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine.scenes)});
        RegisterGameScenes(engine);
        prefs::Set(*store, keys::CurrentLevel, 1);
        prefs::Set(*store, keys::Mode, 1);
        prefs::Set(*store, keys::FirstTimeControls, 1);
        if (settings)
            settings(*store);
        engine.scenes.LoadSceneNow(kSceneGameplay);
        engine.RunFrames(30, kFrame);
    }
    ~Level()
    {
        engine.scenes.UnloadAll();
        SaveSystem::Configure({});
    }

    engine::GameObject* Active(std::string_view name) const
    {
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
        {
            if (object->name == name && object->activeInHierarchy())
                return object.get();
        }
        return nullptr;
    }
    engine::ui::Rect RectOf(std::string_view name) const
    {
        engine::GameObject* o = Active(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect() : engine::ui::Rect{};
    }
    void Tap(std::string_view name)
    {
        const Vec2 at = RectOf(name).Center();
        engine.input.TouchDown(7, at);
        engine.RunFrames(2, kFrame);
        engine.input.TouchUp(7, at);
        engine.RunFrames(2, kFrame);
    }
    void Key(engine::Key k)
    {
        engine.input.KeyDown(k);
        engine.RunFrames(1, kFrame);
        engine.input.KeyUp(k);
        engine.RunFrames(1, kFrame);
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    std::filesystem::path dir;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
};

// With the engine off a finger on the accelerator lands on the veil, which says why nothing moves;
// the engine button starts the engine, the veil goes, the idle comes in two seconds later and the
// same finger drives.
TEST(ControlsScene, ALevelStartsWithTheEngineOffUntilTheEngineButtonStartsIt)
{
    Level l;
    ControlsManager& controls = *ControlsManager::instance;
    CarUserControl& driver = *CarUserControl::instance;
    EXPECT_FALSE(controls.EngineRunning());
    ASSERT_NE(l.Active("StopControlsPanel"), nullptr);
    l.Tap("Accelerator");
    EXPECT_FALSE(driver.canMove);
    ASSERT_NE(l.Active("GameplayPopUpPanel"), nullptr);
    EXPECT_EQ(controls.popuptext->text, "You Need to Start The Engine First");
    l.Tap("Ok");
    EXPECT_EQ(l.Active("GameplayPopUpPanel"), nullptr);

    l.Tap("EngineButtonLeft");
    EXPECT_TRUE(controls.EngineRunning());
    EXPECT_EQ(l.Active("StopControlsPanel"), nullptr);
    EXPECT_NE(l.Active("Off"), nullptr) << "the STOP face";
    EXPECT_EQ(l.Active("NeutralCarSound"), nullptr);
    l.Seconds(2.1f);
    EXPECT_NE(l.Active("NeutralCarSound"), nullptr);

    const Vec2 pedal = l.RectOf("Accelerator").Center();
    l.engine.input.TouchDown(1, pedal);
    l.Seconds(0.2f);
    EXPECT_TRUE(driver.canMove);
    EXPECT_NE(l.Active("RaceSound"), nullptr);
    l.engine.input.TouchUp(1, pedal);
    l.Seconds(0.2f);
    EXPECT_EQ(l.Active("RaceSound"), nullptr);
}

TEST(ControlsScene, TheEKeyStartsAndStopsTheEngineAndThePedalKeysWaitForIt)
{
    Level l;
    CarUserControl& driver = *CarUserControl::instance;
    l.engine.input.KeyDown(engine::Key::W);
    l.engine.RunFrames(3, kFrame);
    EXPECT_FALSE(driver.canMove);
    EXPECT_NE(l.Active("GameplayPopUpPanel"), nullptr);
    l.Key(engine::Key::E);
    EXPECT_TRUE(ControlsManager::instance->EngineRunning());
    l.engine.RunFrames(2, kFrame);
    EXPECT_TRUE(driver.canMove) << "the held key drives once the engine runs";
    l.Key(engine::Key::E);
    EXPECT_FALSE(ControlsManager::instance->EngineRunning());
    EXPECT_FALSE(driver.canMove);
    l.engine.input.KeyUp(engine::Key::W);
}

// Where the side panels land in each layout, on a 16:9 and a 20:9 phone: the zoom strip hugs the pedal
// edge and the read-out sits above the wheel, at the same distance from their edges on both screens;
// the wheel-only layout slides both off the screen.
TEST(ControlsScene, TheLayoutsPutTheSidePanelsUnderTheSameThumbsOnWidePhones)
{
    for (int layout : {1, 2, 3})
    {
        float gaps[2][2] = {};
        int i = 0;
        for (Vec2 screen : {Vec2(1920.0f, 1080.0f), Vec2(2400.0f, 1080.0f)})
        {
            Level l([layout](engine::ProgressStore& s) { prefs::Set(s, keys::Orientation, layout); }, screen);
            l.Seconds(1.2f);
            const float width = screen.x;
            const engine::ui::Rect zoom = l.RectOf("SidePanelPedalsLeft");
            const engine::ui::Rect readout = l.RectOf("SidePanelWheelLeft");
            EXPECT_EQ(CarUserControl::instance->Digitialinput, layout == 3);
            EXPECT_EQ(l.Active("SteeringWheel") != nullptr, layout != 3) << layout;
            EXPECT_EQ(l.Active("SteerButtons") != nullptr, layout == 3) << layout;
            if (layout == 2)
            {
                EXPECT_GE(zoom.min.x, width) << "off the right edge";
                EXPECT_LE(readout.Max().x, 0.0f) << "off the left edge";
                continue;
            }
            EXPECT_LE(zoom.Max().x, width);
            EXPECT_GT(zoom.min.x, width - 250.0f) << "at the pedal thumb's edge";
            EXPECT_GE(readout.min.x, 0.0f);
            gaps[i][0] = width - zoom.Max().x;
            gaps[i][1] = readout.min.x;
            ++i;
        }
        if (layout != 2)
        {
            EXPECT_NEAR(gaps[0][0], gaps[1][0], 1.0f) << layout;
            EXPECT_NEAR(gaps[0][1], gaps[1][1], 1.0f) << layout;
        }
    }
}

// A fresh install has no volume keys: the level plays its music and effects at the menu switches'
// "on" instead of in silence.
TEST(ControlsScene, AFreshInstallsLevelIsNotSilent)
{
    Level l;
    EXPECT_FLOAT_EQ(LevelManager::instance->SpeakerMusic->GetComponent<engine::AudioSource>()->volume, 1.0f);
    EXPECT_FLOAT_EQ(LevelManager::instance->SpeakerSound->GetComponent<engine::AudioSource>()->volume, 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::instance->effectsVolume, 1.0f);
}

} // namespace
