#pragma once
// The places where a level reaches pieces that are written on top of it: the ad placement per
// screen, the ad manager with its rewarded videos and analytics events, the sound controller, the
// panel animations, the rank display after a level and the camera behaviours. Those pieces build
// on the level, not the other way round, so the level only knows these small classes. Each has
// do-nothing defaults; the real piece derives from it and installs itself while its object lives
// (Install... on creation, Install...(nullptr) when it goes). Until then every call does nothing.
#include <string_view>

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace kerbside
{

/// The ad placement per screen (`ADCalling`): one call per screen that opens or closes.
class ADCallingHook
{
public:
    virtual ~ADCallingHook() = default;
    virtual void initializeAD() {}   ///< the level's banner and rectangle are made afresh
    virtual void GamePausePanel() {} ///< the pause screen opened
    virtual void Resume() {}         ///< back to driving
    virtual void Home() {}           ///< leaving a screen: banners hidden
    virtual void GameWinPanel() {}   ///< the win screen opened
    virtual void GameFailPanel() {}  ///< the failure screen opened
};

/// The ad manager (`AdsManager`): rewarded videos and the analytics events that go through it.
class AdsManagerHook
{
public:
    virtual ~AdsManagerHook() = default;
    /// Reward kind of the next completed rewarded video: 2 skip, 3 revive, 4 double reward.
    int Option = 0;
    /// Shows a rewarded video; when it is watched to the end the manager grants `Option`.
    virtual void ShowRewardedAd() {}
    /// Sends one analytics event; the level and counts are written into its name.
    virtual void LogEvent(std::string_view /*eventName*/) {}
};

/// The level's sound controller (`SoundManager`).
class SoundManagerHook
{
public:
    virtual ~SoundManagerHook() = default;
    virtual void PlayCrashSound() {}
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
};

/// The rank display on the finished panel (`RankShower`).
class RankShowerHook
{
public:
    virtual ~RankShowerHook() = default;
    virtual void SetRankPanel() {}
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
    static void InstallAdsManager(AdsManagerHook* hook);
    static void InstallSoundManager(SoundManagerHook* hook);
    static void InstallAnimationManager(AnimationManagerHook* hook);
    static void InstallRankShower(RankShowerHook* hook);
};

} // namespace kerbside
