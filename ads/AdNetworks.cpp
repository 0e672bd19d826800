/*
 * Simulates two ad networks inside the game, with house ads in place of real ones. A load request
 * only starts a timer on the ad; Tick runs it down and delivers a fill or a failure, which raises
 * the ad's events and lets a banner build its view. Interstitials and videos share one full-screen
 * slot per network, taken by OpenFullScreen and freed by CloseFullScreen, which reports the
 * outcome. AdNetworkHost owns both networks, gives them the canvas their views need, ticks them
 * and holds the keys while a full-screen ad is open.
 */
#include "ads/AdNetworks.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "look/Style.h"

#include <algorithm>
#include <cmath>

namespace kerbside
{

namespace ui = engine::ui;
namespace style = kerbside::look::style;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace
{
constexpr const char* kTag = "AdNetwork";
// Show compares the placement's name with this one to choose a video; other placements open as an
// interstitial.
constexpr const char* kRewardedPlacement = "rewardedVideo";

// =================================================================================================
// House ads: what the local networks fill requests with (the game's own features)
// =================================================================================================

struct Creative
{
    const char* title;
    const char* body;
    // Caption of the action button on interstitials and rectangles; the video and the flat banner
    // have no such button.
    const char* action;
    look::Sprite icon;
    // Fills the header of a card or rectangle, the tile of a flat banner and the progress bar of a
    // video.
    Color accent;
};

// Ads keep an index into this table, not a row, so reordering the rows changes only the order of
// the rotation.
constexpr Creative kCreatives[] = {
    {"KERBSIDE GARAGE", "New paints, rims and sensors for every car", "OPEN GARAGE", look::Sprite::Car,
     style::kTeal},
    {"NIGHT DRIVE", "Twenty levels under the street lights", "PLAY NOW", look::Sprite::Star,
     Color::FromBytes(110, 70, 200)},
    {"DAILY REWARD", "Come back every day for free cash", "CLAIM", look::Sprite::Gift, style::kPrimaryDeep},
    {"NO-HIT CHALLENGE", "Thirty levels without a single scratch", "TAKE IT ON", look::Sprite::Trophy,
     style::kDanger},
};
// Taken from the table itself, so an added row joins the rotation without another edit.
constexpr int kCreativeCount = static_cast<int>(std::size(kCreatives));

// Views are laid out at these sizes and drawn scaled: on the 1920 x 1080 canvas a result or pause
// card is 1100 wide and ends 90 above the bottom edge, so a rectangle of 400 x 333 fits beside it and
// a banner of 512 x 80 below it, and neither hides a button of the game.
constexpr Vec2 kBannerSize{640.0f, 100.0f};
constexpr Vec2 kRectangleSize{600.0f, 500.0f};
constexpr float kBannerScale = 0.8f;
constexpr float kRectangleScale = 2.0f / 3.0f;
// Measured on the canvas, outside the view's own scale: a banner drawn at 0.8 still sits 6 units
// from the edge, not 4.8.
constexpr float kEdgeMargin = 6.0f;

// =================================================================================================
// Small UI building blocks
// =================================================================================================

GameObject& Node(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = ui::CreateUIObject(parent.GetScene(), name, parent);
    o.GetComponent<ui::RectTransform>()->AnchorAt(anchor, position, size);
    return o;
}

// Moves a widget that already has its size: the current sizeDelta is passed back in, so only the
// anchor and position change. Returns the same widget, so a maker call can be wrapped directly.
template <typename T> T& Place(T& widget, Vec2 anchor, Vec2 position)
{
    ui::RectTransform& r = *widget.gameObject().template GetComponent<ui::RectTransform>();
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

ui::Text& Label(GameObject& parent, const char* name, std::string_view text, look::TextRole role, Vec2 anchor,
                Vec2 position, Vec2 size, Color color = style::kText)
{
    ui::Text& t = Place(look::MakeLabel(parent, name, text, role, size), anchor, position);
    t.color = color;
    // The sum of the channels stands in for brightness. The body grey of 70, 80, 100 gives 250 /
    // 255, about 0.98, and loses its shadow; the network caption's 120, 130, 150 gives about 1.57
    // and keeps it.
    if (color.r + color.g + color.b < 1.0f)
        t.shadowColor = Color::Clear(); // dark text on a light card needs no shadow
    return t;
}

/// The small yellow "Ad" chip every ad carries, so a player always knows what they are looking at.
void AdBadge(GameObject& parent, Vec2 anchor, Vec2 position)
{
    ui::Image& chip =
        Place(look::MakePanel(parent, "AdBadge", {70.0f, 40.0f}, style::kPrimary), anchor, position);
    chip.cornerRadius = 8.0f;
    chip.shadow.enabled = false;
    ui::Text& t = look::MakeLabel(chip.gameObject(), "Text", "Ad", look::TextRole::Caption, {70.0f, 40.0f});
    t.color = style::kTextDark;
    t.shadowColor = Color::Clear();
    t.fontSize = 26.0f;
    t.bold = true;
}

// Anchors run from 0 to 1 with y pointing up, so the bottom edge is 0 and the top edge is 1. A
// value outside the enum falls through to the bottom centre.
Vec2 AnchorOf(zenit::AdPosition position)
{
    switch (position)
    {
    case zenit::AdPosition::TopLeft:
        return {0.0f, 1.0f};
    case zenit::AdPosition::Top:
        return {0.5f, 1.0f};
    case zenit::AdPosition::TopRight:
        return {1.0f, 1.0f};
    case zenit::AdPosition::BottomLeft:
        return {0.0f, 0.0f};
    case zenit::AdPosition::Bottom:
        return {0.5f, 0.0f};
    case zenit::AdPosition::BottomRight:
        return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

// Pushes a view inwards from the edges it is anchored to. TopRight has the anchor 1, 1 and gets
// -6, -6; Bottom has 0.5, 0 and gets 0, 6, since a centred view needs no sideways shift. The exact
// float comparisons hold because AnchorOf returns these very constants.
Vec2 MarginFor(Vec2 anchor)
{
    return {anchor.x == 0.0f   ? kEdgeMargin
            : anchor.x == 1.0f ? -kEdgeMargin
                               : 0.0f,
            anchor.y == 0.0f ? kEdgeMargin : -kEdgeMargin};
}
} // namespace

std::string quill::ResultName(ShowResult result)
{
    switch (result)
    {
    case ShowResult::Failed:
        return "failed";
    case ShowResult::Skipped:
        return "skipped";
    case ShowResult::Finished:
        return "finished";
    }
    // Reached only by a value outside the enum, which is reported as a failure.
    return "failed";
}

// =================================================================================================
// First network's ad objects
// =================================================================================================

namespace zenit
{

Ad::~Ad() = default;

void Ad::LoadAd(const AdRequest& /*request*/)
{
    // The request's keywords and demographic fields are not used to pick a house ad and are not kept.
    if (m_destroyed)
        return;
    // Loading again restarts the delay and gives up an ad that was already loaded, because
    // RequestFill clears m_loaded.
    m_network->RequestFill(*this);
}

void Ad::Filled(bool filled, const std::string& message)
{
    // Set before the events go out, so a handler of OnAdLoaded can show the ad straight away.
    m_loaded = filled;
    if (filled)
    {
        if (OnAdLoaded)
            OnAdLoaded();
    }
    else if (OnAdFailedToLoad)
        OnAdFailedToLoad(message);
}

// A new banner only records its unit, size and place; no view exists until Refresh finds the
// banner visible.
BannerView::BannerView(LocalAdNetwork& network, std::string unit, AdSize size, AdPosition position)
    : Ad(network, std::move(unit)), m_size(size), m_position(position)
{
}

void BannerView::Filled(bool filled, const std::string& message)
{
    // A banner takes its own creative here, replacing the one Tick assigned just before. It must
    // be chosen before Refresh, which may build the view from it.
    if (filled)
        m_creative = m_network->NextCreative();
    // The base class sets this too, but Refresh needs the new state now. The base call comes last,
    // so handlers run when the view already matches the result.
    m_loaded = filled;
    Refresh();
    Ad::Filled(filled, message);
}

void BannerView::Show()
{
    m_shown = true;
    Refresh();
}

void BannerView::Hide()
{
    m_shown = false;
    Refresh();
}

void BannerView::SetPosition(AdPosition position)
{
    m_position = position;
    // The anchor is fixed when a view is built, so the old view is dropped and Refresh builds a
    // new one at the new place if the banner is visible.
    m_network->DestroyView(m_view);
    Refresh();
}

// Final for this object: LoadAd ignores a destroyed ad. Clearing m_loading also makes a Tick
// already under way pass over it, so no event follows for a load that was pending.
void BannerView::Destroy()
{
    m_destroyed = true;
    m_loaded = false;
    m_loading = false;
    m_network->DestroyView(m_view);
}

// Brings the view in line with the banner's state, and is called after each change to it. The view
// is built on first need and afterwards only switched on or off. Without a canvas m_view stays
// null, and a later call tries again.
void BannerView::Refresh()
{
    if (IsVisible() && !m_view)
        m_network->BuildBannerView(*this);
    if (m_view)
        m_view->SetActive(IsVisible());
}

// Raises the events in a network's order: opening, then leaving the application if the link was
// opened, then closed. The view's click handlers hold a strong pointer meanwhile, so the banner
// outlives a handler that lets go of it.
void BannerView::Clicked()
{
    if (OnAdOpening)
        OnAdOpening();
    if (m_network->openLink && m_network->openLink(""))
    {
        if (OnAdLeavingApplication)
            OnAdLeavingApplication();
    }
    if (OnAdClosed)
        OnAdClosed();
}

void InterstitialAd::Show()
{
    if (!m_loaded || m_destroyed)
    {
        engine::Log::Info(kTag, "interstitial " + m_unit + " is not ready to show");
        return;
    }
    // Opened without an owner, since only a raw this is at hand; the loop below supplies it. A
    // refusal leaves m_loaded set, so the ad can be shown later.
    if (!m_network->OpenFullScreen(LocalAdNetwork::FullKind::Interstitial, nullptr, m_creative))
        return;
    // The shown ad is used up; the next show needs a new load, as with any network.
    m_loaded = false;
    // Finds the shared pointer that owns this object. Storing it in the slot keeps the ad alive
    // until it closes, even if the game drops its own pointer, and lets CloseFullScreen raise
    // OnAdClosed on it.
    for (auto& weak : m_network->m_ads)
    {
        if (auto ad = weak.lock(); ad.get() == this)
            m_network->m_full.zenitAd = ad;
    }
    if (OnAdOpening)
        OnAdOpening();
}

// Does not take down an ad that is already on screen: the slot keeps its own pointer and empties
// when the ad is closed.
void InterstitialAd::Destroy()
{
    m_destroyed = true;
    m_loaded = false;
    m_loading = false;
}

bool InterstitialAd::IsShowing() const
{
    return m_network->m_full.zenitAd.get() == this;
}

void RewardedAd::Show()
{
    // The tests run left to right, so the slot is not touched for an ad that has not loaded or was
    // destroyed.
    if (!m_loaded || m_destroyed ||
        !m_network->OpenFullScreen(LocalAdNetwork::FullKind::Video, nullptr, m_creative))
    {
        // m_loaded tells the two causes apart: still true means the slot was taken. A destroyed ad
        // has it cleared and so reports that it has not loaded.
        if (OnAdFailedToShow)
            OnAdFailedToShow(m_loaded ? "another ad is on screen" : "the ad has not loaded");
        return;
    }
    m_loaded = false;
    // As for an interstitial, the slot takes shared ownership; Tick also needs this pointer to
    // hand out the reward.
    for (auto& weak : m_network->m_ads)
    {
        if (auto ad = weak.lock(); ad.get() == this)
            m_network->m_full.zenitAd = ad;
    }
    if (OnAdOpening)
        OnAdOpening();
}

void RewardedAd::Destroy()
{
    m_destroyed = true;
    m_loaded = false;
    m_loading = false;
}

bool RewardedAd::IsShowing() const
{
    return m_network->m_full.zenitAd.get() == this;
}

} // namespace zenit

// =================================================================================================
// The network
// =================================================================================================

LocalAdNetwork::LocalAdNetwork(std::string name, LocalNetworkSettings s, unsigned seed)
    : settings(s), m_name(std::move(name)), m_rng(seed)
{
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(const std::string& appId)
{
    // Fixed at this moment from the settings, so Configure has to come first for present to count
    // here.
    m_initialized = settings.present;
    engine::Log::Info(kTag, m_name + (m_initialized ? " started for app " + appId : " is not available"));
}

void LocalAdNetwork::Register(const std::shared_ptr<zenit::Ad>& ad)
{
    // Forget ads their owners let go of, so the list stays as long as the live ads.
    std::erase_if(m_ads, [](const std::weak_ptr<zenit::Ad>& w) { return w.expired(); });
    // Held weakly: the caller's pointer, or the slot while the ad is on screen, decides how long
    // it lives.
    m_ads.push_back(ad);
}

std::shared_ptr<zenit::BannerView>
LocalAdNetwork::CreateBannerView(const std::string& unit, zenit::AdSize size, zenit::AdPosition position)
{
    std::shared_ptr<zenit::BannerView> view(new zenit::BannerView(*this, unit, size, position));
    Register(view);
    return view;
}

std::shared_ptr<zenit::InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unit)
{
    std::shared_ptr<zenit::InterstitialAd> ad(new zenit::InterstitialAd(*this, unit));
    Register(ad);
    return ad;
}

std::shared_ptr<zenit::RewardedAd> LocalAdNetwork::CreateRewardedAd(const std::string& unit)
{
    std::shared_ptr<zenit::RewardedAd> ad(new zenit::RewardedAd(*this, unit));
    Register(ad);
    return ad;
}

// Starts the timer and returns; no event is raised from here. Even with a delay of 0, or a
// negative one raised to 0, the result comes from a later step of Tick, so callers can attach
// handlers after asking for a load.
void LocalAdNetwork::RequestFill(zenit::Ad& ad)
{
    ad.m_loading = true;
    ad.m_loaded = false;
    ad.m_loadLeft = std::max(0.0f, settings.loadDelaySeconds);
}

int LocalAdNetwork::NextCreative()
{
    // Goes round the table: with four rows, counter values 0 to 3 pick each row once and 4 starts
    // again at row 0. The counter is shared by all ads of this network.
    return m_creativeCounter++ % kCreativeCount;
}

void LocalAdNetwork::InitializeQuill(const std::string& gameId, bool testMode)
{
    m_quillInitialized = settings.present;
    engine::Log::Info(kTag, m_name + (m_quillInitialized
                                          ? " started for game " + gameId + (testMode ? " (test mode)" : "")
                                          : " is not available"));
    // A second call must not add the placements again, or each name would appear twice and only
    // the first would be found.
    if (!m_quillInitialized || !m_placements.empty())
        return;
    // Both placements cache an ad of their own and load the next one after each show.
    for (const char* placement : {quill::kDefaultPlacement, kRewardedPlacement})
    {
        // The cache object is an InterstitialAd for both placements; it only tracks loading.
        // Whether a video plays is decided from the placement's name in Show.
        std::shared_ptr<zenit::Ad> ad(new zenit::InterstitialAd(*this, placement));
        Register(ad);
        RequestFill(*ad);
        // The placement holds the strong pointer. The list from Register is weak, so without this
        // the ad would vanish at the end of the loop body.
        m_placements.push_back({placement, ad});
    }
}

// An empty name means the default placement. An unknown name, or a call before InitializeQuill has
// made the placements, gives null.
LocalAdNetwork::QuillPlacement* LocalAdNetwork::FindPlacement(const std::string& name)
{
    const std::string wanted = name.empty() ? quill::kDefaultPlacement : name;
    for (QuillPlacement& p : m_placements)
    {
        if (p.name == wanted)
            return &p;
    }
    return nullptr;
}

const LocalAdNetwork::QuillPlacement* LocalAdNetwork::FindPlacement(const std::string& name) const
{
    return const_cast<LocalAdNetwork*>(this)->FindPlacement(name);
}

bool LocalAdNetwork::IsReady(const std::string& placement) const
{
    const QuillPlacement* p = FindPlacement(placement);
    return m_quillInitialized && p && p->ad->IsLoaded();
}

// Reports Failed at once when nothing can be shown; otherwise the result is kept and delivered by
// CloseFullScreen. A call that returns without a result has therefore put an ad on screen.
void LocalAdNetwork::Show(const std::string& placement, std::function<void(quill::ShowResult)> onResult)
{
    QuillPlacement* p = FindPlacement(placement);
    const bool video = p && p->name == kRewardedPlacement;
    // The readiness test comes first, so a refused request does not advance the rotation. Passing
    // it also proves p is not null for the lines below.
    if (!IsReady(placement) ||
        !OpenFullScreen(video ? FullKind::Video : FullKind::Interstitial, nullptr, NextCreative()))
    {
        if (onResult)
            onResult(quill::ShowResult::Failed);
        return;
    }
    p->ad->m_loaded = false;
    // Stored after opening because OpenFullScreen starts from an empty slot and would wipe
    // anything set earlier.
    m_full.quillResult = std::move(onResult);
    m_full.quillPlacement = p->name;
}

// =================================================================================================
// Time
// =================================================================================================

void LocalAdNetwork::Tick(float realSeconds)
{
    // Fills first; an event may create or destroy ads, so walk a copy of the live ones.
    std::vector<std::shared_ptr<zenit::Ad>> live;
    live.swap(m_tickScratch); // a Tick from inside an event starts with an empty list of its own
    live.clear();
    for (auto& weak : m_ads)
    {
        // Strong pointers keep every listed ad alive to the end of the walk, even when a handler
        // drops the owner's last pointer.
        if (auto ad = weak.lock(); ad && ad->m_loading && !ad->m_destroyed)
            live.push_back(std::move(ad));
    }
    for (auto& ad : live)
    {
        // The handler of an ad earlier in the list may have destroyed this one since the list was
        // made.
        if (!ad->m_loading)
            continue;
        // A delay of 0.5 s with steps of 0.2 s leaves 0.3, 0.1 and then -0.1, so the result
        // arrives on the third step.
        ad->m_loadLeft -= realSeconds;
        if (ad->m_loadLeft > 0.0f)
            continue;
        ad->m_loading = false;
        // Judged when the delay ends, not when the load was asked for, so a network started in
        // between can still fill the request. Either way of starting is enough.
        const bool started = m_initialized || m_quillInitialized;
        std::uniform_real_distribution<float> roll(0.0f, 1.0f);
        if (!settings.present || !started)
            ad->Filled(false, "Network not initialized");
        else if (settings.noFillRate > 0.0f && roll(m_rng) < settings.noFillRate)
            ad->Filled(false, "No fill");
        else
        {
            ad->m_creative = NextCreative();
            ad->Filled(true, {});
        }
    }
    live.clear();
    // Hands the emptied vector back, so the next Tick can reuse its storage.
    m_tickScratch.swap(live);

    if (m_full.kind == FullKind::Video && m_full.left > 0.0f)
    {
        m_full.left = std::max(0.0f, m_full.left - realSeconds);
        if (m_full.left <= 0.0f && !m_full.earned)
        {
            // Set before the reward goes out, so it is granted once per video. It comes when the
            // time runs out, while the ad is still open; closing is a separate, later event.
            m_full.earned = true;
            UpdateVideoView();
            // Null for a Quill placement, which has no zenitAd and learns its result on closing.
            // The local pointer also keeps the ad alive if the handler closes the ad.
            if (auto rewarded = std::dynamic_pointer_cast<zenit::RewardedAd>(m_full.zenitAd);
                rewarded && rewarded->OnUserEarnedReward)
                rewarded->OnUserEarnedReward();
        }
        else
            UpdateVideoView();
    }
    // The car on the video's road, so the video visibly plays.
    if (m_full.kind == FullKind::Video && m_full.videoCar)
    {
        // With a length of 10 s and 4 s left, played is 0.6 and the car stands at -520 + 624 =
        // 104. The range of -520 to 520 keeps the 130 wide car within the 1200 wide road.
        const float played = settings.videoSeconds > 0.0f ? 1.0f - m_full.left / settings.videoSeconds : 1.0f;
        m_full.videoCar->anchoredPosition.x = -520.0f + 1040.0f * played;
    }
}

// =================================================================================================
// Full-screen ads
// =================================================================================================

bool LocalAdNetwork::OpenFullScreen(FullKind kind, std::shared_ptr<zenit::Ad> zenitAd, int creative)
{
    // Each network guards only its own slot; an ad open on the other network does not stop this
    // one.
    if (m_full.kind != FullKind::None)
    {
        engine::Log::Info(kTag, m_name + ": an ad is already on screen");
        return false;
    }
    // Starts from a clean slot, so no view pointer, result callback or earned mark of the previous
    // ad carries over.
    m_full = FullScreen{};
    m_full.kind = kind;
    m_full.zenitAd = std::move(zenitAd);
    m_full.creative = creative;
    m_full.left = kind == FullKind::Video ? std::max(0.0f, settings.videoSeconds) : 0.0f;
    BuildFullScreenView();
    if (onFullScreenOpened)
        onFullScreenOpened();
    return true;
}

void LocalAdNetwork::CloseFullScreen()
{
    if (m_full.kind == FullKind::None)
        return;
    // The slot is emptied before any callback runs, so a handler can open the next ad from inside
    // its closing event. Everything needed below is therefore read from the local copy.
    FullScreen closing = std::move(m_full);
    m_full = FullScreen{};
    DestroyView(closing.view);
    const bool watched = closing.kind == FullKind::Interstitial || closing.earned;
    // A video closed with no length to play counts as watched (a zero-length test video).
    if (closing.zenitAd && closing.zenitAd->OnAdClosed)
        closing.zenitAd->OnAdClosed();
    if (closing.quillResult)
        closing.quillResult(watched ? quill::ShowResult::Finished : quill::ShowResult::Skipped);
    // The refill starts after the result has been delivered; until then the placement's m_loaded
    // is still false from Show.
    if (!closing.quillPlacement.empty())
    {
        if (QuillPlacement* p = FindPlacement(closing.quillPlacement))
            RequestFill(*p->ad);
    }
}

void LocalAdNetwork::SetCanvas(engine::GameObject* canvas)
{
    m_canvas = canvas;
}

// Takes the pointer by reference and leaves it null, which is how Refresh knows to build again. A
// null pointer is accepted, so callers need not check first.
void LocalAdNetwork::DestroyView(engine::GameObject*& view)
{
    if (view && !view->IsDestroyed())
    {
        view->SetActive(false);
        view->GetScene().Destroy(*view);
    }
    view = nullptr;
}

void LocalAdNetwork::BuildFullScreenView()
{
    // Without a canvas the slot still counts as taken and a video still runs its time; there is
    // just nothing to see, which is why the code that updates the view tests its pointers.
    if (!m_canvas)
        return;
    const Creative& c = kCreatives[m_full.creative % kCreativeCount];
    const bool video = m_full.kind == FullKind::Video;
    GameObject& root =
        ui::CreateUIObject(m_canvas->GetScene(), video ? "AdVideo" : "AdInterstitial", *m_canvas);
    root.GetComponent<ui::RectTransform>()->Stretch();
    ui::Image& back = root.AddComponent<ui::Image>();
    back.color = Color{0.02f, 0.03f, 0.08f, 0.94f}; // covers and blocks the game behind it
    m_full.view = &root;

    ui::Image& card =
        look::MakePanel(root, video ? "Video" : "Card", {1400.0f, 780.0f}, Color::FromBytes(245, 247, 252));
    ui::Image& header = Place(look::MakePanel(card.gameObject(), "Header", {1400.0f, 330.0f}, c.accent),
                              {0.5f, 1.0f}, {0.0f, 0.0f});
    header.shadow.enabled = false;
    if (video)
    {
        // A road with a car driving along it while the video plays.
        ui::Image& road = Place(
            look::MakePanel(header.gameObject(), "Road", {1200.0f, 90.0f}, Color::FromBytes(52, 56, 66)),
            {0.5f, 0.0f}, {0.0f, 40.0f});
        road.cornerRadius = 10.0f;
        road.shadow.enabled = false;
        ui::Image& car = Place(look::MakeIcon(road.gameObject(), "Car", look::Sprite::Car, {130.0f, 130.0f}),
                               {0.5f, 0.5f}, {-520.0f, 30.0f});
        // This and the progress, countdown and label pointers refer to parts of the view, so they
        // must not outlive it; emptying the slot on closing drops them together.
        m_full.videoCar = car.gameObject().GetComponent<ui::RectTransform>();
        Place(look::MakeIcon(header.gameObject(), "Play", look::Sprite::Video, {120.0f, 120.0f},
                             Color{1, 1, 1, 0.8f}),
              {0.5f, 0.5f}, {0.0f, 60.0f});
    }
    else
        Place(look::MakeIcon(header.gameObject(), "Icon", c.icon, {220.0f, 220.0f}), {0.5f, 0.5f},
              {0.0f, 0.0f});
    ui::Text& title = Label(card.gameObject(), "Title", c.title, look::TextRole::Title, {0.5f, 1.0f},
                            {0.0f, -400.0f}, {1300.0f, 120.0f}, style::kTextDark);
    title.bold = true;
    Label(card.gameObject(), "Body", c.body, look::TextRole::Body, {0.5f, 1.0f}, {0.0f, -510.0f},
          {1300.0f, 70.0f}, Color::FromBytes(70, 80, 100));
    AdBadge(card.gameObject(), {0.0f, 1.0f}, {60.0f, -30.0f});
    Label(card.gameObject(), "Network", m_name, look::TextRole::Caption, {1.0f, 0.0f}, {-110.0f, 30.0f},
          {200.0f, 40.0f}, Color::FromBytes(120, 130, 150));

    if (video)
    {
        look::StyledProgressBar bar =
            look::MakeProgressBar(card.gameObject(), "Progress", {1200.0f, 28.0f}, c.accent);
        Place(bar.back, {0.5f, 0.0f}, {0.0f, 110.0f});
        bar.fill.SetFillAmount(0.0f);
        m_full.progress = &bar.fill;
        ui::Image& chip =
            Place(look::MakePanel(root, "Countdown", {520.0f, 100.0f}, Color{0.0f, 0.0f, 0.0f, 0.55f}),
                  {0.0f, 1.0f}, {40.0f, -40.0f});
        chip.cornerRadius = 50.0f;
        m_full.countdown =
            &look::MakeLabel(chip.gameObject(), "Text", "", look::TextRole::Body, {500.0f, 90.0f});
        m_full.countdown->bold = true;
    }
    else
    {
        look::StyledButton cta = look::MakeButton(card.gameObject(), "Action", c.action,
                                                  look::ButtonKind::Primary, {520.0f, 110.0f});
        Place(cta.button, {0.5f, 0.0f}, {0.0f, 80.0f});
        cta.button.onClick.AddListener(
            [this]
            {
                if (openLink)
                    openLink("");
                // The action and the close button end in the same call, so events, result and
                // refill do not depend on which one was pressed.
                CloseFullScreen();
            });
    }

    look::StyledButton close =
        look::MakeButton(root, "AdClose", video ? "CLOSE" : "", look::ButtonKind::Icon,
                         video ? Vec2{300.0f, 100.0f} : Vec2{110.0f, 110.0f}, look::Sprite::Close);
    Place(close.button, {1.0f, 1.0f}, {-40.0f, -40.0f});
    close.button.onClick.AddListener([this] { CloseFullScreen(); });
    m_full.closeLabel = close.label;
    if (video)
        UpdateVideoView();
}

// Redraws the bar, the countdown and the close label from the time left. It is called once while
// building, so the first frame is right, and then by Tick as the time runs.
void LocalAdNetwork::UpdateVideoView()
{
    if (m_full.kind != FullKind::Video || !m_full.view)
        return;
    const float length = settings.videoSeconds;
    if (m_full.progress)
        m_full.progress->SetFillAmount(length > 0.0f ? 1.0f - m_full.left / length : 1.0f);
    if (m_full.countdown)
    {
        // Rounded up, so 3.2 s left reads as 4 and the count shows 1 until the time is really over
        // instead of lingering on 0.
        const int seconds = static_cast<int>(std::ceil(m_full.left));
        m_full.countdown->text =
            m_full.left > 0.0f ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
        m_full.countdown->color = m_full.left > 0.0f ? style::kText : style::kSuccess;
    }
    // The label follows the remaining time, so the player sees whether closing now cuts the video
    // short.
    if (m_full.closeLabel)
        m_full.closeLabel->text = m_full.left > 0.0f ? "SKIP" : "CLOSE";
}

// =================================================================================================
// Banner views
// =================================================================================================

void LocalAdNetwork::BuildBannerView(zenit::BannerView& banner)
{
    // m_view stays null here, so the next Refresh after a canvas is set can still build the
    // banner.
    if (!m_canvas)
        return;
    const Creative& c = kCreatives[banner.m_creative % kCreativeCount];
    const bool rect = banner.Size() == zenit::AdSize::MediumRectangle;
    const Vec2 size = rect ? kRectangleSize : kBannerSize;
    const Vec2 anchor = AnchorOf(banner.Position());
    GameObject& root = Node(*m_canvas, rect ? "AdRectangle" : "AdBanner", anchor, MarginFor(anchor), size);
    const float scale = rect ? kRectangleScale : kBannerScale;
    root.transform().SetLocalScale({scale, scale, 1.0f}); // about the pivot, which is the anchored corner
    // Stored in the banner, which switches the view on and off in Refresh and gives it up through
    // DestroyView.
    banner.m_view = &root;
    ui::Image& panel = look::MakePanel(root, "Panel", size, Color::FromBytes(245, 247, 252));
    panel.cornerRadius = rect ? 20.0f : 14.0f;
    ui::Button& button = panel.gameObject().AddComponent<ui::Button>();
    zenit::BannerView* target = &banner;
    // The buttons hold the banner weakly: a strong pointer would keep it alive through its own
    // view, and a bare one could dangle after the owner lets go. A click on a banner that is gone
    // does nothing.
    std::weak_ptr<zenit::Ad> alive;
    for (auto& weak : m_ads)
    {
        if (auto ad = weak.lock(); ad.get() == target)
            alive = ad;
    }
    button.onClick.AddListener(
        [alive]
        {
            if (auto ad = alive.lock())
                static_cast<zenit::BannerView&>(*ad).Clicked();
        });

    if (rect)
    {
        ui::Image& header = Place(look::MakePanel(panel.gameObject(), "Header", {600.0f, 230.0f}, c.accent),
                                  {0.5f, 1.0f}, {0.0f, 0.0f});
        header.cornerRadius = 20.0f;
        header.shadow.enabled = false;
        Place(look::MakeIcon(header.gameObject(), "Icon", c.icon, {160.0f, 160.0f}), {0.5f, 0.5f},
              {0.0f, 0.0f});
        ui::Text& title = Label(panel.gameObject(), "Title", c.title, look::TextRole::Heading, {0.5f, 1.0f},
                                {0.0f, -280.0f}, {560.0f, 70.0f}, style::kTextDark);
        title.bold = true;
        title.bestFit = true;
        // Titles differ in length, so a long one shrinks to fit the 560 wide line, while a short
        // one stops at 0.8 of the heading size.
        title.maxSize = style::kHeading * 0.8f;
        Label(panel.gameObject(), "Body", c.body, look::TextRole::Caption, {0.5f, 1.0f}, {0.0f, -345.0f},
              {560.0f, 60.0f}, Color::FromBytes(70, 80, 100));
        look::StyledButton cta = look::MakeButton(panel.gameObject(), "Action", c.action,
                                                  look::ButtonKind::Primary, {360.0f, 80.0f});
        Place(cta.button, {0.5f, 0.0f}, {0.0f, 30.0f});
        cta.button.onClick.AddListener(
            [alive]
            {
                if (auto ad = alive.lock())
                    static_cast<zenit::BannerView&>(*ad).Clicked();
            });
        AdBadge(panel.gameObject(), {0.0f, 1.0f}, {45.0f, -25.0f});
    }
    else
    {
        // On the 640 wide banner the tile covers 50 to 134 and the texts 156 to 616, which leaves
        // 22 between them and 24 at the right edge.
        ui::Image& tile = Place(look::MakePanel(panel.gameObject(), "Tile", {84.0f, 84.0f}, c.accent),
                                {0.0f, 0.5f}, {50.0f, 0.0f});
        tile.cornerRadius = 12.0f;
        tile.shadow.enabled = false;
        look::MakeIcon(tile.gameObject(), "Icon", c.icon, {64.0f, 64.0f});
        // Anchored on the left edge, a label's left side is at its position: the texts start after
        // the tile and keep clear of the right edge; the badge sits on the tile's corner.
        ui::Text& title = Label(panel.gameObject(), "Title", c.title, look::TextRole::Body, {0.0f, 0.5f},
                                {156.0f, 18.0f}, {460.0f, 50.0f}, style::kTextDark);
        title.bold = true;
        title.alignment = ui::TextAnchor::MiddleLeft;
        ui::Text& body = Label(panel.gameObject(), "Body", c.body, look::TextRole::Caption, {0.0f, 0.5f},
                               {156.0f, -22.0f}, {460.0f, 40.0f}, Color::FromBytes(70, 80, 100));
        body.alignment = ui::TextAnchor::MiddleLeft;
        body.bestFit = true;
        body.maxSize = 22.0f;
        AdBadge(panel.gameObject(), {0.0f, 1.0f}, {6.0f, -4.0f});
    }
}

// =================================================================================================
// The host
// =================================================================================================

AdNetworkHost::AdNetworkHost()
    : m_zenit(std::make_unique<LocalAdNetwork>("Zenit", LocalNetworkSettings{}, std::random_device{}())),
      m_quill(std::make_unique<LocalAdNetwork>("Quill", LocalNetworkSettings{}, std::random_device{}()))
{
}

AdNetworkHost::~AdNetworkHost() = default;

// Replaces the settings as a whole. A load in progress keeps its delay but is filled or refused by
// the new values, as those are read when the delay ends.
void AdNetworkHost::Configure(const LocalNetworkSettings& zenit, const LocalNetworkSettings& quill)
{
    m_zenit->settings = zenit;
    m_quill->settings = quill;
}

void AdNetworkHost::Awake()
{
    if (Instance && Instance != this)
        return; // a duplicate beside a duplicate manager; it goes with its object
    Instance = this;
    // The ads' own canvas, above every scene's UI, lives as long as the run.
    ui::Canvas& canvas = ui::CreateCanvas(gameObject().GetScene(), "AdCanvas", kCanvasSortOrder);
    DontDestroyOnLoad(canvas.gameObject());
    m_zenit->SetCanvas(&canvas.gameObject());
    m_quill->SetCanvas(&canvas.gameObject());
    // The notice chip, low on the screen over the banner's place, hidden until asked for.
    ui::Image& chip =
        look::MakePanel(canvas.gameObject(), "AdNotice", {1100.0f, 90.0f}, Color{0.03f, 0.1f, 0.24f, 0.9f});
    chip.cornerRadius = 45.0f;
    // The chip only informs, so pointer input passes through to whatever lies beneath it.
    chip.raycastTarget = false;
    Place(chip, {0.5f, 0.0f}, {0.0f, 170.0f});
    m_noticeText = &look::MakeLabel(chip.gameObject(), "Text", "", look::TextRole::Body, {1060.0f, 80.0f});
    m_noticeText->bold = true;
    m_notice = &chip.gameObject();
    m_notice->SetActive(false);
    engine::IPlatform* platform = &GetEngine().Platform();
    // An empty address counts as not opened and is not handed to the platform. The callers use the
    // returned value to tell whether the player left the game.
    auto open = [platform](const std::string& url) { return !url.empty() && platform->OpenURL(url); };
    m_zenit->openLink = open;
    m_quill->openLink = open;
    engine::Input* input = &GetInput();
    // Takes the keys at the moment of opening; waiting for the next Update would leave the game a
    // chance to react to them behind the ad.
    m_zenit->onFullScreenOpened = [input] { input->TakeKeys(true); };
    m_quill->onFullScreenOpened = [input] { input->TakeKeys(true); };
}

void AdNetworkHost::Update()
{
    // A duplicate host never received a canvas or handlers in Awake, so it must not tick its
    // networks either.
    if (Instance != this)
        return;
    // Loads, videos and the notice all run on this one unscaled step.
    const float dt = GetTime().unscaledDeltaTime;
    m_zenit->Tick(dt);
    m_quill->Tick(dt);
    // A full-screen ad holds the keys as it holds the screen; the back key closes it as its close
    // button does (a video closed early earns nothing).
    if (m_notice && m_noticeLeft > 0.0f)
    {
        m_noticeLeft -= dt;
        if (m_noticeLeft <= 0.0f)
            m_notice->SetActive(false);
    }
    engine::Input& input = GetInput();
    // If both networks have an ad open, Zenit's is chosen, so one press of the back key closes one
    // ad.
    LocalAdNetwork* open = m_zenit->FullScreenOpen()   ? m_zenit.get()
                           : m_quill->FullScreenOpen() ? m_quill.get()
                                                       : nullptr;
    if (open && input.KeysTaken() && input.TakenKeyDown(engine::Key::Escape))
        open->CloseFullScreen();
    // Worked out afresh after any closing above. The keys return to the game once both slots are
    // empty, and stay held if a closing handler opened another ad.
    input.TakeKeys(m_zenit->FullScreenOpen() || m_quill->FullScreenOpen());
}

void AdNetworkHost::Notice(std::string_view text)
{
    if (!m_notice || !m_noticeText)
        return;
    // The text is copied, so the caller's buffer may go away. A new notice replaces the one
    // showing and starts its full time again.
    m_noticeText->text = std::string(text);
    m_notice->SetActive(true);
    m_noticeLeft = kNoticeSeconds;
}

// Gives the text only while the chip is showing, and an empty view otherwise. The view points into
// the label's own string, so copy it if it must outlast the next Notice.
std::string_view AdNetworkHost::NoticeText() const
{
    return m_notice && m_notice->activeSelf() && m_noticeText ? std::string_view(m_noticeText->text)
                                                              : std::string_view();
}

void AdNetworkHost::OnDestroy()
{
    // A duplicate leaves the pointer and the keys alone. The host in charge gives the keys back,
    // since no later Update of its own would release them if an ad were still open.
    if (Instance == this)
    {
        Instance = nullptr;
        GetInput().TakeKeys(false); // the ads' views go with their networks
    }
}

} // namespace kerbside
