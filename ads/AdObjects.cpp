#include "ads/AdObjects.h"

#include "ads/ADCalling.h"
#include "ads/AdNetworks.h"
#include "ads/AdsManager.h"
#include "ads/LumenConfig.h"
#include "ads/LumenServices.h"
#include "ads/adInitialize.h"
#include "ads/customad.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "look/Style.h"
#include "menu/MainManager.h"

namespace kerbside
{

namespace ui = engine::ui;
namespace style = kerbside::look::style;

namespace
{
constexpr std::string_view kMainMenuScene = "MainMenu";

/// The custom ad's two house ads live on the main menu's main panel: they show with it, under every
/// panel that opens over it, in room the panel leaves free (the banner under the title, the card
/// under the free-coins button), so no button of the menu is covered.
void BuildCustomAd(engine::Scene& scene)
{
    engine::GameObject* parent = nullptr;
    if (MainManager* menu = scene.FindObjectOfType<MainManager>(true); menu && menu->MainMenuPanel)
        parent = menu->MainMenuPanel;
    if (!parent)
        parent = &ui::CreateCanvas(scene, "CustomAdCanvas", 900).gameObject();
    customad& custom = scene.CreateObject("customad").AddComponent<customad>();
    auto place = [](engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size)
    { o.GetComponent<ui::RectTransform>()->AnchorAt(anchor, position, size); };
    auto closeButton = [&place](engine::GameObject& ad, engine::Vec2 anchor, engine::Vec2 position)
    {
        look::StyledButton close =
            look::MakeButton(ad, "Close", "", look::ButtonKind::Icon, {70.0f, 70.0f}, look::Sprite::Close);
        place(close.button.gameObject(), anchor, position, {70.0f, 70.0f});
        engine::GameObject* target = &ad;
        close.button.onClick.AddListener([target] { target->SetActive(false); });
    };

    // The banner: a tap opens the stored banner link.
    ui::Image& banner = look::MakePanel(*parent, "CustomBanner", {720.0f, 100.0f}, style::kPanelLight);
    place(banner.gameObject(), {0.5f, 1.0f}, {0.0f, -165.0f}, {720.0f, 100.0f});
    ui::Text& bannerText = look::MakeLabel(banner.gameObject(), "Text", "MORE PARKING GAMES  >",
                                           look::TextRole::Body, {560.0f, 80.0f});
    bannerText.bold = true;
    bannerText.bestFit = true;
    bannerText.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {
        -40.0f, 0.0f}; // clear of the close button
    banner.gameObject().AddComponent<ui::Button>().onClick.AddListener(
        []
        {
            if (AdsManager* ads = AdsManager::instance())
                ads->OpenCustomBannerURL();
        });
    closeButton(banner.gameObject(), {1.0f, 0.5f}, {-15.0f, 0.0f});
    banner.gameObject().SetActive(false);

    // The card: a tap opens the stored rectangle link.
    ui::Image& rect = look::MakePanel(*parent, "CustomRect", {340.0f, 290.0f}, style::kPanelLight);
    place(rect.gameObject(), {0.0f, 0.0f}, {30.0f, 170.0f}, {340.0f, 290.0f});
    look::MakeIcon(rect.gameObject(), "Icon", look::Sprite::Car, {140.0f, 140.0f})
        .gameObject()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = {0.0f, 35.0f};
    ui::Text& rectText = look::MakeLabel(rect.gameObject(), "Text", "TRY OUR NEXT GAME", look::TextRole::Body,
                                         {300.0f, 60.0f});
    rectText.bold = true;
    rectText.bestFit = true;
    rectText.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, -90.0f};
    rect.gameObject().AddComponent<ui::Button>().onClick.AddListener(
        []
        {
            if (AdsManager* ads = AdsManager::instance())
                ads->OpenCustomRectURL();
        });
    closeButton(rect.gameObject(), {1.0f, 1.0f}, {-8.0f, -8.0f});
    rect.gameObject().SetActive(false);

    custom.Ads = {&banner.gameObject(), &rect.gameObject()};
}
} // namespace

void BuildAdObjects(engine::Scene& scene, const GameSettings& settings)
{
    // The run's first scene (normally the splash) holds the ad settings object: it is the one whose
    // start writes the first-run defaults, copies the remote values and lets the custom ad show.
    const bool firstScene = AdsManager::_instance == nullptr;

    engine::GameObject& managerObject = scene.CreateObject("AdsManager");
    managerObject.AddComponent<AdNetworkHost>().Configure(settings.ads.firstNetwork,
                                                          settings.ads.secondNetwork);
    LumenServices& services = managerObject.AddComponent<LumenServices>();
    services.remoteConfigAddress = settings.remoteConfigUrl;
    services.analyticsEndpoint = settings.analyticsEndpoint;
    AdsManager& ads = managerObject.AddComponent<AdsManager>();
    ads.fallbackRewardedUnit = settings.ads.rewarded;
    // The banner goes along the bottom: the top edge holds the level's bar (level, lives, coins),
    // and the banner only shows over pause and result panels, whose buttons end above it.
    ads.Banner = BannerPos::BottomCenter;

    ADCalling& calling = scene.CreateObject("ADCalling").AddComponent<ADCalling>();
    calling.levelBannerUnit = settings.ads.levelBanner;
    calling.levelRect1Unit = settings.ads.levelRectangle1;

    scene.CreateObject("LumenConfig").AddComponent<LumenConfig>();

    if (firstScene)
    {
        adInitialize& init = scene.CreateObject("adInitialize").AddComponent<adInitialize>();
        const AdSettings& ids = settings.ads;
        init.AppID = ids.appId;
        init.BannerId = ids.banner;
        init.ZenitRect = ids.rectangle;
        init.ZenitRect1 = ids.rectangle1;
        init.InterstitialId = ids.interstitial;
        init.SplashInterstitial = ids.splashInterstitial;
        init.quillid = ids.secondNetworkGame;
        init.zenitRewardedVideo = ids.rewarded;
        init.Test_ads = ids.testMode;
    }
}

void AddAdObjectsToScenes(std::vector<engine::SceneDef>& scenes)
{
    for (engine::SceneDef& def : scenes)
    {
        def.build = [build = std::move(def.build)](engine::Scene& scene)
        {
            BuildAdObjects(scene, Settings());
            build(scene);
            if (scene.Name() == kMainMenuScene)
                BuildCustomAd(scene);
        };
    }
}

} // namespace kerbside
