#pragma once
// Our two ad networks. Out of the box both are local: they fill requests on this machine from the
// game's own house ads and draw them in the game's UI, so the ad manager's whole flow (load, show,
// hide, fall back, reward) runs and can be seen and tested without any outside service.
//
//   first network ("Zenit"): banner views (the standard banner and medium rectangles at six screen
//     positions), interstitials and rewarded videos, each with its load, open, close and reward events;
//   second network ("Quill"): initialise, readiness per placement, and show with a result
//     ("finished", "skipped", "failed") for its video interstitial and its rewarded video.
//
// Settings choose, per network, whether it is present, how long a request takes to fill and how
// often it finds nothing, and how long a rewarded video runs, so tests and demos can force every
// path. Requests may carry demographic fields (as the ad manager's request does); a local network
// keeps them to itself: nothing about the player is written down or leaves the machine.
//
// Everything runs on the main thread. Loads and videos count real (unscaled) time, as an ad does not
// stop while the game is paused. Events fire from AdNetworkHost::Update, from Show(), or from the
// ad's own buttons; an event may create, show or destroy ads.
#include "engine/core/Behaviour.h"
#include "progress/GameSettings.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

/// How one local network behaves: the settings file's "first_network" and "second_network".
using LocalNetworkSettings = AdNetworkBehaviour;

class LocalAdNetwork;

// =================================================================================================
// First network
// =================================================================================================
namespace zenit
{

/// Screen positions of banner views.
enum class AdPosition
{
    TopLeft,
    Top,
    TopRight,
    BottomLeft,
    Bottom,
    BottomRight
};

enum class AdSize
{
    Banner,         ///< the standard banner
    MediumRectangle ///< the medium rectangle
};

/// What an ad request may say. Only the keywords choose among house ads; the rest stays here.
struct AdRequest
{
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::string gender;
    int birthYear = 0, birthMonth = 0, birthDay = 0;
    bool tagForChildDirectedTreatment = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

/// Base of the first network's ad objects: a load in flight, then loaded or failed.
class Ad
{
public:
    virtual ~Ad();
    const std::string& AdUnitId() const { return m_unit; }
    bool IsLoaded() const { return m_loaded; }
    bool IsLoading() const { return m_loading; }
    /// Starts (or restarts) a load; loaded or failed-to-load follows after the network's delay.
    void LoadAd(const AdRequest& request);

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string&)> OnAdFailedToLoad; ///< the message says why
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

protected:
    Ad(LocalAdNetwork& network, std::string unit) : m_network(&network), m_unit(std::move(unit)) {}
    friend class kerbside::LocalAdNetwork;
    virtual void Filled(bool filled, const std::string& message);

    LocalAdNetwork* m_network;
    std::string m_unit;
    bool m_loaded = false;
    bool m_loading = false;
    float m_loadLeft = 0.0f;
    int m_creative = 0;
    bool m_destroyed = false;
};

class BannerView : public Ad
{
public:
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }
    /// Whether it is on screen now: shown and loaded.
    bool IsVisible() const { return m_shown && m_loaded && !m_destroyed; }
    bool IsDestroyed() const { return m_destroyed; }
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    /// Removes the view; it never loads or shows again.
    void Destroy();

    std::function<void()> OnAdLeavingApplication;

    /// The view's UI object while it has one (for tests and stills).
    engine::GameObject* View() const { return m_view; }

private:
    friend class kerbside::LocalAdNetwork;
    BannerView(LocalAdNetwork& network, std::string unit, AdSize size, AdPosition position);
    void Filled(bool filled, const std::string& message) override;
    void Refresh();
    void Clicked();

    AdSize m_size;
    AdPosition m_position;
    bool m_shown = true; ///< a new view shows as soon as it loads, unless hidden
    engine::GameObject* m_view = nullptr;
};

class InterstitialAd : public Ad
{
public:
    /// Shows it full screen when loaded; logs and does nothing otherwise.
    void Show();
    void Destroy();
    bool IsShowing() const;

private:
    friend class kerbside::LocalAdNetwork;
    using Ad::Ad;
};

class RewardedAd : public Ad
{
public:
    /// Plays the video when loaded; otherwise OnAdFailedToShow.
    void Show();
    void Destroy();
    bool IsShowing() const;

    std::function<void(const std::string&)> OnAdFailedToShow;
    /// The video was watched to the end (fires before it is closed).
    std::function<void()> OnUserEarnedReward;

private:
    friend class kerbside::LocalAdNetwork;
    using Ad::Ad;
};

} // namespace zenit

// =================================================================================================
// Second network
// =================================================================================================
namespace quill
{

enum class ShowResult
{
    Failed,
    Skipped,
    Finished
};
/// "failed", "skipped", "finished".
std::string ResultName(ShowResult result);

inline constexpr const char* kDefaultPlacement = "video"; ///< its video interstitial

} // namespace quill

// =================================================================================================
// One local network: fills, full-screen ads and their drawing
// =================================================================================================

class LocalAdNetwork
{
public:
    LocalAdNetwork(std::string name, LocalNetworkSettings settings, unsigned seed);
    ~LocalAdNetwork();

    const std::string& Name() const { return m_name; }
    LocalNetworkSettings settings;

