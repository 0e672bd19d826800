#pragma once
// A small run of the game for the ad tests: an engine with a store, a data directory and the ad
// objects exactly as every scene gets them, over two empty scenes ("Splash", "MainMenu") or over the
// game's real build list. Networks fill at once unless a test sets a delay.
#include "ads/ADCalling.h"
#include "ads/AdNetworks.h"
#include "ads/AdObjects.h"
#include "ads/AdsManager.h"
#include "ads/LumenConfig.h"
#include "ads/LumenServices.h"
#include "ads/adInitialize.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "progress/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace kerbside::testing
{

inline constexpr float kFrame = 1.0f / 60.0f;

/// Settings as a settings file would give them, with networks that fill at once and short videos.
inline GameSettings QuickAdSettings()
{
    GameSettings s;
    s.ads.appId = "test-app";
    s.ads.banner = "test-banner";
    s.ads.rectangle = "test-rect";
    s.ads.rectangle1 = "test-rect-1";
    s.ads.interstitial = "test-interstitial";
    s.ads.splashInterstitial = "test-splash-interstitial";
    s.ads.rewarded = "test-rewarded";
    s.ads.secondNetworkGame = "test-game";
    s.ads.levelBanner = "test-level-banner";
    s.ads.levelRectangle1 = "test-level-rect-1";
    for (AdNetworkBehaviour* network : {&s.ads.firstNetwork, &s.ads.secondNetwork})
    {
        network->loadDelaySeconds = 0.0f;
        network->videoSeconds = 1.0f;
    }
    return s;
}

struct AdWorld : ::testing::Test
{
    std::filesystem::path dir;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    GameSettings settings = QuickAdSettings();

    void SetUp() override
    {
        dir = std::filesystem::path(KERBSIDE_TEST_TMP) /
              ("ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform = std::make_unique<engine::HeadlessPlatform>(dir);
        engine = std::make_unique<engine::Engine>(store.get(), platform.get());
    }
    void TearDown() override
    {
        if (engine)
            engine->scenes.UnloadAll();
        UseSettings({});
    }

    /// Two empty scenes with the ad objects; starts the first and runs a few frames.
    void Start()
    {
        // Each scene has its event system, as every scene of the game does, so fingers reach the ads.
        auto withTouches = [](engine::Scene& scene)
        { scene.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>(); };
        std::vector<engine::SceneDef> scenes = {{"Splash", withTouches}, {"MainMenu", withTouches}};
        UseSettings(settings);
        AddAdObjectsToScenes(scenes);
        engine->scenes.SetBuildList(std::move(scenes));
        engine->scenes.LoadSceneNow(0);
        Frames(3);
    }
    void Frames(int n) { engine->RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame) + 1); }

    AdsManager& Ads() { return *AdsManager::instance(); }
    ADCalling& Calling() { return *ADCalling::instance(); }
    LocalAdNetwork& Zenit() { return AdNetworkHost::Instance->Zenit(); }
    LocalAdNetwork& Quill() { return AdNetworkHost::Instance->Quill(); }
    bool Visible(const std::shared_ptr<zenit::BannerView>& view) { return view && view->IsVisible(); }
    int Coins() { return prefs::Get(*store, keys::Coins, 0); }

    /// Taps a UI object by name through the pointer, as a finger does.
    bool Tap(const char* name)
    {
        engine::GameObject* target = nullptr;
        engine->scenes.ForEachScene(
            [&](engine::Scene& scene)
            {
                for (const auto& object : scene.Objects())
                {
                    if (object->name == name && object->activeInHierarchy() && !object->IsDestroyed())
                        target = object.get();
                }
            });
        if (!target)
            return false;
        const engine::Vec2 at = target->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        engine->input.TouchDown(7, at);
        Frames(1);
        engine->input.TouchUp(7, at);
        Frames(1);
        return true;
    }
};

} // namespace kerbside::testing
