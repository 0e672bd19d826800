#pragma once
// The one ad manager of the run: it owns every ad object of both networks (the first network's
// banner, two medium rectangles, general and splash interstitials and rewarded video; the second
// network's video interstitial and rewarded video), loads, shows and hides them on request, falls
// back from one network to the other, and turns a rewarded video watched to the end into the reward
// the asking screen chose (`Option`). It also applies the analytics settings and sends every
// analytics event (LogEvent), and lets the custom cross-promotion ad show once per run.
//
// It survives scene changes; a manager made by a later scene destroys its own object. While it is
// the manager it is installed as the level's ad manager hook.
//
// Guards the game relies on: showing or hiding a view that does not exist yet does nothing and logs;
// a reward whose target is gone (the level or menu left while the video played, or a level reward
// asked for outside a level) does nothing and logs; coin grants stop at the largest balance.
#include "ads/AdNetworks.h"
#include "ads/LumenServices.h"
#include "engine/core/Behaviour.h"
#include "level/LevelHooks.h"

#include <memory>
#include <string>
#include <string_view>

namespace kerbside
{

class AnalyticsClient;

/// Positions of the banner and the two rectangles; the same members and values for all three.
enum class BannerPos
{
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5
};
using Native1Pose = BannerPos;
using Native2Pose = BannerPos;

/// Log lines of the ad manager.
namespace ads_log
{
inline constexpr std::string_view kTag = "AdsManager";
inline constexpr std::string_view kException = "Exception Generated";
inline constexpr std::string_view kLoggingEvent = "Logging an Event: ";
inline constexpr std::string_view kNoAward = "No award given. Result was :: ";
inline constexpr std::string_view kQuillFailed = "QuillAD Failed to Fetch";
inline constexpr std::string_view kDependencies = "Could not resolve all Lumen dependencies: ";
} // namespace ads_log

/// What a player reads when a video is asked for and neither network has one.
inline constexpr std::string_view kNoVideoNotice = "No video right now - try again soon";

class AdsManager : public engine::Behaviour, public AdsManagerHook
{
public:
    // ---- Fields, in the order a designer sees them -----------------------------------------------
    static inline AdsManager* _instance = nullptr;
    std::shared_ptr<zenit::InterstitialAd> interstitial;
    std::shared_ptr<zenit::InterstitialAd> sp_interstitial;
    std::shared_ptr<zenit::InterstitialAd>
        comp_interstitial;                           ///< consulted by PauseMediation; nothing creates it
    std::shared_ptr<zenit::BannerView> bannerView;   ///< the banner
    std::shared_ptr<zenit::BannerView> bannerView1;  ///< rectangle 1, at Native2
    std::shared_ptr<zenit::BannerView> BannerMedium; ///< rectangle, at Native1
    std::shared_ptr<zenit::RewardedAd> rewardedAd;
    bool showZenitInsterstitial = false; ///< show the interstitial as soon as it has loaded
    bool SplashInter = false;            ///< the same for the splash interstitial
    std::string zoneId = "rewardedVideo";
    // Option (the reward kind of the pending video) is the hook's field.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool lumenInitialized = false;
    bool BannerLoaded = false;
    bool RectLoaded = false;
    bool Rect1Loaded = false;
    AnalyticsClient* app = nullptr; ///< the analytics service's app
    bool CustomADInitialization = false;
    BannerPos Banner = BannerPos::TopCenter;
    Native1Pose Native1 = BannerPos::BottomLeft;
    Native2Pose Native2 = BannerPos::BottomLeft;
    /// The rewarded unit used when no ad settings object is in the scene (set by the builder).
    std::string fallbackRewardedUnit;

    /// The manager of the run (the first one made; later scenes' duplicates go), or none yet.
    static AdsManager* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- First network: creation and display ----------------------------------------------------
    void initZenitBanner(const std::string& unit);
    void InitZenitRect(const std::string& unit);
    void InitZenitRect1(const std::string& unit);
    void showBanner();
    void hideBanner() override;
    void ShowZenitRect();
    void HideZenitRect();
    void ShowZenitRect1();
    void HideZenitRect1();
    void ChangeRectPosition(int position);
    void initZenitInterstitial(const std::string& unit);
    void requestInterstitial();
    void ShowInterstitail();
    void SP_initZenitInterstitial(const std::string& unit);
    void SP_requestInterstitial();
    void SP_ShowInterstitail();
    void HideZenitInterstitial();
    void SP_HideZenitInterstitial();
    void CreateAndLoadRewardedAd(const std::string& unit);
    static zenit::AdRequest CreateAdRequest();
    void ShowRewardedAd() override;

    // ---- Second network --------------------------------------------------------------------------
    void InitQuilladd(const std::string& gameId, bool testMode);
    void ShowQuillAD();
    void showRewardedQuill();
    void ShowRewardedQuillADS();
    void QuillBanner() {}
    void HideQuillBanner() {}

    // ---- Fallback between networks ---------------------------------------------------------------
    void Mediation() override;
    void PauseMediation();

    // ---- Other -----------------------------------------------------------------------------------
    void GiveReward();
    void LogEvent(std::string_view eventName) override;
    void OpenCustomBannerURL();
    void OpenCustomRectURL();
    void InitializeCustomAD() { CustomADInitialization = true; }
    void InitializeLumen();

    /// The networks this manager talks to (the host beside it); null before Awake.
    LocalAdNetwork* ZenitNetwork() const;
    LocalAdNetwork* QuillNetwork() const;

private:
    std::shared_ptr<zenit::BannerView> MakeView(const std::string& unit, zenit::AdSize size,
                                                BannerPos position, bool* loadedFlag,
                                                std::shared_ptr<zenit::BannerView>* slot);
    void ShowOrHide(const std::shared_ptr<zenit::BannerView>& view, bool show, std::string_view what);
    /// The controller a reward kind acts on, while one is running; null for kinds that need none.
    static const void* RewardTarget(int kind);
    void RecordRewardTarget();
    bool RewardTargetStillThere() const;
    void OpenStoredLink(std::string_view key);
    static void Exception(std::string_view what);

    AdNetworkHost* m_host = nullptr;
    const void* m_rewardTarget = nullptr; ///< the controller the pending reward kind is for
    int m_sceneSerial = 0;                ///< scenes started since this manager was made
    int m_rewardSerial = -1;              ///< m_sceneSerial when the pending video was asked for
};

} // namespace kerbside