    // ---- First network's calls -------------------------------------------------------------------
    /// Starts the network with the app's identifier; a network that is not present stays off.
    void Initialize(const std::string& appId);
    bool IsInitialized() const { return m_initialized; }
    std::shared_ptr<zenit::BannerView> CreateBannerView(const std::string& unit, zenit::AdSize size,
                                                        zenit::AdPosition position);
    std::shared_ptr<zenit::InterstitialAd> CreateInterstitial(const std::string& unit);
    std::shared_ptr<zenit::RewardedAd> CreateRewardedAd(const std::string& unit);

    // ---- Second network's calls ------------------------------------------------------------------
    /// Starts the network with the game's setting; its two placements begin to load.
    void InitializeQuill(const std::string& gameId, bool testMode);
    /// Whether the placement ("video", "rewardedVideo") has an ad ready; "" is the default one.
    bool IsReady(const std::string& placement = "") const;
    /// Shows the placement's ad; the result comes when it closes (at once "failed" when not ready).
    void Show(const std::string& placement, std::function<void(quill::ShowResult)> onResult = {});

    // ---- The running of it -----------------------------------------------------------------------
    /// Advances loads and a playing video by real seconds; fires their events.
    void Tick(float realSeconds);
    /// The UI object ads are drawn under (a canvas); without one ads work but draw nothing.
    void SetCanvas(engine::GameObject* canvas);
    engine::GameObject* Canvas() const { return m_canvas; }
    /// Whether a full-screen ad (interstitial or video) is open.
    bool FullScreenOpen() const { return m_full.kind != FullKind::None; }
    /// Seconds left of the playing video; 0 when none plays or it has ended.
    float VideoSecondsLeft() const { return m_full.kind == FullKind::None ? 0.0f : m_full.left; }
    /// Closes the open full-screen ad as its close button does.
    void CloseFullScreen();
    /// The open full-screen ad's UI object (for tests and stills).
    engine::GameObject* FullScreenView() const { return m_full.view; }
    /// Opens a link of an ad through the platform (http and https only); set by the host.
    std::function<bool(const std::string&)> openLink;
    /// Called as a full-screen ad comes up (the host hands it the keys at once).
    std::function<void()> onFullScreenOpened;

private:
    friend class zenit::Ad;
    friend class zenit::BannerView;
    friend class zenit::InterstitialAd;
    friend class zenit::RewardedAd;

    enum class FullKind
    {
        None,
        Interstitial,
        Video
    };
    struct FullScreen
    {
        FullKind kind = FullKind::None;
        std::shared_ptr<zenit::Ad> zenitAd;                 ///< the first network's ad shown, or null
        std::function<void(quill::ShowResult)> quillResult; ///< the second network's result, or empty
        std::string quillPlacement;
        float left = 0.0f; ///< video seconds left
        bool earned = false;
        int creative = 0;
        engine::GameObject* view = nullptr;
        engine::ui::Text* countdown = nullptr;
        engine::ui::Image* progress = nullptr;
        engine::ui::Text* closeLabel = nullptr;
        engine::ui::RectTransform* videoCar = nullptr;
    };
    struct QuillPlacement
    {
        std::string name;
        std::shared_ptr<zenit::Ad> ad; ///< the same fill machinery, never shown itself
    };

    void Register(const std::shared_ptr<zenit::Ad>& ad);
    void RequestFill(zenit::Ad& ad);
    int NextCreative();
    bool OpenFullScreen(FullKind kind, std::shared_ptr<zenit::Ad> zenitAd, int creative);
    void BuildFullScreenView();
    void UpdateVideoView();
    void DestroyView(engine::GameObject*& view);
    void BuildBannerView(zenit::BannerView& banner);
    QuillPlacement* FindPlacement(const std::string& name);
    const QuillPlacement* FindPlacement(const std::string& name) const;

    std::string m_name;
    std::mt19937 m_rng;
    bool m_initialized = false;
    bool m_quillInitialized = false;
    std::vector<std::weak_ptr<zenit::Ad>> m_ads;
    std::vector<std::shared_ptr<zenit::Ad>> m_tickScratch; // kept for its capacity: a frame allocates nothing
    std::vector<QuillPlacement> m_placements;
    FullScreen m_full;
    engine::GameObject* m_canvas = nullptr;
    int m_creativeCounter = 0;
};

/// The object that runs both local networks for the whole run: it owns them and the canvas they draw
/// on (above every scene's own UI), and ticks them every frame. It lives beside AdsManager.
class AdNetworkHost : public engine::Behaviour
{
public:
    AdNetworkHost();
    ~AdNetworkHost() override;
    static inline AdNetworkHost* Instance = nullptr;

    LocalAdNetwork& Zenit() { return *m_zenit; }
    LocalAdNetwork& Quill() { return *m_quill; }
    /// Replaces the networks' settings (a builder or test does this before ads are created).
    void Configure(const LocalNetworkSettings& zenit, const LocalNetworkSettings& quill);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// A short line over every screen for a few seconds (a video asked for when neither network has
    /// one): the player learns why nothing opened, whatever screen asked.
    void Notice(std::string_view text);
    /// The line on show, empty when none.
    std::string_view NoticeText() const;

    static constexpr int kCanvasSortOrder = 1000;
    static constexpr float kNoticeSeconds = 2.5f;

private:
    std::unique_ptr<LocalAdNetwork> m_zenit;
    std::unique_ptr<LocalAdNetwork> m_quill;
    engine::GameObject* m_notice = nullptr;
    engine::ui::Text* m_noticeText = nullptr;
    float m_noticeLeft = 0.0f; ///< seconds, real time
};

} // namespace kerbside
