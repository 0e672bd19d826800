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
RankShowerHook g_defaultRankShower;

ADCallingHook* g_adCalling = nullptr;
AdsManagerHook* g_adsManager = nullptr;
SoundManagerHook* g_soundManager = nullptr;
AnimationManagerHook* g_animationManager = nullptr;
RankShowerHook* g_rankShower = nullptr;
} // namespace

ADCallingHook& LevelHooks::ADCalling()
{
    return g_adCalling ? *g_adCalling : g_defaultADCalling;
}
AdsManagerHook& LevelHooks::AdsManager()
{
    return g_adsManager ? *g_adsManager : g_defaultAdsManager;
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
    return g_rankShower ? *g_rankShower : g_defaultRankShower;
}

void LevelHooks::InstallADCalling(ADCallingHook* hook)
{
    g_adCalling = hook;
}
void LevelHooks::InstallAdsManager(AdsManagerHook* hook)
{
    g_adsManager = hook;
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
    g_rankShower = hook;
}

} // namespace kerbside
