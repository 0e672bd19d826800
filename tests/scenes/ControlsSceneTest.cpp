// The engine switch, the control layouts and the level's sound in the real gameplay scene, driven
// through its real controls: fingers on the screen and keys.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/LevelManager.h"
#include "level/SoundManager.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace
{
using namespace kerbside;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

struct Level
{
    explicit Level(std::function<void(engine::ProgressStore&)> settings = {},
                   Vec2 screen = {1920.0f, 1080.0f}, bool record = false)
    {
        if (record)
        {
            // What the level plays, mixed offline into a recording, before any speaker is made.
            auto backend = std::make_unique<engine::RecordingAudioBackend>(44100);
            recording = backend.get();
            audio = std::make_unique<engine::AudioSystem>(engine, std::move(backend));
        }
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
        audio.reset();
        SaveSystem::Configure({});
    }

    /// The shown object of that name in any loaded scene (the ads draw in the run's own).
    engine::GameObject* Active(std::string_view name)
    {
        engine::GameObject* found = nullptr;
        engine.scenes.ForEachScene(
            [&](engine::Scene& scene)
            {
                for (const auto& object : scene.Objects())
                {
                    if (!found && object->name == name && object->activeInHierarchy() &&
                        !object->IsDestroyed())
                        found = object.get();
                }
            });
        return found;
    }
    engine::ui::Rect RectOf(std::string_view name)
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
    std::unique_ptr<engine::AudioSystem> audio;
    engine::RecordingAudioBackend* recording = nullptr;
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
    l.Seconds(1.0f); // the pop-up drops in
    l.Tap("Ok");
    l.Seconds(1.0f); // and leaves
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

// A game controller in the real level: X starts the engine, the right trigger drives through the
// on-screen accelerator's path (the driving sound comes with it), the stick steers through the
// "Horizontal" axis, A works the gear lever (its clunk too) and Start pauses.
TEST(ControlsScene, AGameControllerDrivesThroughTheSameControlsAsAFinger)
{
    Level l;
    CarUserControl& driver = *CarUserControl::instance;
    const CarController& car = *l.engine.scenes.ActiveScene()->FindObjectOfType<CarController>();
    engine::Input& pad = l.engine.input;
    auto press = [&](engine::GamepadButton b)
    {
        pad.GamepadButtonDown(b);
        l.engine.RunFrames(1, kFrame);
        pad.GamepadButtonUp(b);
        l.engine.RunFrames(1, kFrame);
    };
    pad.GamepadConnected();
    press(engine::GamepadButton::X);
    ASSERT_TRUE(ControlsManager::instance->EngineRunning());
    pad.GamepadAxisMoved(engine::GamepadAxis::RightTrigger, 1.0f);
    pad.GamepadAxisMoved(engine::GamepadAxis::LeftX, -0.6f);
    l.Seconds(1.5f);
    EXPECT_TRUE(driver.canMove);
    EXPECT_NE(l.Active("RaceSound"), nullptr) << "the driving sound, as with the pedal";
    EXPECT_GT(car.CurrentSpeed(), 1.0f) << "mph";
    EXPECT_LT(car.CurrentSteerAngle(), -5.0f) << "the stick steers left";
    pad.GamepadAxisMoved(engine::GamepadAxis::RightTrigger, 0.0f);
    pad.GamepadAxisMoved(engine::GamepadAxis::LeftX, 0.0f);
    l.Seconds(0.2f);
    EXPECT_FALSE(driver.canMove);
    EXPECT_EQ(l.Active("RaceSound"), nullptr);

    press(engine::GamepadButton::A);
    EXPECT_FLOAT_EQ(driver.gear, CarUserControl::kReverseGear);
    press(engine::GamepadButton::Start);
    l.Seconds(0.5f);
    EXPECT_NE(l.Active("PausePanel"), nullptr);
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
            const engine::ui::Rect steering = l.RectOf(layout == 3 ? "SteerButtons" : "SteeringWheel");
            EXPECT_GE(readout.min.y, steering.Max().y)
                << "the read-out clears the steering, layout " << layout;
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

// The pause panel's layout choices show the layout in use; a tap on another lays the controls out
// that way at once (the wheel gives way to the buttons) and the level keeps it as the player's.
TEST(ControlsScene, ThePauseLayoutChoicesPreviewAndKeepALayout)
{
    Level l;
    l.Tap("Pause");
    auto scale = [&l](const char* name) { return l.Active(name)->transform().LocalScale().x; };
    EXPECT_FLOAT_EQ(scale("Layout1"), 1.2f) << "the stored layout is drawn larger";
    EXPECT_FLOAT_EQ(scale("Layout3"), 1.0f);
    l.Tap("Layout3");
    EXPECT_FLOAT_EQ(scale("Layout3"), 1.2f);
    EXPECT_FLOAT_EQ(scale("Layout1"), 1.0f);
    EXPECT_TRUE(CarUserControl::instance->Digitialinput);
    EXPECT_EQ(l.Active("SteeringWheel"), nullptr);
    EXPECT_NE(l.Active("SteerButtons"), nullptr);
    EXPECT_EQ(prefs::Get(*l.store, keys::Orientation, 1), 3);
    EXPECT_NE(l.Active("PausePanel"), nullptr) << "the choice leaves the pause panel open";
}

// The gift on the driving screen opens the random-car offer; a video watched to the end draws the
// temporary car (2, 3 or 4, never the player's own 1 or the 5th) and goes on to the next level with it.
TEST(ControlsScene, TheRandomCarOffersVideoWatchedToTheEndDrivesTheNextLevelInARandomCar)
{
    Level l;
    l.Tap("RandomCarButton");
    l.Seconds(1.0f);
    ASSERT_NE(l.Active("RandomCarPopUp"), nullptr);
    l.Tap("Watch");
    ASSERT_NE(l.Active("AdClose"), nullptr) << "a video plays";
    l.Seconds(6.0f);
    l.Tap("AdClose");
    l.Seconds(0.5f);
    EXPECT_EQ(prefs::Get(*l.store, keys::TempCar, 0), 1);
    const int car = prefs::Get(*l.store, keys::TempCarIndex, 0);
    EXPECT_GE(car, 2);
    EXPECT_LE(car, 4);
    EXPECT_EQ(prefs::Get(*l.store, keys::CurrentLevel, 0), 2) << "the next level";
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

namespace
{
// Loudness (RMS) and brightness (RMS of the slope over RMS, which climbs with the playback pitch) of
// a stretch of a stereo recording, in seconds from its start.
struct Window
{
    float rms = 0.0f;
    float brightness = 0.0f;
};

Window Measure(const std::vector<float>& stereo, int rate, float from, float to)
{
    const size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
    double sum = 0.0, slope = 0.0;
    for (size_t i = a + 1; i < b && 2 * i < stereo.size(); ++i)
    {
        const double x = stereo[2 * i], d = x - stereo[2 * (i - 1)];
        sum += x * x;
        slope += d * d;
    }
    Window w;
    w.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, b - a))));
    w.brightness = sum > 0.0 ? static_cast<float>(std::sqrt(slope / sum)) : 0.0f;
    return w;
}

// A short drive in the real level, a finger on the real accelerator, rendered offline by the mixer to
// a WAV file in the test's output: the start, the idle, the pull away and the roll after the pedal is
// let go. The music is off so the recording is the car's.
TEST(ControlsScene, AShortDrivesSoundRisesWithThePedalAndFallsWhenReleasedRenderedToAWav)
{
    Level l([](engine::ProgressStore& s) { prefs::Set(s, keys::MusicVolume, 0.0f); }, {1920.0f, 1080.0f},
            true);
    const int rate = l.recording->SampleRate();
    const float start = static_cast<float>(l.recording->Samples().size() / 2) / static_cast<float>(rate);
    l.Tap("EngineButtonLeft");
    l.Seconds(3.0f); // the start sound, then the idle from two seconds on
    const Vec2 pedal = l.RectOf("Accelerator").Center();
    l.engine.input.TouchDown(1, pedal);
    l.Seconds(3.0f);
    l.engine.input.TouchUp(1, pedal);
    l.Seconds(2.0f);
    EXPECT_FALSE(LevelManager::instance->failed) << "a clean pull away";

    const std::filesystem::path wav = l.dir / "short-drive.wav";
    ASSERT_TRUE(engine::WriteWav(*l.recording->Clip("short drive"), wav));
    const std::vector<float>& s = l.recording->Samples();
    const float pressed = start + 3.07f; // the tap's frames, then three seconds
    const Window idle = Measure(s, rate, pressed - 0.6f, pressed - 0.1f);
    const Window early = Measure(s, rate, pressed + 0.2f, pressed + 0.7f);
    const Window late = Measure(s, rate, pressed + 2.4f, pressed + 2.9f);
    const Window after = Measure(s, rate, pressed + 4.2f, pressed + 4.9f);
    EXPECT_GT(idle.rms, 0.01f) << "the idle is heard";
    EXPECT_GT(early.rms, 1.2f * idle.rms) << "the pedal is louder than the idle";
    EXPECT_GT(late.rms, early.rms) << "louder as the revs climb";
    EXPECT_GT(late.brightness, 1.1f * early.brightness) << "higher as the revs climb";
    EXPECT_LT(after.rms, 0.8f * late.rms) << "quieter once released";
    EXPECT_LT(after.brightness, 0.9f * late.brightness) << "lower once released";
    std::printf("short drive: %s idle %.3f early %.3f/%.2f late %.3f/%.2f after %.3f/%.2f\n", wav.c_str(),
                idle.rms, early.rms, early.brightness, late.rms, late.brightness, after.rms,
                after.brightness);
}
} // namespace

