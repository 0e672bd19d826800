#pragma once
// The level's sound controller: short effects on one shared speaker, each at its own fixed volume,
// and the two engine sounds. The driving sound's object is shown while the accelerator is held and
// the idle sound is crossfaded under it over half a second. While it plays, the driving sound follows
// the car: its pitch climbs with the engine's revs and the road speed, and it is loudest with the
// pedal down, so a car pulling away sounds like one.
//
// The level's and the driver's calls reach it through their hook classes (LevelHooks,
// DriveHooks), which it installs while its object lives. Every field is set by the scene builder;
// any may be null and the calls that need it do nothing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "level/LevelHooks.h"
#include "vehicle/DriveHooks.h"

namespace engine
{
class AudioSource;
class ProgressStore;
} // namespace engine

namespace kerbside
{

class CarController;

class SoundManager : public engine::Behaviour
{
public:
    engine::AudioSource* speaker = nullptr;   ///< plays every one-shot effect
    engine::AudioSource* raceSound = nullptr; ///< the driving engine loop; its object shows while driving
    engine::AudioSource* neutralcarsoundspeaker = nullptr; ///< the idling engine loop, crossfaded
    engine::AudioClipPtr brakeSound, sparkleSound, gearSound, startSound, crashSound, buttonClickSound;
    CarController* car =
        nullptr; ///< the car whose revs and speed the driving sound follows; null keeps it steady

    /// The scene's sound controller, while its object exists.
    static inline SoundManager* instance = nullptr;

    /// The player's effects setting (0..1) every effect and engine sound is scaled by.
    float effectsVolume = 1.0f;

    static constexpr float kFullVolume = 1.0f;
    static constexpr float kBrakeVolume = 0.5f;
    static constexpr float kIdleVolume = 0.5f;       ///< idle loop's level with the pedal up
    static constexpr float kCrossfadeSeconds = 0.5f; ///< idle fade under the driving sound
    // How the driving loop follows the car (it is recorded at about 2700 rpm).
    static constexpr float kPitchAtRest = 0.62f;    ///< pitch with the car still and the revs low
    static constexpr float kPitchAtTopRevs = 1.45f; ///< pitch at the top of a gear's revs
    static constexpr float kPitchPerMph = 0.008f;   ///< extra pitch per mile an hour of road speed
    static constexpr float kPitchCeiling = 1.9f;
    static constexpr float kDriveVolumeLow = 0.45f; ///< just pulling away
    static constexpr float kDriveVolumeHigh = 1.0f; ///< revving hard
    static constexpr float kFollowRate = 6.0f;      ///< per second: how fast the sound catches the car

    void PlayCrashSound();
    void PlayGearSound();
    void PlaySparkleSound();
    void PlayEngineStartSound();
    void PlayeButtonClickSound();
    void PlayBreakSound();
    /// Driving sound on (accelerator held) or off, with the idle sound crossfaded under it.
    void SetRaceSound(bool can);

    /// The level's effects volume: the garage slider's "sound" when it has been set, else the main
    /// menu's "Sound" switch (on unless turned off), so a fresh install's level is not silent.
    static float LevelSoundVolume(const engine::ProgressStore& store);
    /// The level's music volume, read the same way from "Music".
    static float LevelMusicVolume(const engine::ProgressStore& store);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayEffect(const engine::AudioClipPtr& clip, float volume);
    void FollowCar(float seconds);

    // The hook classes have a method named like the idle speaker field, so they are small adapters.
    struct LevelSide final : SoundManagerHook
    {
        SoundManager* owner = nullptr;
        void PlayCrashSound() override { owner->PlayCrashSound(); }
        void PlaySparkleSound() override { owner->PlaySparkleSound(); }
        void SetRaceSound(bool can) override { owner->SetRaceSound(can); }
        engine::AudioSource* neutralcarsoundspeaker() override { return owner->neutralcarsoundspeaker; }
    };
    struct DriverSide final : IDriveSoundHook
    {
        SoundManager* owner = nullptr;
        void PlayBreakSound() override { owner->PlayBreakSound(); }
        void SetRaceSound(bool racing) override { owner->SetRaceSound(racing); }
        void PlayEngineStartSound() override { owner->PlayEngineStartSound(); }
    };
    LevelSide m_levelHook;
    DriverSide m_driveHook;
    float m_drivePitch = kPitchAtRest;
    float m_driveLevel = kDriveVolumeLow;
};

} // namespace kerbside
