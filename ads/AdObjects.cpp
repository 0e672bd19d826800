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

namespace kerbside
{

namespace ui = engine::ui;
namespace style = engine::ui::style;

namespace
{
constexpr std::string_view kMainMenuScene = "MainMenu";

void BuildCustomAd(engine::Scene& scene)
{
    ui::Canvas& canvas = ui::CreateCanvas(scene, "CustomAdCanvas", 900);
    engine::GameObject& root = canvas.gameObject();
    customad& custom = scene.CreateObject("customad").AddComponent<customad>();

    // A banner along the bottom edge, right of the menu's row of round buttons: a tap opens the
    // stored banner link.
    ui::Image& banner = ui::MakePanel(root, "CustomBanner", {900.0f, 110.0f}, style::kPanelLight);
    banner.gameObject().GetComponent<ui::RectTransform>()->AnchorAt({0.5f, 0.0f}, {160.0f, 12.0f}, {900.0f, 110.0f});
    ui::Text& bannerText = ui::MakeLabel(banner.gameObject(), "Text", "MORE PARKING GAMES  >", ui::TextRole::Body,
                                         {760.0f, 90.0f});
    bannerText.bold = true;
    ui::Button& bannerButton = banner.gameObject().AddComponent<ui::Button>();
    bannerButton.onClick.AddListener([] {
        if (AdsManager* ads = AdsManager::instance())
            ads->OpenCustomBannerURL();
    });
    ui::StyledButton closeBanner = ui::MakeButton(banner.gameObject(), "Close", "", ui::ButtonKind::Icon,
                                                  {80.0f, 80.0f}, ui::Sprite::Close);
    closeBanner.button.gameObject().GetComponent<ui::RectTransform>()->AnchorAt({1.0f, 0.5f}, {-15.0f, 0.0f}, {80.0f, 80.0f});
    engine::GameObject* bannerObject = &banner.gameObject();
    closeBanner.button.onClick.AddListener([bannerObject] { bannerObject->SetActive(false); });
    bannerObject->SetActive(false);

    // A card over the showroom's turntable: a tap opens the stored rectangle link. The menu's buttons
    // line the edges, so the middle is where the card hides none of them.
    ui::Image& rect = ui::MakePanel(root, "CustomRect", {520.0f, 420.0f}, style::kPanelLight);
    rect.gameObject().GetComponent<ui::RectTransform>()->AnchorAt({0.5f, 0.5f}, {-90.0f, -60.0f}, {520.0f, 420.0f});
    ui::MakeIcon(rect.gameObject(), "Icon", ui::Sprite::Car, {200.0f, 200.0f})
        .gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, 50.0f};
    ui::Text& rectText = ui::MakeLabel(rect.gameObject(), "Text", "TRY OUR NEXT GAME", ui::TextRole::Body, {480.0f, 70.0f});
    rectText.bold = true;
    rectText.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, -120.0f};
    ui::Button& rectButton = rect.gameObject().AddComponent<ui::Button>();
    rectButton.onClick.AddListener([] {
        if (AdsManager* ads = AdsManager::instance())
            ads->OpenCustomRectURL();
    });
    ui::StyledButton closeRect = ui::MakeButton(rect.gameObject(), "Close", "", ui::ButtonKind::Icon, {80.0f, 80.0f},
                                                ui::Sprite::Close);
    closeRect.button.gameObject().GetComponent<ui::RectTransform>()->AnchorAt({1.0f, 1.0f}, {-10.0f, -10.0f}, {80.0f, 80.0f});
    engine::GameObject* rectObject = &rect.gameObject();
    closeRect.button.onClick.AddListener([rectObject] { rectObject->SetActive(false); });
    rectObject->SetActive(false);

    custom.Ads = {bannerObject, rectObject};
}
} // namespace

void BuildAdObjects(engine::Scene& scene, const GameSettings& settings)
{
    // The run's first scene (normally the splash) holds the ad settings object: it is the one whose
    // start writes the first-run defaults, copies the remote values and lets the custom ad show.
    const bool firstScene = AdsManager::_instance == nullptr;

    engine::GameObject& managerObject = scene.CreateObject("AdsManager");
    managerObject.AddComponent<AdNetworkHost>().Configure(settings.ads.firstNetwork, settings.ads.secondNetwork);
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
    if (scene.Name() == kMainMenuScene)
        BuildCustomAd(scene);
}

void AddAdObjectsToScenes(std::vector<engine::SceneDef>& scenes)
{
    for (engine::SceneDef& def : scenes)
    {
        def.build = [build = std::move(def.build)](engine::Scene& scene) {
            BuildAdObjects(scene, Settings());
            build(scene);
        };
    }
}

} // namespace kerbside
