#pragma once
// The places where the driver's controls reach behaviours that live outside the vehicle folder: the
// follow camera's touch orbit, the level's sounds, the level controller, the tutorial, the panel
// animations, the ad manager and the car selection. Those behaviours build on the car, not the other
// way round, so the car only knows these small interfaces. Each owner sets its pointer when its
// object is created (the panel animations: when their scene starts) and clears it when the object
// goes away; while a pointer is null the call does nothing.
//
// Who installs what:
//   orbitCamera   the touch orbit (CameraFollowScript, camera/)
//   sound         the level's sound controller (SoundManager, level/)
//   level         the level controller (LevelManager, level/)
//   tutorial      the tutorial controller (TutorialManager, level/)
//   animation     the panel animations (AnimationManager, menu/), from its scene start on
//   ads           the ad manager (AdsManager, ads/), through LevelHooks::InstallAdsManager, which
//                 keeps this one pointer for the level and the controls alike
//   carSelection  the gameplay car's selection (CarSelectionManager, garage/)
#include <string_view>

namespace engine
{
class GameObject;
namespace ui
{
class RectTransform;
}
} // namespace engine

namespace kerbside
{

/// The follow camera's touch orbit.
class IOrbitCameraHook
{
public:
    virtual ~IOrbitCameraHook() = default;
    /// True while a driving control is held: the orbit stops following the finger.
    virtual void SetInControl(bool inControl) = 0;
};

/// The gameplay scene's sound controller.
class IDriveSoundHook
{
public:
    virtual ~IDriveSoundHook() = default;
    /// One brake squeal, at the moment the brake pedal goes down.
    virtual void PlayBreakSound() = 0;
    /// Driving engine sound on (accelerator held) or back to idle.
    virtual void SetRaceSound(bool racing) = 0;
    /// The engine starting, when the engine switch starts it.
    virtual void PlayEngineStartSound() {}
};

/// The level controller.
class ILevelControlsHook
{
public:
    virtual ~ILevelControlsHook() = default;
    /// Puts the driving controls back as a level starts them.
    virtual void ResetControls() = 0;
    /// Advances the stored level number and loads the level scene again (the random-car grant).
    virtual void NextLevel() {}
};

/// The tutorial controller.
class ITutorialHook
{
public:
    virtual ~ITutorialHook() = default;
    /// The player did what the current tutorial step asked.
    virtual void NextStep() = 0;
};

/// The level scene's panel animations that the controls use (AnimationManager). `can` true opens
/// the panel (it is activated first), false closes it (it is deactivated when the closing ends).
class IPanelAnimationHook
{
public:
    virtual ~IPanelAnimationHook() = default;
    /// The in-game message pop-up (GameplayPopUpPanel).
    virtual void GAmeplayPopUpPanel(bool can, engine::GameObject* panel) = 0;
    /// The temporary random car's offer (RandomCarPopPanel).
    virtual void RandomCarPopUpAnimation(bool can, engine::GameObject* panel) = 0;
    /// The warning element the control layout slides into place; null when the scene has none.
    virtual engine::ui::RectTransform* WarningPanelElement() = 0;
};

/// The ad manager (AdsManager): rewarded videos, interstitials, the banner and the analytics events
/// that go through it.
class AdsManagerHook
{
public:
    virtual ~AdsManagerHook() = default;
    /// Reward kind of the next completed rewarded video: 1 coins, 2 skip, 3 revive, 4 double reward,
    /// 5 next level unlocked, 6 random car. The screen sets it just before ShowRewardedAd.
    int Option = 0;
    /// Shows a rewarded video; when it is watched to the end the manager grants `Option`.
    virtual void ShowRewardedAd() {}
    /// Sends one analytics event; the level and counts are written into its name.
    virtual void LogEvent(std::string_view /*eventName*/) {}
    /// An interstitial from whichever network has one ready (the main menu's rank panel).
    virtual void Mediation() {}
    /// Hides the banner (a main-menu panel closing).
    virtual void hideBanner() {}
};

/// The gameplay car's selection (CarSelectionManager).
class ICarSelectionHook
{
public:
    virtual ~ICarSelectionHook() = default;
    /// Fits the chosen car's wheel colliders and wheels to the car controller.
    virtual void AssignCollidersAndWheels() = 0;
};

/// The live hook objects of the loaded scene; null where the owner is absent.
struct DriveHooks
{
    static inline IOrbitCameraHook* orbitCamera = nullptr;
    static inline IDriveSoundHook* sound = nullptr;
    static inline ILevelControlsHook* level = nullptr;
    static inline ITutorialHook* tutorial = nullptr;
    static inline IPanelAnimationHook* animation = nullptr;
    static inline AdsManagerHook* ads = nullptr;
    static inline ICarSelectionHook* carSelection = nullptr;

    static void SetOrbitInControl(bool inControl)
    {
        if (orbitCamera)
            orbitCamera->SetInControl(inControl);
    }
    static void PlayBreakSound()
    {
        if (sound)
            sound->PlayBreakSound();
    }
    static void SetRaceSound(bool racing)
    {
        if (sound)
            sound->SetRaceSound(racing);
    }
    static void PlayEngineStartSound()
    {
        if (sound)
            sound->PlayEngineStartSound();
    }
    static void ResetControls()
    {
        if (level)
            level->ResetControls();
    }
    static void NextLevel()
    {
        if (level)
            level->NextLevel();
    }
    static void NextTutorialStep()
    {
        if (tutorial)
            tutorial->NextStep();
    }
    static void GAmeplayPopUpPanel(bool can, engine::GameObject* panel)
    {
        if (animation)
            animation->GAmeplayPopUpPanel(can, panel);
    }
    static void RandomCarPopUpAnimation(bool can, engine::GameObject* panel)
    {
        if (animation)
            animation->RandomCarPopUpAnimation(can, panel);
    }
    static engine::ui::RectTransform* WarningPanel()
    {
        return animation ? animation->WarningPanelElement() : nullptr;
    }
    /// Sets the reward kind, then asks for the video, as every rewarded offer does.
    static void ShowRewardedAd(int option)
    {
        if (!ads)
            return;
        ads->Option = option;
        ads->ShowRewardedAd();
    }
    static void AssignCollidersAndWheels()
    {
        if (carSelection)
            carSelection->AssignCollidersAndWheels();
    }
};

} // namespace kerbside
