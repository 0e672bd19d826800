// The level's sounds: the fixed effect volumes on the shared speaker, the engine sounds' switch and
// crossfade, the volumes a fresh install's level plays at, and a short drive rendered offline by the
// mixer to a WAV file whose loudness and pitch follow the pedal.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "level/GameSounds.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "level/SoundManager.h"
#include "progress/Keys.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSpec.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace kerbside::test
{
namespace
{
using engine::GameObject;

// A flat ground, the player's car and the level's three speakers, as the gameplay builder makes them,
// playing into a recording.
class SoundWorld
{
public:
    static constexpr float kStep = 0.02f;

    explicit SoundWorld(std::function<void(engine::ProgressStore&)> before = {})
    {
        if (before)
            before(*store);
        engine.time.fixedDeltaTime = kStep;
        engine::InstallPhysics(engine);
        engine.scenes.SetBuildList({{"Gameplay new", [this](engine::Scene& scene) { Build(scene); }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1, kStep);
    }

    void Build(engine::Scene& scene)
    {
        GameObject& ground = scene.CreateObject("Ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
        std::optional<CarSpec> spec = LoadCarSpec(std::string(KERBSIDE_ASSET_DIR) + "/cars/civic.json");
        CarBuildOptions build;
        build.position = {0.0f, 0.05f, 0.0f};
        build.withDriverInput = true;
        car = BuildCar(scene, spec.value_or(CarSpec{}), build);
        car.controller->m_FullTorqueOverAllWheels = 2000.0f;
        input = &scene.CreateObject("UserInput").AddComponent<UserInput>();
        input->Controller = car.userControl;

        auto speaker = [&](const char* name, engine::AudioClipPtr clip, bool loop) -> engine::AudioSource& {
            engine::AudioSource& s = scene.CreateObject(name).AddComponent<engine::AudioSource>();
            s.clip = std::move(clip);
            s.loop = loop;
            s.playOnAwake = loop;
            return s;
        };
        GameObject& managers = scene.CreateObject("SoundManager");
        sound = &managers.AddComponent<SoundManager>();
        sound->speaker = &speaker("Speaker", nullptr, false);
        sound->raceSound = &speaker("RaceSound", sounds::EngineDriveLoop(), true);
        sound->raceSound->gameObject().SetActive(false);
        sound->neutralcarsoundspeaker = &speaker("Idle", sounds::EngineIdleLoop(), true);
        sound->brakeSound = sounds::BrakeSqueal();
        sound->crashSound = sounds::Crash();
        sound->startSound = sounds::EngineStart();
        sound->car = car.controller;
    }

    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kStep + 0.5f), kStep); }
    float Idle() const { return sound->neutralcarsoundspeaker->volume; }
    bool Racing() const { return sound->raceSound->gameObject().activeSelf(); }

    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    engine::RecordingAudioBackend* recording = nullptr;
    std::unique_ptr<engine::AudioSystem> audio = [this] {
        auto backend = std::make_unique<engine::RecordingAudioBackend>(44100);
        recording = backend.get();
        return std::make_unique<engine::AudioSystem>(engine, std::move(backend));
    }();
    CarParts car;
    UserInput* input = nullptr;
    SoundManager* sound = nullptr;
};

// The accelerator switches the driving sound at once and fades the idle under it within half a
// second; letting go switches it off at once and brings the idle back to 0.5 within half a second.
TEST(SoundManager, TheAcceleratorSwitchesTheDrivingSoundAndCrossfadesTheIdleInHalfASecond)
{
    SoundWorld w;
    ASSERT_FLOAT_EQ(w.Idle(), 0.5f);
    w.input->Forward(true);
    EXPECT_TRUE(w.Racing());
    w.Seconds(0.26f);
    EXPECT_GT(w.Idle(), 0.0f);
    EXPECT_LT(w.Idle(), 0.5f);
    w.Seconds(0.26f);
    EXPECT_FLOAT_EQ(w.Idle(), 0.0f);
    w.input->Forward(false);
    EXPECT_FALSE(w.Racing());
    w.Seconds(0.52f);
    EXPECT_FLOAT_EQ(w.Idle(), 0.5f);
}

TEST(SoundManager, ALevelClearedBringsTheIdleFromItsPointOneUpToHalf)
{
    SoundWorld w;
    w.sound->neutralcarsoundspeaker->volume = 0.1f; // the level cleared sets it first
    w.sound->SetRaceSound(false);
    w.Seconds(0.1f);
    EXPECT_GT(w.Idle(), 0.1f);
    EXPECT_LT(w.Idle(), 0.5f);
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(w.Idle(), 0.5f);
}

// The speaker's volume is shared, so a brake squeal still sounding when the crash comes goes on at
// the crash's 1.0.
TEST(SoundManager, ABrakeSoundFollowedByACrashGoesOnAtFullVolume)
{
    SoundWorld w;
    w.sound->PlayBreakSound();
    EXPECT_FLOAT_EQ(w.sound->speaker->volume, 0.5f);
    w.Seconds(0.3f);
    w.sound->PlayCrashSound();
    w.Seconds(0.3f);
    EXPECT_FLOAT_EQ(w.sound->speaker->volume, 1.0f);
    EXPECT_TRUE(w.sound->speaker->isPlaying());
}

// A fresh install has neither volume key: the level follows the main menu's switches, which show on,
// instead of reading silence. A switch turned off, or a slider set, is followed.
TEST(SoundManager, AFreshInstallsLevelSoundsAndTheStoredSettingsAreFollowed)
{
    struct Case
    {
        const char* what;
        std::function<void(engine::ProgressStore&)> set;
        float effects, music;
    };
    const Case cases[] = {
        {"fresh install", [](engine::ProgressStore&) {}, 1.0f, 1.0f},
        {"menu switches off",
         [](engine::ProgressStore& s) {
             prefs::Set(s, keys::SoundSwitch, 0);
             prefs::Set(s, keys::MusicSwitch, 0);
         },
         0.0f, 0.0f},
        {"garage sliders",
         [](engine::ProgressStore& s) {
             prefs::Set(s, keys::SoundVolume, 0.3f);
             prefs::Set(s, keys::MusicVolume, 0.6f);
         },
         0.3f, 0.6f},
    };
    for (const Case& c : cases)
    {
        SoundWorld w(c.set);
        EXPECT_FLOAT_EQ(SoundManager::LevelSoundVolume(*w.store), c.effects) << c.what;
        EXPECT_FLOAT_EQ(SoundManager::LevelMusicVolume(*w.store), c.music) << c.what;
        w.sound->PlayCrashSound();
        EXPECT_FLOAT_EQ(w.sound->speaker->volume, c.effects) << c.what;
    }
}

// Loudness (RMS) and brightness (RMS of the slope over RMS, which scales with the playback pitch) of
// a stretch of the recording.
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
    w.rms = static_cast<float>(std::sqrt(sum / std::max<size_t>(1, b - a)));
    w.brightness = sum > 0.0 ? static_cast<float>(std::sqrt(slope / sum)) : 0.0f;
    return w;
}

TEST(SoundManager, ADrivesSoundRisesWithThePedalAndFallsWhenReleasedRenderedToAWav)
{
    SoundWorld w;
    w.Seconds(1.0f);  // idling
    w.input->Forward(true);
    w.Seconds(4.0f);  // pulling away
    w.input->Forward(false);
    w.Seconds(2.0f);  // rolling on, idling again
    const std::vector<float>& s = w.recording->Samples();
    const int rate = w.recording->SampleRate();

    const std::filesystem::path dir = std::filesystem::path(KERBSIDE_TEST_TMP) / "sound";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::WriteWav(*w.recording->Clip("short drive"), dir / "short-drive.wav"));

    const Window idle = Measure(s, rate, 0.4f, 0.9f);
    const Window early = Measure(s, rate, 1.6f, 2.1f);
    const Window late = Measure(s, rate, 4.4f, 4.9f);
    const Window after = Measure(s, rate, 6.2f, 6.9f);
    EXPECT_GT(early.rms, 1.3f * idle.rms) << "the pedal is louder than the idle";
    EXPECT_GT(late.rms, early.rms) << "louder as the revs climb";
    EXPECT_GT(late.brightness, 1.1f * early.brightness) << "higher as the revs climb";
    EXPECT_LT(after.rms, 0.7f * late.rms) << "quieter once released";
    EXPECT_LT(after.brightness, 0.9f * late.brightness) << "lower once released";
}

} // namespace
} // namespace kerbside::test
