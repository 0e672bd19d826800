/*
 * Carries ad settings from the scene's fields and the remote configuration into the progress
 * store, and starts the ad networks from there. Start raises Status and, while FirstTimeShared
 * reads 0, seeds the store; Update then runs UpdateKestrel, which stores the remote values before
 * InitializeIDs reads them back. Seeding has to come before that copy, or the scene's defaults
 * would overwrite remote values. Test mode takes another path: it puts fixed identifiers in the
 * fields, hands the fields straight to the ad manager and lowers Status again.
 */
#include "ads/adInitialize.h"

#include "ads/AdsManager.h"
#include "ads/LumenServices.h"
#include "ads/RemoteConfigClient.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "progress/Keys.h"

namespace kerbside
{

namespace
{
constexpr std::string_view kOn = "true";
}

void adInitialize::Awake()
{
    Instance = this;
}

void adInitialize::OnDestroy()
{
    // A newer object may already have put itself in Instance in its own Awake; clearing without
    // this test would drop that one.
    if (Instance == this)
        Instance = nullptr;
}

// Reads the fields as they are now, so once StartTestMode has run, the answer for APPID is the
// test identifier and not the scene's. A parameter that matches no flag or unit gives an empty
// string.
std::string adInitialize::DefaultFor(std::string_view parameter) const
{
    for (keys::StringKey flag : keys::PlacementFlags)
    {
        if (flag.name == parameter)
            return std::string(kOn);
    }
    if (parameter == keys::APPID.name)
        return AppID;
    if (parameter == keys::Zenitebanner.name)
        return BannerId;
    if (parameter == keys::Interstitial.name)
        return InterstitialId;
    if (parameter == keys::SplashInterstitial.name)
        return SplashInterstitial;
    if (parameter == keys::ZenitRewarded.name)
        return zenitRewardedVideo;
    if (parameter == keys::ZenitRect.name)
        return ZenitRect;
    if (parameter == keys::ZenitRect1.name)
        return ZenitRect1;
    if (parameter == keys::Quill.name)
        return quillid;
    return {};
}

void adInitialize::Start()
{
    // Makes the next Update refresh the store and start the networks. It is set ahead of the early
    // returns, so later runs do this too, not just the first.
    Status = true;
    GetTime().timeScale = 1.0f;
    if (AdsManager* ads = AdsManager::instance())
        ads->InitializeCustomAD();
    if (Test_ads)
    {
        StartTestMode();
        return;
    }
    if (prefs::Get(GetStore(), keys::FirstTimeShared, 0) != 0)
        return;
    WriteFirstRunDefaults();
}

void adInitialize::WriteFirstRunDefaults()
{
    engine::ProgressStore& store = GetStore();
    for (keys::StringKey flag : keys::PlacementFlags)
        prefs::Set(store, flag, kOn);
    for (keys::StringKey unit : keys::AdUnitSettings)
        prefs::Set(store, unit, DefaultFor(unit.name));
    // The marker goes in after the values it vouches for, and one flush covers them all. From then
    // on Start skips this method, so changed scene fields no longer reach the store this way.
    prefs::Set(store, keys::FirstTimeShared, 1);
    store.Flush();
}

// Leaves FirstTimeShared as it was, so a later start outside test mode still writes its first-run
// defaults if they are due.
void adInitialize::StartTestMode()
{
    AppID = zenit_test_ids::kApp;
    BannerId = zenit_test_ids::kBanner;
    ZenitRect = zenit_test_ids::kRect;
    ZenitRect1 = zenit_test_ids::kRect;
    InterstitialId = zenit_test_ids::kInterstitial;
    SplashInterstitial = zenit_test_ids::kInterstitial;
    zenitRewardedVideo = zenit_test_ids::kRewarded;
    engine::ProgressStore& store = GetStore();
    for (keys::StringKey flag : keys::PlacementFlags)
        prefs::Set(store, flag, kOn);
    prefs::Set(store, keys::Native_LevelPanel, kOn);
    // Test mode runs on these fixed values: the remote values are not copied over them, or the next
    // frame would start the networks with the live identifiers again.
    Status = false;
    AdsManager* ads = AdsManager::instance();
    if (!ads)
        return;
    if (LocalAdNetwork* network = ads->ZenitNetwork())
        network->Initialize(AppID);
    ads->initZenitBanner(BannerId);
    ads->initZenitInterstitial(InterstitialId);
    ads->SP_initZenitInterstitial(SplashInterstitial);
    ads->InitZenitRect(ZenitRect);
    ads->InitZenitRect1(ZenitRect1);
    // None of the assignments above replaces quillid, so this call gets the scene's value.
    ads->InitQuilladd(quillid, true);
    ads->CreateAndLoadRewardedAd(zenitRewardedVideo);
}

void adInitialize::Update()
{
    if (Status)
        UpdateKestrel();
}

void adInitialize::UpdateKestrel()
{
    engine::ProgressStore& store = GetStore();
    // A parameter the service has no value for yet (its defaults not given, nothing fetched) keeps
    // what the store holds: an empty answer must not blank a good setting.
    if (LumenServices* services = LumenServices::Instance)
    {
        RemoteConfigClient& remote = services->RemoteConfig();
        for (keys::StringKey parameter : keys::RemoteParameters)
        {
            if (std::optional<std::string> value = remote.GetValue(parameter.name))
                prefs::Set(store, parameter, *value);
        }
        // The latest published version, for the update prompt; it has no default, so only a
        // configuration that names one changes what the store holds.
        if (std::optional<std::string> version = remote.GetValue(keys::Version.name))
            prefs::Set(store, keys::Version, *version);
    }
    // Logs the stored value, which is the remote one if it was given and otherwise whatever the
    // store held before.
    engine::Log::Info(remote_log::kTag, std::string(remote_log::kAppId) + prefs::Get(store, keys::APPID));
    store.Flush();
    // Lowered even when LumenServices has no instance, so the networks start once from the stored
    // settings rather than this running again every frame.
    Status = false;
    InitializeIDs();
}

// Takes the identifiers from the store and not from the fields, which is how remote values win
// over the scene's. A missing network skips just its Initialize; the calls below still run.
void adInitialize::InitializeIDs()
{
    AdsManager* ads = AdsManager::instance();
    if (!ads)
        return;
    const engine::ProgressStore& store = GetStore();
    if (LocalAdNetwork* network = ads->ZenitNetwork())
        network->Initialize(prefs::Get(store, keys::APPID));
    ads->initZenitInterstitial(prefs::Get(store, keys::Interstitial));
    ads->CreateAndLoadRewardedAd(prefs::Get(store, keys::ZenitRewarded));
    ads->InitQuilladd(prefs::Get(store, keys::Quill), Test_ads);
}

} // namespace kerbside
