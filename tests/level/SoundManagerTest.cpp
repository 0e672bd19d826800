// The level's sounds: the fixed effect volumes on the shared speaker, the engine sounds' switch and
// crossfade and the volumes a fresh install's level plays at. (A drive through the real level, mixed to
// a WAV file, is with the level's controls.)
#include "level/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "level/GameSounds.h"
#include "level/LevelHooks.h"
#include "progress/Keys.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/DriveHooks.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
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
        std::optional<CarTuning> tuning = LoadCarTuning(std::string(KERBSIDE_ASSET_DIR) + "/cars/civic.json");
        CarBuildOptions build;
        build.position = {0.0f, 0.05f, 0.0f};
        build.withDriverInput = true;
        car = BuildCar(scene, tuning.value_or(CarTuning{}), build);
        car.controller->m_FullTorqueOverAllWheels = 2000.0f;
        input = &scene.CreateObject("UserInput").AddComponent<UserInput>();
        input->Controller = car.userControl;

        auto speaker = [&](const char* name, engine::AudioClipPtr clip, bool loop) -> engine::AudioSource&
        {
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
    std::unique_ptr<engine::AudioSystem> audio = [this]
    {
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

// The other parts of the game reach the sound controller only through their hook classes: every one
// of those calls must land on an effect, at its volume.
TEST(SoundManager, EveryHookCallPlaysItsEffect)
{
    const struct
    {
        const char* what;
        std::function<void()> call;
        float volume;
    } cases[] = {
        {"crash (level)", [] { LevelHooks::SoundManager().PlayCrashSound(); }, 1.0f},
        {"sparkle (panel animations)", [] { LevelHooks::SoundManager().PlaySparkleSound(); }, 1.0f},
        {"engine start (engine switch)", [] { DriveHooks::PlayEngineStartSound(); }, 1.0f},
        {"brake (driver)", [] { DriveHooks::PlayBreakSound(); }, 0.5f},
    };
    for (const auto& c : cases)
    {
        SoundWorld w;
        w.sound->sparkleSound = sounds::Sparkle();
        w.sound->speaker->volume = 0.0f;
        c.call();
        EXPECT_TRUE(w.sound->speaker->isPlaying()) << c.what;
        EXPECT_FLOAT_EQ(w.sound->speaker->volume, c.volume) << c.what;
    }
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
         [](engine::ProgressStore& s)
         {
             prefs::Set(s, keys::SoundSwitch, 0);
             prefs::Set(s, keys::MusicSwitch, 0);
         },
         0.0f, 0.0f},
        {"garage sliders",
         [](engine::ProgressStore& s)
         {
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

} // namespace
} // namespace kerbside::test
