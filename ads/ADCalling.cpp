/*
 * Turns screen events into calls on the ads manager. A hook tests its own stored flag and then
 * looks for the manager, so without a manager no ad appears and the screen carries on. The
 * loading, win, fail and pause hooks chain into their native hook, which tests a second flag of
 * its own. Hooks that hide ads or prepare the gameplay ad units read no flag. Awake and OnDestroy
 * keep the shared instance pointer and the installed level hook in step.
 */
#include "ads/ADCalling.h"

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"

namespace kerbside
{

namespace
{
/// The manager, when there is one; hooks ask nothing of a missing one.
AdsManager* Ads()
{
    return AdsManager::instance();
}
} // namespace

// The first object to wake claims _instance and installs itself. A later one finds the pointer
// taken and destroys only its own object; the second test leaves a repeated Awake on the claiming
// object without effect.
void ADCalling::Awake()
{
    if (!_instance)
    {
        _instance = this;
        DontDestroyOnLoad(gameObject());
        LevelHooks::InstallADCalling(this);
    }
    else if (_instance != this)
    {
        Destroy(gameObject());
    }
}

void ADCalling::OnDestroy()
{
    // A duplicate leaves here, so its destruction cannot clear the pointer of the object that is
    // still in charge.
    if (_instance != this)
        return;
    _instance = nullptr;
    // Uninstalls only itself: a different hook installed in the meantime stays in place.
    if (&LevelHooks::ADCalling() == this)
        LevelHooks::InstallADCalling(nullptr);
}

bool ADCalling::FlagOn(keys::StringKey flag) const
{
    // Read twice, as the placement does: the first read against "true", the second against "True".
    return prefs::Get(GetStore(), flag) == "true" || prefs::Get(GetStore(), flag) == "True";
}

void ADCalling::Event(std::string_view name)
{
    // Without a manager the event is dropped; nothing queues it for later.
    if (AdsManager* ads = Ads())
        ads->LogEvent(name);
}

// =================================================================================================
// Flag hooks
// =================================================================================================

void ADCalling::ZenitBanner()
{
    if (FlagOn(keys::Zenitbanner) && Ads())
        Ads()->showBanner();
}

void ADCalling::MainPanel()
{
    if (FlagOn(keys::MainMenu) && Ads())
        Ads()->ShowInterstitail();
    Event(screen_events::kMainMenu);
}

void ADCalling::SettingPanel()
{
    if (FlagOn(keys::SettingPanel) && Ads())
        Ads()->ShowInterstitail();
    Event(screen_events::kSetting);
}

void ADCalling::Store()
{
    if (FlagOn(keys::Store) && Ads())
        Ads()->ShowInterstitail();
    Event(screen_events::kStore);
}

void ADCalling::MapPanel()
{
    if (FlagOn(keys::MapSelection) && Ads())
        Ads()->ShowInterstitail();
    Event(screen_events::kModeSelection);
}

void ADCalling::LevelPanel()
{
    if (FlagOn(keys::LevelPanel) && Ads())
        Ads()->ShowInterstitail();
    Event(screen_events::kLevelSelection);
}

void ADCalling::LoadingPanel()
{
    if (FlagOn(keys::Loading) && Ads())
        Ads()->ShowInterstitail();
    // Independent of the interstitial above: with Loading off and Native_loading on, only the
    // rectangle shows.
    NativeLoadingPanel();
    Event(screen_events::kLoading);
}

void ADCalling::GameWinPanel()
{
    if (FlagOn(keys::GameWin) && Ads())
        Ads()->ShowInterstitail();
    // One win can bring up three ads: interstitial, banner and rectangle 1, each behind its own
    // flag. With GameWin off and Zenitbanner on, the banner still shows.
    ZenitBanner();
    NativeGameWinPanel();
}

void ADCalling::GameFailPanel()
{
    if (FlagOn(keys::GameFail) && Ads())
        Ads()->ShowInterstitail();
    ZenitBanner();
    NativeGameFailPanel();
}

void ADCalling::GamePausePanel()
{
    // Pause and exit ask for the manager's pause ad call where the other screens ask for an
    // interstitial.
    if (FlagOn(keys::GamePause) && Ads())
        Ads()->PauseMediation();
    ZenitBanner();
    NativeGamePausePanel();
    Event(screen_events::kPause);
}

void ADCalling::ExitPanel()
{
    if (FlagOn(keys::ExitPanel) && Ads())
        Ads()->PauseMediation();
    Event(screen_events::kExit);
}

void ADCalling::NativeExitPanel()
{
    if (FlagOn(keys::Native_Exit) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeGameWinPanel()
{
    // Win, fail and pause use rectangle 1, which Resume and Home hide. The other native hooks use
    // the plain rectangle, which MenuBack hides, so a hook moved to the other rectangle needs its
    // hiding moved too.
    if (FlagOn(keys::Native_GameWin) && Ads())
        Ads()->ShowZenitRect1();
}
void ADCalling::NativeGameFailPanel()
{
    if (FlagOn(keys::Native_GameFail) && Ads())
        Ads()->ShowZenitRect1();
}
void ADCalling::NativeGamePausePanel()
{
    if (FlagOn(keys::Native_Pause) && Ads())
        Ads()->ShowZenitRect1();
}
void ADCalling::NativeMainPanel()
{
    if (FlagOn(keys::Native_MainPanel) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeSplash()
{
    if (FlagOn(keys::Native_splash) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeMapPanel()
{
    if (FlagOn(keys::Native_MapPanel) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeSettingPanel()
{
    if (FlagOn(keys::Native_Setting) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeStorePanel()
{
    if (FlagOn(keys::Native_Store) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeLevelPanel()
{
    if (FlagOn(keys::Native_Level) && Ads())
        Ads()->ShowZenitRect();
}
void ADCalling::NativeLoadingPanel()
{
    if (FlagOn(keys::Native_loading) && Ads())
        Ads()->ShowZenitRect();
}

// =================================================================================================
// Hide hooks and the gameplay scene's views
// =================================================================================================

void ADCalling::MenuBack()
{
    // No flag is read when hiding, so an ad shown while its flag was on still goes away after the
    // flag has changed.
    if (AdsManager* ads = Ads())
    {
        ads->HideZenitRect();
        ads->hideBanner();
    }
}

void ADCalling::Resume()
{
    if (AdsManager* ads = Ads())
    {
        ads->HideZenitRect1();
        ads->hideBanner();
    }
}

void ADCalling::Home()
{
    if (AdsManager* ads = Ads())
    {
        ads->hideBanner();
        ads->HideZenitRect1();
    }
}

void ADCalling::initializeAD()
{
    if (AdsManager* ads = Ads())
    {
        // The unit strings are passed on as they stand, so the builder must have set both before
        // this hook is called.
        ads->initZenitBanner(levelBannerUnit);
        ads->InitZenitRect1(levelRect1Unit);
    }
}

} // namespace kerbside
