#include "level/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "progress/Keys.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace kerbside
{

void SoundManager::Awake()
{
    instance = this;
    m_levelHook.owner = this;
    m_driveHook.owner = this;
    LevelHooks::InstallSoundManager(&m_levelHook);
    DriveHooks::sound = &m_driveHook;
}

void SoundManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
    if (&LevelHooks::SoundManager() == &m_levelHook)
        LevelHooks::InstallSoundManager(nullptr);
    if (DriveHooks::sound == &m_driveHook)
        DriveHooks::sound = nullptr;
}

void SoundManager::Start()
{
    effectsVolume = LevelSoundVolume(GetStore());
    if (neutralcarsoundspeaker)
        neutralcarsoundspeaker->volume = kIdleVolume * effectsVolume;
    if (raceSound)
        raceSound->volume = m_driveLevel * effectsVolume;
}

float SoundManager::LevelSoundVolume(const engine::ProgressStore& store)
{
    if (prefs::Has(store, keys::SoundVolume))
        return std::clamp(prefs::Get(store, keys::SoundVolume, 0.0f), 0.0f, 1.0f);
    return prefs::Get(store, keys::SoundSwitch, 1) == 0 ? 0.0f : 1.0f;
}

float SoundManager::LevelMusicVolume(const engine::ProgressStore& store)
{
    // "Music" is the menu's switch and the garage's slider at once; the store reads either as a float.
    return prefs::Has(store, keys::MusicVolume)
               ? std::clamp(prefs::Get(store, keys::MusicVolume, 0.0f), 0.0f, 1.0f)
               : 1.0f;
}

// ---- Effects -------------------------------------------------------------------------------------

void SoundManager::PlayEffect(const engine::AudioClipPtr& clip, float volume)
{
    if (!speaker)
        return;
    // The speaker's volume is shared: a clip still sounding goes on at the new level.
    speaker->volume = volume * effectsVolume;
    if (clip)
        speaker->PlayOneShot(clip);
}

void SoundManager::PlayCrashSound()
{
    PlayEffect(crashSound, kFullVolume);
}
void SoundManager::PlayGearSound()
{
    PlayEffect(gearSound, kFullVolume);
}
void SoundManager::PlaySparkleSound()
{
    PlayEffect(sparkleSound, kFullVolume);
}
void SoundManager::PlayEngineStartSound()
{
    PlayEffect(startSound, kFullVolume);
}
void SoundManager::PlayeButtonClickSound()
{
    PlayEffect(buttonClickSound, kFullVolume);
}
void SoundManager::PlayBreakSound()
{
    PlayEffect(brakeSound, kBrakeVolume);
}

// ---- Engine sounds -------------------------------------------------------------------------------

void SoundManager::SetRaceSound(bool can)
{
    if (raceSound)
        raceSound->gameObject().SetActive(can);
    if (neutralcarsoundspeaker)
        // A fade still running from an earlier call goes on; each takes the volume it finds.
        engine::FadeVolume(*neutralcarsoundspeaker, can ? 0.0f : kIdleVolume * effectsVolume,
                           kCrossfadeSeconds);
}

void SoundManager::Update()
{
    FollowCar(GetTime().DeltaTime());
}

void SoundManager::FollowCar(float seconds)
{
    if (!raceSound || !car || !raceSound->gameObject().activeInHierarchy())
    {
        // Each press starts from a car pulling away, not from where the last run ended.
        m_drivePitch = kPitchAtRest;
        m_driveLevel = kDriveVolumeLow;
        if (raceSound)
            raceSound->pitch = m_drivePitch;
        return;
    }
    const float revs = std::clamp(car->Revs(), 0.0f, 1.0f);
    const float mph = std::fabs(car->CurrentSpeed());
    const float throttle = std::clamp(car->AccelInput() + car->BrakeInput(), 0.0f, 1.0f);
    const float pitch =
        std::min(kPitchCeiling, engine::math::Lerp(kPitchAtRest, kPitchAtTopRevs, revs) + kPitchPerMph * mph);
    // The pedal gives some of the loudness at once; the rest comes with the revs.
    const float level = engine::math::Lerp(kDriveVolumeLow, kDriveVolumeHigh, 0.3f * throttle + 0.7f * revs);
    // Eased, so a gear change's drop in revs is a swoop and not a click.
    const float k = 1.0f - std::exp(-kFollowRate * seconds);
    m_drivePitch += (pitch - m_drivePitch) * k;
    m_driveLevel += (level - m_driveLevel) * k;
    raceSound->pitch = m_drivePitch;
    raceSound->volume = m_driveLevel * effectsVolume;
}

} // namespace kerbside
