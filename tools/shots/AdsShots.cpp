#include "tools/shots/AdsShots.h"

#include "ads/AdNetworks.h"
#include "ads/AdsManager.h"
#include "ads/customad.h"
#include "autopilot/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIPainter.h"
#include "level/LevelManager.h"
#include "level/course/CourseLoader.h"
#include "look/Icons.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace kerbside
{

namespace
{
constexpr float kStep = 1.0f / 60.0f;

struct AdShooter
{
    engine::Engine& engine;
    engine::ProgressStore& store;
    engine::GLRenderer& renderer;
    const std::filesystem::path& out;
    engine::ui::UIPainter painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList list;

    bool Shoot(const std::string& name)
    {
        painter.Build(engine, list);
        renderer.RenderFrame(engine, engine.screen.width, engine.screen.height, &list, &painter);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        if (!renderer.ReadPixels(pixels, w, h) || !engine::WritePng((out / name).string(), w, h, pixels))
            return false;
        std::cout << (out / name).string() << "\n";
        return true;
    }
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kStep), kStep); }
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
        {
            if (done())
                return true;
            engine.Frame(kStep);
        }
        return done();
    }
    /// Clicks the shown button of that name, in whichever scene it is (the ads' own live on).
    bool Click(std::string_view name)
    {
        engine::ui::Button* button = nullptr;
        engine.scenes.ForEachScene(
            [&](engine::Scene& scene)
            {
                for (const auto& object : scene.Objects())
                {
                    if (object->name == name && object->activeInHierarchy() && !object->IsDestroyed())
                        if (auto* b = object->GetComponent<engine::ui::Button>())
                            button = b;
                }
            });
        if (!button)
        {
            std::cerr << "no button " << name << " on screen\n";
            return false;
        }
        button->Click();
        engine.Frame(kStep);
        return true;
    }
    /// Only the listed placements are on, so each still shows the ad it is named after.
    void FlagsOn(std::initializer_list<keys::StringKey> on)
    {
        for (keys::StringKey flag : keys::PlacementFlags)
            prefs::Set(store, flag, "false");
        for (keys::StringKey flag : on)
            prefs::Set(store, flag, "true");
    }
    void StartLevel(int level)
    {
        prefs::Set(store, keys::CurrentLevel, level);
        prefs::Set(store, keys::Mode, 1);
        engine.scenes.LoadSceneNow(kSceneGameplay);
        Run(2.0f); // the level's banner and rectangle have loaded
    }
    bool FullScreenAd() const
    {
        return AdNetworkHost::Instance && (AdNetworkHost::Instance->Zenit().FullScreenOpen() ||
                                           AdNetworkHost::Instance->Quill().FullScreenOpen());
    }
};
} // namespace

bool RunAdsShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                 const std::filesystem::path& out)
{
    AdShooter s{engine, store, renderer, out};
    // Not a first run, so the flags set here are the ones the placements read.
    prefs::Set(store, keys::FirstTimeShared, 1);
    prefs::Set(store, keys::FirstTimeControls, 1);
    bool ok = true;

    // The banner over the pause screen.
    s.FlagsOn({keys::Zenitbanner});
    s.StartLevel(3);
    ok = s.Click("Pause") && ok;
    s.Run(0.6f);
    ok = s.Shoot("ads-banner.png") && ok;
    ok = s.Click("Resume") && ok;

    // Rectangle 1 and the banner beside the level-passed panel, after the autopilot parks.
    s.FlagsOn({keys::Zenitbanner, keys::Native_GameWin});
    s.StartLevel(3);
    autopilot::AttachAutopilot(*engine.scenes.ActiveScene(), LoadCourseOrPractice(AssetsDirectory(), 3));
    ok = s.RunUntil([] { return LevelManager::instance->LevelPassedPanel->activeSelf(); }, 90.0f) && ok;
    s.Run(4.5f); // the panel's rows and buttons have settled
    ok = s.Shoot("ads-rectangle.png") && ok;

    // The interstitial over the failure panel, then the revive video with its countdown.
    s.FlagsOn({keys::GameFail});
    s.StartLevel(5);
    for (int i = 0; i < 10 && !LevelManager::instance->failed; ++i)
        LevelManager::instance->LevelFailed(); // what the timed mode's clock reports
    ok = s.RunUntil([&s] { return s.FullScreenAd(); }, 4.0f) && ok;
    s.Run(0.3f);
    ok = s.Shoot("ads-interstitial.png") && ok;
    ok = s.Click("AdClose") && ok;
    s.Run(0.5f);
    ok = s.Click("ReviveVideo") && ok;
    s.Run(2.0f);
    ok = s.FullScreenAd() && s.Shoot("ads-rewarded.png") && ok;
    s.Run(4.0f);
    ok = s.Shoot("ads-rewarded-earned.png") && ok;
    ok = s.Click("AdClose") && ok;
    s.Run(1.0f);
    ok = s.Shoot("ads-revived.png") && ok;

    // The main menu: the custom ad on its main panel, then the interstitial the mode selection brings.
    s.FlagsOn({keys::MapSelection});
    prefs::Set(store, keys::FirstTimeUserData, 0);
    engine.scenes.LoadSceneNow(kSceneMainMenu);
    s.Run(6.5f); // the menu's opening and its panels sliding in
    // The custom ad picks one of its house ads at random; each is shot as the pick would show it.
    if (customad* custom = customad::Instance)
    {
        for (size_t pick = 0; pick < custom->Ads.size(); ++pick)
        {
            for (size_t i = 0; i < custom->Ads.size(); ++i)
                custom->Ads[i]->SetActive(i == pick);
            ok = s.Shoot("ads-menu-custom-" + std::to_string(pick + 1) + ".png") && ok;
        }
        for (engine::GameObject* ad : custom->Ads)
            ad->SetActive(false);
    }
    ok = s.Click("Play") && ok;
    ok = s.RunUntil([&s] { return s.FullScreenAd(); }, 3.0f) && ok;
    s.Run(0.3f);
    ok = s.Shoot("ads-menu-interstitial.png") && ok;

    // A video asked for with none to show: the line that says so, over the menu.
    ok = s.Click("AdClose") && ok;
    if (AdNetworkHost::Instance)
        AdNetworkHost::Instance->Notice(kNoVideoNotice);
    s.Run(0.2f);
    ok = s.Shoot("ads-no-video.png") && ok;
    return ok;
}

} // namespace kerbside
