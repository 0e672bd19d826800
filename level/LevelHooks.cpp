#include "level/LevelHooks.h"

namespace kerbside
{

namespace
{
// The defaults are shared objects rather than null checks at every call site, so a level reads its
// calls the way they are meant ("ADCalling().Home()") whether or not the piece exists yet. The ad
// manager's default keeps the Option it is given, which is harmless: nothing ever grants it.
ADCallingHook g_defaultADCalling;
AdsManagerHook g_defaultAdsManager;
SoundManagerHook g_defaultSoundManager;
AnimationManagerHook g_defaultAnimationManager;

ADCallingHook* g_adCalling = nullptr;
SoundManagerHook* g_soundManager = nullptr;
AnimationManagerHook* g_animationManager = nullptr;
} // namespace

ADCallingHook& LevelHooks::ADCalling()
{
    return g_adCalling ? *g_adCalling : g_defaultADCalling;
}
// The ad manager is kept where the controls reach it too, so there is one installed object.
AdsManagerHook& LevelHooks::AdsManager()
{
    return DriveHooks::ads ? *DriveHooks::ads : g_defaultAdsManager;
}
SoundManagerHook& LevelHooks::SoundManager()
{
    return g_soundManager ? *g_soundManager : g_defaultSoundManager;
}
AnimationManagerHook& LevelHooks::AnimationManager()
{
    return g_animationManager ? *g_animationManager : g_defaultAnimationManager;
}
RankShowerHook& LevelHooks::RankShower()
{
    return ProgressHooks::RankShower();
}

void LevelHooks::InstallADCalling(ADCallingHook* hook)
{
    g_adCalling = hook;
}
void LevelHooks::InstallAdsManager(AdsManagerHook* hook)
{
    DriveHooks::ads = hook;
}
void LevelHooks::InstallSoundManager(SoundManagerHook* hook)
{
    g_soundManager = hook;
}
void LevelHooks::InstallAnimationManager(AnimationManagerHook* hook)
{
    g_animationManager = hook;
}
void LevelHooks::InstallRankShower(RankShowerHook* hook)
{
    ProgressHooks::InstallRankShower(hook);
}

void LevelHooks::Uninstall(const ADCallingHook* hook)
{
    if (g_adCalling == hook)
        g_adCalling = nullptr;
}
void LevelHooks::Uninstall(const AdsManagerHook* hook)
{
    if (DriveHooks::ads == hook)
        DriveHooks::ads = nullptr;
}
void LevelHooks::Uninstall(const SoundManagerHook* hook)
{
    if (g_soundManager == hook)
        g_soundManager = nullptr;
}
void LevelHooks::Uninstall(const AnimationManagerHook* hook)
{
    if (g_animationManager == hook)
        g_animationManager = nullptr;
}

} // namespace kerbside
