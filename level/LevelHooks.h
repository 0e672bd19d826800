#pragma once
// The places where a level (and the menus above it) reach pieces that are written on top of them:
// the ad placement per screen, the ad manager with its rewarded videos and analytics events, the
// sound controller, the panel animations, the rank display after a level and the camera behaviours.
// Those pieces build on the level, not the other way round, so the level only knows these small
// classes. Each has do-nothing defaults; the real piece derives from it and installs itself while
// its object lives (Install... on creation, Install...(nullptr) when it goes). Until then every call
// does nothing. The menus (menu/) include this header too: their screens make the same ad calls.
//
// Who installs what:
//   ADCallingHook         the ad placement (ADCalling, ads/), which survives scene changes
//   AdsManagerHook        the ad manager (AdsManager, ads/), which survives scene changes; declared
//                         in vehicle/DriveHooks.h, because the controls' random-car offer asks it
//                         for a video too; one installed object serves both
//   SoundManagerHook      the level's sound controller (SoundManager, level/)
//   AnimationManagerHook  the panel animations (AnimationManager, menu/), when their scene starts
//   RankShowerHook        the finished panel's rank display (RankShower); declared in
//                         progress/ProgressHooks.h next to the ranks; one installed object
#include "progress/ProgressHooks.h"
#include "vehicle/DriveHooks.h"

#include <string_view>

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace kerbside
{

/// The ad placement per screen (`ADCalling`): one call per screen that opens or closes. Each flag
/// hook reads its placement flag and, when it is on, asks the ad manager for its kind of ad.
class ADCallingHook
{
public:
    virtual ~ADCallingHook() = default;
    // Flag hooks, in the placement's own order.
    virtual void ZenitBanner() {}     ///< the banner (chained from the three result hooks)
    virtual void MainPanel() {}       ///< the main panel (no screen calls it)
    virtual void SettingPanel() {}    ///< a settings panel opened
    virtual void Store() {}           ///< the store (no screen calls it)
    virtual void MapPanel() {}        ///< the mode selection opened
    virtual void LevelPanel() {}      ///< the level panel opened
    virtual void LoadingPanel() {}    ///< the loading screen (no screen calls it)
    virtual void GameWinPanel() {}    ///< the win screen opened
    virtual void GameFailPanel() {}   ///< the failure screen opened
    virtual void GamePausePanel() {}  ///< the pause screen opened
    virtual void ExitPanel() {}       ///< the quit panel opened
    virtual void NativeExitPanel() {} ///< rectangle hooks: the placement chains the ones it needs
    virtual void NativeGameWinPanel() {}
    virtual void NativeGameFailPanel() {}
    virtual void NativeGamePausePanel() {}
    virtual void NativeMainPanel() {}
    virtual void NativeSplash() {}
    virtual void NativeMapPanel() {}
    virtual void NativeSettingPanel() {}
    virtual void NativeStorePanel() {}
    virtual void NativeLevelPanel() {}
    virtual void NativeLoadingPanel() {}
    // Hides, no flag.
    virtual void MenuBack() {} ///< a level opened from the main menu, or its quit panel closed
    virtual void Resume() {}   ///< back to driving: rectangle 1 and banner hidden
    virtual void Home() {}     ///< leaving a result or pause screen: banner and rectangle 1 hidden
    /// The level's banner and rectangle 1 are made afresh (the level's GUI starting).
    virtual void initializeAD() {}
};

/// The level's sound controller (`SoundManager`).
class SoundManagerHook
{
public:
    virtual ~SoundManagerHook() = default;
    virtual void PlayCrashSound() {}
    /// The panel animations' button sound (each star of the finished panel).
    virtual void PlaySparkleSound() {}
    /// Driving engine sound on (true) or back to idle.
    virtual void SetRaceSound(bool /*can*/) {}
    /// The idling engine's speaker, or null.
    virtual engine::AudioSource* neutralcarsoundspeaker() { return nullptr; }
};

/// The panel animations (`AnimationManager`): show true opens the panel, false closes it.
class AnimationManagerHook
{
public:
    virtual ~AnimationManagerHook() = default;
    virtual void FailedlevelAnimation(bool /*show*/, engine::GameObject* /*panel*/) {}
    virtual void FinishlevelAnimation(bool /*show*/, engine::GameObject* /*panel*/) {}
    /// Lays out the stored control layout and slides the top panel in (the layout choice closing).
    virtual void ControlsPanelAnimation() {}
    /// The level's message pop-up (PopUpPanel).
    virtual void PopUpPanelAnimation(bool /*can*/, engine::GameObject* /*panel*/) {}
};

/// What the level sets on the orbit camera (`CameraFollowScript`), which derives from this next to
/// engine::Behaviour; the level enables and disables it as a behaviour.
class CameraTurningSpeedHook
{
public:
    virtual ~CameraTurningSpeedHook() = default;
    float speed = 1.0f; ///< orbit turning speed, a multiplier the camera settings slider sets
};

/// The live hook objects; each getter gives the installed one or a shared do-nothing default.
struct LevelHooks
{
    static ADCallingHook& ADCalling();
    static AdsManagerHook& AdsManager();
    static SoundManagerHook& SoundManager();
    static AnimationManagerHook& AnimationManager();
    static RankShowerHook& RankShower();

    static void InstallADCalling(ADCallingHook* hook);
    /// Also what the controls reach (DriveHooks::ads).
    static void InstallAdsManager(AdsManagerHook* hook);
    static void InstallSoundManager(SoundManagerHook* hook);
    static void InstallAnimationManager(AnimationManagerHook* hook);
    /// The same object as ProgressHooks::RankShower().
    static void InstallRankShower(RankShowerHook* hook);
    /// Removes a hook only if it is the installed one, for an owner going away after a newer
    /// scene's owner installed itself.
    static void Uninstall(const ADCallingHook* hook);
    static void Uninstall(const AdsManagerHook* hook);
    static void Uninstall(const SoundManagerHook* hook);
    static void Uninstall(const AnimationManagerHook* hook);
};

} // namespace kerbside