namespace
{
// The effects a player's own taps make, heard in the level's mix: a click on a screen button, the
// engine's start on the engine button, the clunk on the gear lever (over the idle).
TEST(ControlsScene, TheButtonsTheEngineAndTheGearLeverAreHeard)
{
    Level l([](engine::ProgressStore& s) { prefs::Set(s, keys::MusicVolume, 0.0f); }, {1920.0f, 1080.0f},
            true);
    const int rate = l.recording->SampleRate();
    auto now = [&]
    { return static_cast<float>(l.recording->Samples().size() / 2) / static_cast<float>(rate); };
    auto heard = [&](const char* control, float settle)
    {
        l.Seconds(settle);
        const float at = now();
        l.Tap(control);
        l.Seconds(0.3f);
        const std::vector<float>& s = l.recording->Samples();
        const Window before = Measure(s, rate, at - 0.25f, at);
        const Window after = Measure(s, rate, at, at + 0.25f);
        return std::pair(before.rms, after.rms);
    };
    const auto [quiet, click] = heard("CameraAngle", 0.5f);
    EXPECT_LT(quiet, 0.001f) << "music off, engine off: silence";
    EXPECT_GT(click, 0.005f) << "the click";
    const auto [beforeStart, start] = heard("EngineButtonLeft", 0.5f);
    EXPECT_GT(start, 0.02f) << "the engine starting";
    const auto [idle, clunk] = heard("GearLever", 2.5f);
    EXPECT_GT(idle, 0.01f) << "the idle";
    EXPECT_GT(clunk, 1.2f * idle) << "the gear's clunk over the idle";
    EXPECT_FLOAT_EQ(CarUserControl::instance->gear, CarUserControl::kReverseGear) << "and the lever shifted";
}
} // namespace
