/*
 * Runs one driving level from set-up through failure, revival or success to the next scene. Awake
 * resets the panels and flags and shows the course for the stored level, and Start then applies
 * the stored steering and camera values. Three flags steer the rest: failed makes Update hold the
 * car still, resultsannounced blocks a second result, and ended stops later touches from losing
 * the level. A revival runs through two chained coroutines that undo the first two flags, while
 * LevelCleared pays, unlocks and leads to the finished panel. Level, mode and coins are read from
 * the progress store when needed, so a value written before a scene load is what the next level
 * starts from.
 */
#include "level/LevelManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "level/GUIManager.h"
#include "level/Layers.h"
#include "level/LevelHooks.h"
#include "level/SceneRefs.h"
#include "level/ScoreCounter.h"
#include "level/SoundManager.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/Saturating.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kerbside
{

using refs::Show;

namespace
{
// No drive torque can overcome an infinite brake, so a held wheel stays locked whatever the
// controls ask for.
constexpr float kInfiniteBrake = std::numeric_limits<float>::infinity();
constexpr float kSteeringScaleSeconds = 0.15f; ///< the stored size is applied quickly at start
constexpr float kSteeringSliderSeconds = 0.5f; ///< and more gently while the slider moves
constexpr float kFailurePanelDelay = 1.5f;     ///< seconds between the failure and its panel
constexpr float kCountdownRingSeconds = 1.0f;
constexpr float kRevivalStill = 2.5f; ///< seconds a revived car stands before the last step
constexpr float kTorqueRestoreDelay = 0.1f;
constexpr float kDoorsDelay = 4.0f;
constexpr float kSuccessTurnSeconds = 3.0f;
constexpr float kWinAdDelay = 2.5f;
constexpr float kTotalCountSeconds = 5.0f;
constexpr float kIdleVolumeOnSuccess = 0.1f;
const engine::Vec3 kSuccessCameraAngles{40.0f, 90.0f, 0.0f};
} // namespace

// =================================================================================================
// Set-up
// =================================================================================================

void LevelManager::Awake()
{
    // Hidden before ShowLevelCourse runs, because ShowLastLevelButtons only ever shows this
    // button, on the last level of a mode, and does not hide it.
    Show(homebutton, false);
    GetPlatform().SetSleepTimeout(engine::IPlatform::kNeverSleep);
    Show(startEnginePanel, false);
    hasRevived = false;
    hasUsedBreaks = false;
    // Applies the stored layout by the same path as a player's choice, which also closes the
    // choice panel. Start runs later and may open that panel again for a first-time player.
    SetOrientation(prefs::Get(GetStore(), keys::Orientation, 1));
    if (mainCamera)
        mainCamera->opaqueSortMode = engine::OpaqueSortMode::NoDistanceSort;
    Show(ParticleEffects, false);
    refs::ShowObjectOf(breakbutton, false);
    refs::Enable(cameraFollowScript, true);
    GetPlatform().SetTargetFrameRate(kTargetFrameRate);
    resultsannounced = false;
    ended = false;
    if (player_rigidbody)
    {
        player_rigidbody->isKinematic = false;
        // Only the player's car reaches the parking spot's layer.
        layers::SetLayerRecursively(player_rigidbody->gameObject(), layers::kPlayerCar);
    }
    // Pause stops the clock and Home leaves it stopped, so a level sets normal speed itself
    // instead of relying on the scene before it.
    GetTime().timeScale = 1.0f;
    instance = this;
    DriveHooks::level = this;
    // The tutorial lays out its own driving panels and must not have them switched here.
    if (GetScene().Name() != kTutorialScene)
    {
        if (prefs::Get(GetStore(), keys::LeftDrive, 0) == 1)
            engine::Log::Info(level_log::kTag, level_log::kRightHand);
        ShowDrivingPanelOfSide();
    }
    Show(LevelFailedPanel, false);
    Show(PausePanel, false);
    Show(LevelPassedPanel, false);
    Show(CountDownPanel, false);
    InitializeSteeringSize();
    ShowLevelCourse();
    StartLevel();
    StartCoroutine(_CloseDoors());
    Show(revivebuttons, true);
    timesFailed = 0;
    refs::SetNumber(TimesFailedtext, 0);
}

void LevelManager::ShowLevelCourse()
{
    // Hides the whole list first, so whichever course was left visible in the scene, at most the
    // chosen one remains.
    for (engine::GameObject* course : Levels)
        Show(course, false);
    const int level = CurrentLevel();
    setCurrentLevelText();
    // Menus only store levels that exist; a number outside the list shows no course but must not
    // take the rest of the set-up down with it.
    if (level >= 1 && level <= static_cast<int>(Levels.size()))
        Show(Levels[level - 1], true);
    else if (!Levels.empty())
        engine::Log::Warning(level_log::kTag, refs::WithNumber("no course for level ", level));
    ShowLastLevelButtons(level);
}

bool LevelManager::IsLastLevelOfMode(int level)
{
    // Level numbers run on through the modes: 1 to 20, 21 to 40, 41 to 70 and 71 to 100. The last
    // number of each range is tested here, and the same limits appear as offsets in
    // setCurrentLevelText and _UnlockNextLevel, so they must change together.
    return level < 70 ? (level == 20 || level == 40) : (level == 70 || level == 100);
}

void LevelManager::EndLevel()
{
    // With both flags set neither outcome can follow: LevelCleared returns on resultsannounced,
    // and LevelFailed does not pass its check on ended.
    ended = true;
    resultsannounced = true;
}

void LevelManager::ShowLastLevelButtons(int level)
{
    // On the last level of a mode the next number belongs to another mode, so the buttons that
    // lead onward give way to the home button.
    const bool last = IsLastLevelOfMode(level);
    Show(Nextbutton, !last);
    Show(Skipbutton, !last);
    Show(GetRandomCarButton, !last);
    if (last)
        Show(homebutton, true);
}

void LevelManager::Start()
{
    if (player && player->m_Car)
        player->m_Car->m_FullTorqueOverAllWheels = kDriveTorque;
    if (player_rigidbody)
        player_rigidbody->isKinematic = false;
    refs::Enable(followPlayerscript, true);

    // Sliders get the stored values without firing their handlers, which would store them again
    // clamped to the slider's range: the stored values are used as they are.
    const float cameraSpeed = prefs::Get(GetStore(), keys::CameraTurningSpeed, 1.0f);
    // The camera script is held as a plain behaviour, so the cast finds out whether it also takes
    // a turning speed. A missing script or one of another kind gives null and is left alone.
    if (auto* orbit = dynamic_cast<CameraTurningSpeedHook*>(cameraFollowScript))
        orbit->speed = cameraSpeed;
    if (cameraTurningSpeed)
        cameraTurningSpeed->SetValueWithoutNotify(cameraSpeed);

    const float steerAngle = prefs::Get(GetStore(), keys::CarTurningAngle, 30.0f);
    if (CarController::instance)
        CarController::instance->m_MaximumSteerAngle = steerAngle;
    if (carTurningAngle)
        carTurningAngle->SetValueWithoutNotify(steerAngle);

    hitObject = nullptr;
    num = 0;
    // The layout choice opens by itself only once: the mark is stored as soon as the panel is
    // shown, not when the player picks something.
    if (prefs::Get(GetStore(), keys::FirstTimeControls, 0) == 0)
    {
        Show(SetOrientationPanel, true);
        prefs::Set(GetStore(), keys::FirstTimeControls, 1);
    }
    else
    {
        Show(SetOrientationPanel, false);
    }
}

void LevelManager::OnDestroy()
{
    // Cleared only if still ours. If another level has already registered itself, clearing without
    // the test would remove the new one.
    if (instance == this)
        instance = nullptr;
    if (DriveHooks::level == this)
        DriveHooks::level = nullptr;
}

// =================================================================================================
// Every frame
// =================================================================================================

void LevelManager::Update()
{
    UpdateFillLabel();
    // The hold is repeated each frame because one call would not last if the car's controls wrote
    // new values afterwards. ResetTorque ends it by clearing the flag.
    if (failed)
    {
        if (player)
            player->HandBreak(true);
        HoldCar();
        if (player)
            player->HandBreak(true);
    }
}

void LevelManager::UpdateFillLabel()
{
    if (!fillbar || !fillamount)
        return;
    // The fraction is cut, not rounded: a fill of 0.479 shows 47. The label is rewritten only when
    // the whole number changes.
    const int percent = static_cast<int>(fillbar->fillAmount() * 100.0f);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    refs::SetNumber(fillamount, percent);
}

void LevelManager::HoldCar()
{
    if (player && player->m_Car)
    {
        // Locks the wheels and takes away forward and reverse torque. The torques stay at zero
        // until someone sets them again; after a revival that is ResetTorque.
        CarController& car = *player->m_Car;
        for (engine::WheelCollider* wheel : car.m_WheelColliders)
        {
            if (wheel)
                wheel->brakeTorque = kInfiniteBrake;
        }
        car.m_FullTorqueOverAllWheels = 0.0f;
        car.m_ReverseTorque = 0.0f;
    }
    if (player_rigidbody)
    {
        // Locked wheels alone would let the body slide on, so its movement and spin are removed as
        // well.
        player_rigidbody->SetVelocity(engine::Vec3{0.0f});
        player_rigidbody->SetAngularVelocity(engine::Vec3{0.0f});
    }
}

// =================================================================================================
// Settings and layout
// =================================================================================================

int LevelManager::CurrentLevel() const
{
    // Read from the store on each call, with 1 when nothing is stored, and passed through
    // ClampLevel. Code that writes a new level therefore changes what the next call returns.
    return ClampLevel(prefs::Get(GetStore(), keys::CurrentLevel, 1));
}
int LevelManager::CurrentMode() const
{
    return prefs::Get(GetStore(), keys::Mode, 1);
}

void LevelManager::setCurrentLevelText()
{
    // The label counts within the mode: level 45 in mode 4 shows 45 - 40 = 5. Modes without a case
    // show the number unchanged.
    const int level = CurrentLevel();
    int offset = 0;
    switch (CurrentMode())
    {
    case 5:
        offset = 70;
        break;
    case 4:
        offset = 40;
        break;
    case 3:
        offset = 20;
        break;
    default:
        break;
    }
    refs::SetNumber(currentLevelText, level - offset);
}

void LevelManager::SetOrientation(int i)
{
    // The number is stored as given. One outside 1 to 3 leaves the three layouts as they are, but
    // the panel still closes.
    prefs::Set(GetStore(), keys::Orientation, i);
    if (i >= 1 && i <= 3)
    {
        Show(currentOrientation1, i == 1);
        Show(currentOrientation2, i == 2);
        Show(currentOrientation3, i == 3);
    }
    Show(SetOrientationPanel, false);
}

void LevelManager::ShowSetOrientationPanel(bool can)
{
    Show(SetOrientationPanel, can);
}

void LevelManager::InitializeSteeringSize()
{
    const float size = prefs::Get(GetStore(), keys::SteeringSize, 1.0f);
    if (steeringSizeSlider)
        steeringSizeSlider->SetValueWithoutNotify(size);
    // A missing value counts as 1, the unscaled size. The slider and the steering control are
    // handled separately, so a scene may have either one alone.
    if (steeringSize)
        engine::ui::TweenScale(*steeringSize, engine::Vec3{size}, kSteeringScaleSeconds);
}

void LevelManager::SetSteeringSize()
{
    if (!steeringSizeSlider)
        return;
    const float size = steeringSizeSlider->value();
    if (steeringSize)
        engine::ui::TweenScale(*steeringSize, engine::Vec3{size}, kSteeringSliderSeconds);
    prefs::Set(GetStore(), keys::SteeringSize, size);
}

void LevelManager::SetTurningAngle(float f)
{
    // Takes the angle from its argument and leaves the slider where it is, unlike
    // SetCarTurningAngle, which ignores its argument and reads the slider.
    if (CarController::instance)
        CarController::instance->m_MaximumSteerAngle = f;
    prefs::Set(GetStore(), keys::CarTurningAngle, f);
}

void LevelManager::SetCarTurningAngle(float)
{
    if (!carTurningAngle)
        return;
    // The slider is the source here, so without one the method returns early and the stored angle
    // is kept.
    const float angle = carTurningAngle->value();
    if (CarController::instance)
        CarController::instance->m_MaximumSteerAngle = angle;
    prefs::Set(GetStore(), keys::CarTurningAngle, angle);
}

void LevelManager::SetCameraTurningSpeed(float)
{
    if (!cameraTurningSpeed)
        return;
    const float speed = cameraTurningSpeed->value();
    if (auto* orbit = dynamic_cast<CameraTurningSpeedHook*>(cameraFollowScript))
        orbit->speed = speed;
    // Stored even if the camera script takes no speed; Start reads it back when the next level
    // opens.
    prefs::Set(GetStore(), keys::CameraTurningSpeed, speed);
}

void LevelManager::StartLevel()
{
    Show(loadingpanel, false);
    refs::Enable(StartingCamera, true);
}

engine::Routine LevelManager::_CloseDoors()
{
    // Started from Awake, so the doors close about four seconds after the level is set up.
    co_await engine::WaitForSeconds(kDoorsDelay);
    CloseDoor();
}

void LevelManager::setSound(float i)
{
    if (SpeakerSound)
    {
        // Acts on the speaker only; the volume is not stored here.
        if (auto* source = SpeakerSound->GetComponent<engine::AudioSource>())
            source->volume = i;
    }
}

void LevelManager::setMusic(float i)
{
    if (SpeakerMusic)
    {
        if (auto* source = SpeakerMusic->GetComponent<engine::AudioSource>())
            source->volume = i;
    }
}

void LevelManager::ShowDrivingPanelOfSide()
{
    // A stored 1 selects the right panel; any other value, including the default 0, selects the
    // left. One panel is shown and the other hidden, so the two never stay up together.
    const bool rightHand = prefs::Get(GetStore(), keys::LeftDrive, 0) == 1;
    Show(GamePlayPanelRight, rightHand);
    Show(GamePlayPanelleft, !rightHand);
}

void LevelManager::ResetControls()
{
    // Ends a countdown and brings the controls back. ResetTorque falls back on this when there is
    // no player object to do it.
    Show(CountDownPanel, false);
    ShowDrivingPanelOfSide();
}

// =================================================================================================
// Navigation
// =================================================================================================

void LevelManager::Pause()
{
    // Resume is the counterpart and must set the scale back to 1, or the level stays frozen.
    GetTime().timeScale = 0.0f;
    Show(PausePanel, true);
    LevelHooks::ADCalling().GamePausePanel();
    LevelHooks::AdsManager().LogEvent(refs::WithNumber(level_events::kPause, CurrentLevel()));
}

void LevelManager::Resume()
{
    Show(PausePanel, false);
    GetTime().timeScale = 1.0f;
    LevelHooks::ADCalling().Resume();
}

void LevelManager::Home()
{
    GetScenes().LoadScene(kMenuSceneIndex);
    LevelHooks::ADCalling().Home();
}

void LevelManager::ReloadScene()
{
    Home();
}

void LevelManager::NextLevel()
{
    // Tested before the number is raised: from level 20 the player goes to the menu, while from 12
    // the store gets 13.
    if (IsLastLevelOfMode(CurrentLevel()))
    {
        // Level L+1 belongs to another mode: the player picks it from the menu.
        Home();
        return;
    }
    // The car is taken out of the simulation so that it cannot be pushed about while the scene
    // changes.
    if (player_rigidbody)
        player_rigidbody->isKinematic = true;
    prefs::Set(GetStore(), keys::CurrentLevel, CurrentLevel() + 1);
    // Loads the same scene again; its Awake reads the new number and shows that course. The store
    // must therefore be written before this.
    GetScenes().LoadScene(GetScene().BuildIndex());
    LevelHooks::ADCalling().Home();
}

// =================================================================================================
// Failure and revival
// =================================================================================================

void LevelManager::LevelFailed()
{
    // Counts each touch, also in practice or after the level has ended, where the count can no
    // longer lose the level.
    ++timesFailed;
    LevelHooks::SoundManager().PlayCrashSound();
    GetPlatform().Haptic(engine::HapticPattern::Failure);
    // The threshold is the sensor value itself (not the life total of the obstacle hits).
    const CarItem* car = GetScene().FindObjectOfType<CarItem>();
    const int sensor = car ? car->Sensor : 0;
    // With a sensor value of 3 the first two touches only count and the third loses the level.
    // Without a CarItem the value is 0, so the first touch is enough.
    if (timesFailed >= sensor && CurrentMode() != kPracticeMode && !ended)
    {
        failed = true;
        // Further touches while the result is up keep the car held but do not start a second
        // panel.
        if (!resultsannounced)
        {
            if (prefs::Get(GetStore(), keys::Coins, 0) < kRevivePrice && Revivewithcoinsbutton)
                Revivewithcoinsbutton->interactable = false;
            resultsannounced = true;
            StartCoroutine(StartAnimationForFailurePanel());
        }
    }
    refs::SetNumber(TimesFailedtext, timesFailed);
}

engine::Routine LevelManager::StartAnimationForFailurePanel()
{
    // Gives the crash a moment on screen before the panel covers it. The failure event is logged
    // with the panel, not at the touch.
    co_await engine::WaitForSeconds(kFailurePanelDelay);
    Show(LevelFailedPanel, true);
    LevelHooks::AnimationManager().FailedlevelAnimation(true, LevelFailedPanel);
    LevelHooks::ADCalling().GameFailPanel();
    LevelHooks::AdsManager().LogEvent(refs::WithNumber(level_events::kFail, CurrentLevel()));
}

void LevelManager::Revivebtn()
{
    LevelHooks::ADCalling().Home();
    // The option has to be set before the ad is asked for, since it tells the ad manager which
    // button asked: 3 here, 2 in SkipBtn and 4 in Get2TimesReward. The revival itself does not
    // happen in this method.
    LevelHooks::AdsManager().Option = 3;
    LevelHooks::AdsManager().ShowRewardedAd();
    GetTime().timeScale = 1.0f;
}

void LevelManager::ReviveWithCoins()
{
    const int coins = prefs::Get(GetStore(), keys::Coins, 0);
    // The price is checked again here, whatever state the button is in. A balance equal to the
    // price is enough and leaves 0; with less, nothing is taken and the car is not revived.
    if (coins >= kRevivePrice)
    {
        prefs::Set(GetStore(), keys::Coins, SaturatingSub(coins, kRevivePrice));
        DemoREvive();
    }
    GetTime().timeScale = 1.0f;
    LevelHooks::ADCalling().Home();
}

void LevelManager::DemoREvive()
{
    // The count starts over, so a revived car can take as many touches as a fresh one.
    timesFailed = 0;
    refs::SetNumber(TimesFailedtext, 0);
    HoldCar();
    if (player)
        player->HandBreak(false);
    GetTime().timeScale = 1.0f;
    // Costs the player the no-revival bonus in LevelCleared.
    hasRevived = true;
    SendReviveEvent();
    Show(GamePlayPanelleft, false);
    Show(GamePlayPanelRight, false);
    Show(LevelFailedPanel, false);
    refs::Enable(followPlayerscript, true);
    RestoreHitObject();
    Show(backinpanel, true);
    refs::ShowObjectOf(breakbutton, false);
    // The ring takes one second to fill, and its end changes the countdown text from 2 to 1.
    if (randomimage)
        engine::ui::TweenFill(*randomimage, 1.0f, kCountdownRingSeconds)
            .OnComplete([this] { TimeDecrease(); });
    // The coin revival leaves the driving panels hidden during the countdown; they come back
    // through RresetALL when it ends (see ResetTorque).
    m_coinRevival = true;
    StartCoroutine(ShowGamePlayPanel());
}

void LevelManager::Revive()
{
    SendReviveEvent();
    // The driving panels return at once here, so m_coinRevival is cleared below and ResetTorque
    // has nothing left to bring back.
    ShowDrivingPanelOfSide();
    Show(LevelFailedPanel, false);
    Show(CountDownPanel, false);
    refs::Enable(followPlayerscript, true);
    LevelHooks::AnimationManager().FailedlevelAnimation(false, LevelFailedPanel);
    LevelHooks::ADCalling().Resume();
    RestoreHitObject();
    Show(backinpanel, true);
    refs::ShowObjectOf(breakbutton, false);
    m_coinRevival = false;
    StartCoroutine(ShowGamePlayPanel());
}

void LevelManager::SendReviveEvent()
{
    // Counts the revivals since Start, beginning at 1. The event name carries both this count and
    // the level number.
    ++num;
    LevelHooks::AdsManager().LogEvent(refs::WithNumber(level_events::kRevive, num) +
                                      refs::WithNumber(level_events::kReviveLevel, CurrentLevel()));
}

void LevelManager::RestoreHitObject()
{
    if (!hitObject)
        return;
    // Only objects with "post" in their name, in lower case, get their animator switched on; for
    // others it is switched off. Renaming an obstacle in the scene can change how it comes back.
    if (auto* animator = hitObject->GetComponent<engine::Animator>())
        animator->SetEnabled(hitObject->name.find("post") != std::string::npos);
    if (auto* renderer = hitObject->GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(true);
    hitObject->SetActive(true);
    // Forgotten once restored, so a later revival without a new hit object leaves this one alone.
    hitObject = nullptr;
}

void LevelManager::TimeDecrease()
{
    refs::SetText(countDownText, "1");
}

engine::Routine LevelManager::ShowGamePlayPanel()
{
    GetTime().timeScale = 1.0f;
    if (randomimage)
        randomimage->SetFillAmount(0.0f);
    refs::SetText(countDownText, "2");
    if (player)
        player->HandBreak(true);
    HoldCar();
    // The failed flag is still set during this wait, so Update goes on holding the car until
    // ResetTorque clears it.
    co_await engine::WaitForSeconds(kRevivalStill);
    Show(backinpanel, false);
    // Opens the level to a result again: from here LevelCleared is no longer turned away, and a
    // new failure can show its panel.
    resultsannounced = false;
    refs::ShowObjectOf(breakbutton, true);
    StartCoroutine(ResetTorque());
}

engine::Routine LevelManager::ResetTorque()
{
    if (player)
        player->HandBreak(true);
    HoldCar();
    co_await engine::WaitForSeconds(kTorqueRestoreDelay);
    if (player && player->m_Car)
    {
        // HoldCar set both torques to zero, so they are given back here. There is no wait between
        // this and clearing the failed flag; with one, Update would hold the car again and zero
        // them once more.
        player->m_Car->m_FullTorqueOverAllWheels = kDriveTorque;
        player->m_Car->m_ReverseTorque = kReverseTorque;
    }
    if (player)
        player->HandBreak(true);
    failed = false;
    if (player)
        player->HandBreak(true);
    // A coin revival hid the driving panels; the countdown is over, so the player gets the
    // controls back now, the way the brake-release control does it.
    if (m_coinRevival)
    {
        m_coinRevival = false;
        if (player)
            player->RresetALL();
        else
            ResetControls();
    }
}

// =================================================================================================
// Success
// =================================================================================================

void LevelManager::LevelCleared()
{
    // A level that already has a result, won or lost, cannot be cleared. During a revival
    // countdown this also holds, until ShowGamePlayPanel resets the flag.
    if (resultsannounced)
        return;
    ended = true;
    // Has to see the level just played, so it runs before NextLevel can raise the stored number.
    _UnlockNextLevel();
    if (driveranimator)
        driveranimator->SetBool("reached", true);
    Show(ParticleEffects, true);
    if (ParticleEffects)
    {
        if (auto* particles = ParticleEffects->GetComponent<engine::ParticleSystem>())
            particles->Play();
    }
    if (followplayer_transform && player_transform)
        followplayer_transform->SetParent(player_transform, true);
    // The finished panel waits for the three-second turn to end; with nothing to turn it appears
    // at once. The payment below does not wait for either.
    if (objectToRotate)
        engine::ui::TweenLocalRotation(*objectToRotate, kSuccessCameraAngles, kSuccessTurnSeconds)
            .OnComplete([this] { ShowFinishedPanel(); });
    else
        ShowFinishedPanel();
    refs::Enable(followPlayerscript, false);
    refs::Enable(cameraFollowScript, false);
    // Under the player's sound setting like every other sound: with sound off the idle stays silent.
    if (engine::AudioSource* idle = LevelHooks::SoundManager().neutralcarsoundspeaker())
        idle->volume = kIdleVolumeOnSuccess * SoundManager::LevelSoundVolume(GetStore());

    const int coins = prefs::Get(GetStore(), keys::Coins, 0);
    // Each bonus is kept or lost whole. A run without brakes but with a coin revival is paid
    // kClearReward plus one kBonus.
    const int noBrakeBonus = hasUsedBreaks ? 0 : kBonus;
    const int noReviveBonus = hasRevived ? 0 : kBonus;
    refs::SetNumber(nohitbonuscoinstext, noBrakeBonus);
    refs::SetNumber(norevicebonuscoinstext, noReviveBonus);
    const int paid = kClearReward + noBrakeBonus + noReviveBonus;
    // The count runs to one past the amount so that its last frames show the full figure.
    if (auto* counter = GetScene().FindObjectOfType<ScoreCounter>())
        counter->StartCount(0, paid + 1, totaltext, kTotalCountSeconds);
    // The full amount is stored now, while the on-screen count is still running, so leaving early
    // loses nothing. The addition stops at the largest value instead of wrapping.
    prefs::Set(GetStore(), keys::Coins, SaturatingAdd(coins, paid));

    Show(GamePlayPanelleft, false);
    Show(GamePlayPanelRight, false);
    if (player_rigidbody)
        player_rigidbody->isKinematic = true;
    // From here a repeated call returns at the top, so one clear is paid only once.
    resultsannounced = true;
    if (CarUserControl::instance)
        CarUserControl::instance->HandBreak(true);
    LevelHooks::SoundManager().SetRaceSound(false);
}

void LevelManager::ShowFinishedPanel()
{
    // The level's results take the place of the parking reward's panel: one panel on screen.
    if (GUIManager::Instance && GUIManager::Instance->GameWinpanel != LevelPassedPanel)
        Show(GUIManager::Instance->GameWinpanel, false);
    Show(LevelPassedPanel, true);
    LevelHooks::AnimationManager().FinishlevelAnimation(true, LevelPassedPanel);
    LevelHooks::RankShower().SetRankPanel();
    StartCoroutine(CallAdsWithDelay());
}

engine::Routine LevelManager::CallAdsWithDelay()
{
    // Counted from the panel, not from the parking: with the three-second turn before it, the win
    // ad call comes about 5.5 seconds after the level is cleared.
    co_await engine::WaitForSeconds(kWinAdDelay);
    LevelHooks::ADCalling().GameWinPanel();
    LevelHooks::AdsManager().LogEvent(refs::WithNumber(level_events::kClear, CurrentLevel()));
}

void LevelManager::_UnlockNextLevel()
{
    engine::Log::Info(level_log::kTag, level_log::kUnlockCalled);
    const int level = CurrentLevel();
    const int mode = CurrentMode();
    engine::Log::Info(level_log::kTag, refs::WithNumber(level_log::kModePrefix, mode));
    engine::ProgressStore& store = GetStore();
    switch (mode)
    {
    case 1:
        // Progress moves only when the level just cleared is the newest unlocked one: with 7
        // stored, clearing 7 stores 8, while replaying 3 changes nothing.
        if (level == prefs::Get(store, keys::DayUnlockedLevels, 1))
            prefs::Set(store, keys::DayUnlockedLevels, level + 1);
        engine::Log::Info(level_log::kTag, level_log::kModeDay);
        break;
    case 3:
        // The store counts from 1 within the mode, so the offset is added to compare and taken off
        // to save. With 5 stored, level 25 matches and 25 - 19 = 6 is saved. The saturating add
        // keeps a huge stored number from overflowing.
        if (level == SaturatingAdd(prefs::Get(store, keys::NightUnlockedLevels, 1), 20))
        {
            prefs::Set(store, keys::NightUnlockedLevels, level - 19);
            engine::Log::Info(level_log::kTag, level_log::kUnlockingNight);
        }
        engine::Log::Info(level_log::kTag, level_log::kModeNight);
        break;
    case 4:
        // The same rule with an offset of 40: with 5 stored, level 45 matches and 6 is saved.
        if (level == SaturatingAdd(prefs::Get(store, keys::TimeUnlockedLevels, 1), 40))
            prefs::Set(store, keys::TimeUnlockedLevels, level - 39);
        engine::Log::Info(level_log::kTag, level_log::kModeTime);
        break;
    case 5:
        engine::Log::Info(level_log::kTag, refs::WithNumber(level_log::kNoHitLevelPrefix, level - 70));
        // Offset 70: with 3 stored, level 73 matches and 4 is saved.
        if (level == SaturatingAdd(prefs::Get(store, keys::NoHitUnlockedLevels, 1), 70))
            prefs::Set(store, keys::NoHitUnlockedLevels, level - 69);
        engine::Log::Info(level_log::kTag, level_log::kModeNoHit);
        break;
    default:
        break; // the practice ground counts nothing
    }
}

// =================================================================================================
// Skip and double reward
// =================================================================================================

void LevelManager::SkipBtn()
{
    // Only asks for the ad; the stored level is raised in Skip, not here.
    LevelHooks::ADCalling().Home();
    LevelHooks::AdsManager().Option = 2;
    LevelHooks::AdsManager().ShowRewardedAd();
}

void LevelManager::Get2TimesReward()
{
    LevelHooks::AdsManager().Option = 4;
    LevelHooks::ADCalling().Home();
    LevelHooks::AdsManager().ShowRewardedAd();
}

void LevelManager::Give2xreward()
{
    // Doubling a large balance would run past the store's 32-bit range and wrap to a debt; it
    // stops at the largest balance instead.
    prefs::Set(GetStore(), keys::Coins, SaturatingMul(prefs::Get(GetStore(), keys::Coins, 0), 2));
    NextLevel();
}

void LevelManager::Skip()
{
    // Code after the load request still uses this object, so it relies on LoadScene returning
    // before the scene is torn down. Unlike NextLevel there is no last-level test;
    // ShowLastLevelButtons hides the skip button on those levels.
    GetScenes().LoadScene(kMenuSceneIndex);
    prefs::Set(GetStore(), keys::CurrentLevel, CurrentLevel() + 1);
}

} // namespace kerbside
