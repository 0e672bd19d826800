#include "ads/AdsManager.h"

#include "ads/AnalyticsClient.h"
#include "ads/adInitialize.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/store/ProgressStore.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "menu/MainManager.h"
#include "progress/Keys.h"
#include "progress/ProgressHooks.h"
#include "progress/Saturating.h"
#include "vehicle/ControlsManager.h"

#include <algorithm>
#include <limits>

namespace kerbside
{

namespace
{
void Say(std::string_view line)
{
    engine::Log::Info(ads_log::kTag, line);
}

zenit::AdPosition ToNetwork(BannerPos position)
{
    return static_cast<zenit::AdPosition>(std::clamp(static_cast<int>(position), 0, 5));
}

constexpr int kFreeCoins = 500;
} // namespace

void AdsManager::Exception(std::string_view what)
{
    engine::Log::Warning(ads_log::kTag, std::string(ads_log::kException) + " " + std::string(what));
}

AdsManager* AdsManager::instance()
{
    return _instance;
}

// =================================================================================================
// Lifecycle
// =================================================================================================

void AdsManager::Awake()
{
    Option = 0;
    // Every scene makes a manager (a later one goes at once): the count of them tells a grant whether
    // the scene it was asked in is still the one running.
    if (_instance && _instance != this)
        ++_instance->m_sceneSerial;
    if (!_instance)
    {
        _instance = this;
        DontDestroyOnLoad(gameObject());
        LevelHooks::InstallAdsManager(this);
    }
    else if (_instance != this)
    {
        Destroy(gameObject());
    }
    m_host = AdNetworkHost::Instance;
    InitializeLumen();
}

void AdsManager::Start()
{
    if (_instance != this || !LumenServices::Instance)
        return;
    LumenServices::Instance->CheckAndFixDependenciesAsync(
        [](DependencyStatus status)
        {
            AdsManager* manager = _instance;
            if (!manager)
                return;
            manager->dependencyStatus = status;
            if (status == DependencyStatus::Available)
                manager->InitializeLumen();
            else
                engine::Log::Error(ads_log::kTag,
                                   std::string(ads_log::kDependencies) + DependencyStatusName(status));
        });
}

void AdsManager::OnDestroy()
{
    if (_instance != this)
        return;
    _instance = nullptr;
    if (&LevelHooks::AdsManager() == this)
        LevelHooks::InstallAdsManager(nullptr);
}

LocalAdNetwork* AdsManager::ZenitNetwork() const
{
    return m_host ? &m_host->Zenit() : nullptr;
}

LocalAdNetwork* AdsManager::QuillNetwork() const
{
    return m_host ? &m_host->Quill() : nullptr;
}

// =================================================================================================
// Banner and rectangles
// =================================================================================================

std::shared_ptr<zenit::BannerView> AdsManager::MakeView(const std::string& unit, zenit::AdSize size,
                                                        BannerPos position, bool* loadedFlag,
                                                        std::shared_ptr<zenit::BannerView>* slot)
{
    LocalAdNetwork* network = ZenitNetwork();
    if (!network)
    {
        Exception("no ad network to make a view with");
        return nullptr;
    }
    // A view made afresh replaces the old one, which would otherwise stay on screen with no owner.
    if (*slot)
        (*slot)->Destroy();
    std::shared_ptr<zenit::BannerView> view = network->CreateBannerView(unit, size, ToNetwork(position));
    zenit::BannerView* raw = view.get();
    view->OnAdLoaded = [raw, loadedFlag]
    {
        Say("HandleAdLoaded event received");
        *loadedFlag = true;
        raw->Hide();
    };
    view->OnAdFailedToLoad = [raw, loadedFlag, slot](const std::string& message)
    {
        Say("HandleFailedToReceiveAd event received with message: " + message);
        *loadedFlag = false;
        raw->Destroy();
        if (slot->get() == raw)
            slot->reset(); // it stays gone until it is created again
    };
    view->OnAdOpening = [] { Say("HandleAdOpened event received"); };
    view->OnAdClosed = [] { Say("HandleAdClosed event received"); };
    view->OnAdLeavingApplication = [] { Say("HandleAdLeftApplication event received"); };
    view->LoadAd(zenit::AdRequest{});
    view->Hide();
    *slot = view;
    return view;
}

void AdsManager::initZenitBanner(const std::string& unit)
{
    MakeView(unit, zenit::AdSize::Banner, Banner, &BannerLoaded, &bannerView);
}

void AdsManager::InitZenitRect(const std::string& unit)
{
    MakeView(unit, zenit::AdSize::MediumRectangle, Native1, &RectLoaded, &BannerMedium);
}

void AdsManager::InitZenitRect1(const std::string& unit)
{
    MakeView(unit, zenit::AdSize::MediumRectangle, Native2, &Rect1Loaded, &bannerView1);
}

void AdsManager::ShowOrHide(const std::shared_ptr<zenit::BannerView>& view, bool show, std::string_view what)
{
    if (!view)
    {
        // The main menu hides the banner and rectangle before any scene has made them.
        Say(std::string(show ? "Show " : "Hide ") + std::string(what) + " asked before it was created");
        return;
    }
    show ? view->Show() : view->Hide();
}

void AdsManager::showBanner()
{
    ShowOrHide(bannerView, true, "banner");
}
void AdsManager::hideBanner()
{
    ShowOrHide(bannerView, false, "banner");
}
void AdsManager::ShowZenitRect()
{
    ShowOrHide(BannerMedium, true, "rectangle");
}
void AdsManager::HideZenitRect()
{
    ShowOrHide(BannerMedium, false, "rectangle");
}
void AdsManager::ShowZenitRect1()
{
    ShowOrHide(bannerView1, true, "rectangle 1");
}
void AdsManager::HideZenitRect1()
{
    ShowOrHide(bannerView1, false, "rectangle 1");
}

void AdsManager::ChangeRectPosition(int position)
{
    if (!BannerMedium || position < 0 || position > 5)
    {
        Exception(BannerMedium ? "no such position " + std::to_string(position)
                               : std::string("the rectangle does not exist"));
        return;
    }
    Native1 = static_cast<Native1Pose>(position);
    BannerMedium->SetPosition(ToNetwork(Native1));
    BannerMedium->Show();
}

// =================================================================================================
// Interstitials
// =================================================================================================

void AdsManager::initZenitInterstitial(const std::string& unit)
{
    LocalAdNetwork* network = ZenitNetwork();
    if (!network)
        return Exception("no ad network for the interstitial");
    if (interstitial)
        interstitial->Destroy();
    interstitial = network->CreateInterstitial(unit);
    interstitial->LoadAd(zenit::AdRequest{});
    interstitial->OnAdClosed = [this] { requestInterstitial(); };
    interstitial->OnAdLoaded = [this]
    {
        if (showZenitInsterstitial)
        {
            showZenitInsterstitial = false;
            interstitial->Show();
        }
    };
}

void AdsManager::requestInterstitial()
{
    if (interstitial)
        interstitial->LoadAd(zenit::AdRequest{});
}

void AdsManager::ShowInterstitail()
{
    if (!interstitial)
        return Say("Show interstitial asked before it was created");
    if (interstitial->IsLoaded())
    {
        interstitial->Show();
        return;
    }
    showZenitInsterstitial = true;
    // A load already under way brings the ad; asking again would only start it over.
    if (!interstitial->IsLoading())
        requestInterstitial();
}

void AdsManager::SP_initZenitInterstitial(const std::string& unit)
{
    LocalAdNetwork* network = ZenitNetwork();
    if (!network)
        return Exception("no ad network for the splash interstitial");
    if (sp_interstitial)
        sp_interstitial->Destroy();
    sp_interstitial = network->CreateInterstitial(unit);
    sp_interstitial->LoadAd(zenit::AdRequest{});
    sp_interstitial->OnAdClosed = [this] { SP_requestInterstitial(); };
    sp_interstitial->OnAdLoaded = [this]
    {
        if (SplashInter)
        {
            SplashInter = false;
            sp_interstitial->Show();
        }
    };
}

void AdsManager::SP_requestInterstitial()
{
    if (sp_interstitial)
        sp_interstitial->LoadAd(zenit::AdRequest{});
}

void AdsManager::SP_ShowInterstitail()
{
    if (!sp_interstitial)
        return Say("Show splash interstitial asked before it was created");
    if (sp_interstitial->IsLoaded())
    {
        sp_interstitial->Show();
        return;
    }
    SplashInter = true;
    if (!sp_interstitial->IsLoading())
        SP_requestInterstitial();
}

void AdsManager::HideZenitInterstitial()
{
    if (!interstitial)
        return Exception("the interstitial does not exist");
    interstitial->Destroy();
}

void AdsManager::SP_HideZenitInterstitial()
{
    if (!sp_interstitial)
        return Exception("the splash interstitial does not exist");
    sp_interstitial->Destroy();
}

// =================================================================================================
// Rewarded videos
// =================================================================================================

zenit::AdRequest AdsManager::CreateAdRequest()
{
    zenit::AdRequest request;
    request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {"game"};
    request.gender = "male";
    request.birthYear = 1985;
    request.birthMonth = 1;
    request.birthDay = 1;
    request.tagForChildDirectedTreatment = false;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

void AdsManager::CreateAndLoadRewardedAd(const std::string& unit)
{
    LocalAdNetwork* network = ZenitNetwork();
    if (!network)
        return Exception("no ad network for the rewarded video");
    if (rewardedAd && !rewardedAd->IsShowing())
        rewardedAd->Destroy();
    rewardedAd = network->CreateRewardedAd(unit);
    rewardedAd->OnAdLoaded = [] { Say("HandleRewardedAdLoaded event received"); };
    rewardedAd->OnAdFailedToLoad = [](const std::string& message)
    { Say("HandleRewardedAdFailedToLoad event received with message: " + message); };
    rewardedAd->OnAdOpening = [] { Say("HandleRewardedAdOpening event received"); };
    rewardedAd->OnAdFailedToShow = [](const std::string& message)
    { Say("HandleRewardedAdFailedToShow event received with message: " + message); };
    // A video is used up once shown. One closed before its end earns nothing, and without a new one
    // the first network would offer no video again in this run; a grant makes its own new one.
    zenit::RewardedAd* raw = rewardedAd.get();
    auto earned = std::make_shared<bool>(false);
    rewardedAd->OnAdClosed = [this, raw, earned]
    {
        Say("HandleRewardedAdClosed event received");
        if (!*earned && rewardedAd.get() == raw)
            CreateAndLoadRewardedAd(raw->AdUnitId());
    };
    rewardedAd->OnUserEarnedReward = [this, earned]
    {
        *earned = true;
        GiveReward();
    };
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdsManager::ShowRewardedAd()
{
    RecordRewardTarget();
    if (rewardedAd && rewardedAd->IsLoaded())
    {
        rewardedAd->Show();
        return;
    }
    showRewardedQuill();
}

void AdsManager::InitQuilladd(const std::string& gameId, bool testMode)
{
    LocalAdNetwork* network = QuillNetwork();
    if (!network)
        return Exception("no second ad network");
    if (!network->IsInitialized())
        network->InitializeQuill(gameId, testMode);
}

void AdsManager::ShowQuillAD()
{
    LocalAdNetwork* network = QuillNetwork();
    if (network && network->IsReady())
        network->Show("");
}

void AdsManager::showRewardedQuill()
{
    LocalAdNetwork* network = QuillNetwork();
    if (network && network->IsReady(zoneId))
        ShowRewardedQuillADS();
    else if (AdNetworkHost::Instance)
        AdNetworkHost::Instance->Notice(kNoVideoNotice); // neither network has a video to show
}

void AdsManager::ShowRewardedQuillADS()
{
    LocalAdNetwork* network = QuillNetwork();
    if (network && network->IsReady(zoneId))
    {
        network->Show(zoneId,
                      [this](quill::ShowResult result)
                      {
                          const std::string name = quill::ResultName(result);
                          Say(name);
                          if (result == quill::ShowResult::Finished)
                              GiveReward();
                          else
                              Say(std::string(ads_log::kNoAward) + name);
                      });
        return;
    }
    // Kept as the game has it: only a direct call can get here (the button path checks readiness
    // first, on the same thread), and then the player is not made to pay for a network's failure.
    Say(ads_log::kQuillFailed);
    GiveReward();
    CreateAndLoadRewardedAd(adInitialize::Instance ? adInitialize::Instance->zenitRewardedVideo
                                                   : fallbackRewardedUnit);
}

// =================================================================================================
// Fallback between networks
// =================================================================================================

void AdsManager::Mediation()
{
    if (interstitial && interstitial->IsLoaded())
        ShowInterstitail();
    else if (LocalAdNetwork* network = QuillNetwork(); network && network->IsReady())
        ShowQuillAD();
}

void AdsManager::PauseMediation()
{
    if (LocalAdNetwork* network = QuillNetwork(); network && network->IsReady())
    {
        ShowQuillAD();
        return;
    }
    if (!comp_interstitial)
        return Exception("comp_interstitial was never created");
    if (comp_interstitial->IsLoaded())
        comp_interstitial->Show();
}

// =================================================================================================
// Rewards
// =================================================================================================

const void* AdsManager::RewardTarget(int kind)
{
    switch (kind)
    {
    case 2:
    case 4:
        return GUIManager::Instance;
    case 3:
        return LevelManager::instance;
    case 5:
        return MainManager::instacne;
    case 6:
        return ControlsManager::instance;
    default:
        return nullptr;
    }
}

void AdsManager::RecordRewardTarget()
{
    m_rewardTarget = RewardTarget(Option);
    m_rewardSerial = m_sceneSerial;
}

bool AdsManager::RewardTargetStillThere() const
{
    const void* now = RewardTarget(Option);
    return now && now == m_rewardTarget && m_rewardSerial == m_sceneSerial;
}

void AdsManager::GiveReward()
{
    engine::ProgressStore& store = GetStore();
    switch (Option)
    {
    case 1:
        prefs::Add(store, keys::Coins, kFreeCoins);
        ProgressHooks::MainMenu().Setcoins(); // the main menu's balance shows the coins at once
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        if (!RewardTargetStillThere())
        {
            Say("Reward " + std::to_string(Option) + " not given: the screen it was for is not running");
            break;
        }
        if (Option == 2)
            GUIManager::Instance->Skip();
        else if (Option == 3)
            LevelManager::instance->Revive();
        else if (Option == 4)
            GUIManager::Instance->ShowDoubleReward();
        else if (Option == 5)
            ProgressHooks::MainMenu().UnlockNextLevel(); // the next level of the mode on show opens
        else
            ControlsManager::instance->GetRandomCar(); // the level's controls draw it and go on with it
        break;
    default:
        break;
    }
    Option = 0;
    m_rewardTarget = nullptr;
    CreateAndLoadRewardedAd(adInitialize::Instance ? adInitialize::Instance->zenitRewardedVideo
                                                   : fallbackRewardedUnit);
}

// =================================================================================================
// Analytics and links
// =================================================================================================

void AdsManager::InitializeLumen()
{
    if (!LumenServices::Instance)
        return Exception("no analytics service");
    app = &LumenServices::Instance->Analytics();
    Say("Enabling data collection.");
    app->SetAnalyticsCollectionEnabled(true);
    Say("Set user properties.");
    ApplyAnalyticsSettings(*app);
    lumenInitialized = true;
    Say("Lumen Initialized");
}

void AdsManager::LogEvent(std::string_view eventName)
{
    std::string error = "no analytics service";
    AnalyticsClient* analytics = LumenServices::Instance ? &LumenServices::Instance->Analytics() : nullptr;
    if (analytics && analytics->LogEvent(eventName, error))
        Say(std::string(ads_log::kLoggingEvent) + std::string(eventName));
    else
        Exception(error);
}

void AdsManager::OpenStoredLink(std::string_view key)
{
    const std::string url = GetStore().GetString(key);
    // The platform opens http and https links only, and never through a shell.
    if (url.empty() || !engine::IsOpenableUrl(url) || !GetPlatform().OpenURL(url))
        Say("Link under \"" + std::string(key) + "\" not opened: \"" + url + "\"");
}

void AdsManager::OpenCustomBannerURL()
{
    OpenStoredLink(keys::BannerclickURL.name);
}

void AdsManager::OpenCustomRectURL()
{
    OpenStoredLink(keys::RectclickURL.name);
}

} // namespace kerbside
