#include "tools/shots/GarageShots.h"

#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"
#include "garage/StoreManager.h"
#include "look/Icons.h"
#include "menu/MenuManager.h"
#include "progress/Keys.h"
#include "progress/RewardManager.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <iostream>
#include <string>
#include <vector>

namespace kerbside
{
namespace
{
constexpr float kStep = 1.0f / 60.0f;

struct GarageShooter
{
    engine::Engine& engine;
    engine::GLRenderer& renderer;
    std::filesystem::path out;
    engine::ui::UIPainter painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList list{};

    bool Shoot(const std::string& name)
    {
        painter.Build(engine, list);
        renderer.RenderFrame(engine, engine.screen.width, engine.screen.height, &list, &painter);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        const std::string file = (out / ("garage-" + name + ".png")).string();
        if (!renderer.ReadPixels(pixels, w, h) || !engine::WritePng(file, w, h, pixels))
            return false;
        std::cout << file << "\n";
        return true;
    }

    /// Taps the active button of that name, as a finger would, and lets the screen settle; an
    /// interstitial the tap brought up is closed as a player closes it.
    void Tap(const std::string& name, float settleSeconds = 1.0f)
    {
        if (!TapIfShown(name, settleSeconds))
            std::cerr << "garage shots: no button " << name << "\n";
        else if (name != "AdClose")
            TapIfShown("AdClose", 0.5f);
    }
    /// A key pressed and let go, then the screen left to settle.
    void Key(engine::Key key, float settleSeconds)
    {
        engine.input.KeyDown(key);
        engine.Frame(kStep);
        engine.input.KeyUp(key);
        engine.RunFrames(static_cast<int>(settleSeconds / kStep), kStep);
    }
    bool TapIfShown(const std::string& name, float settleSeconds)
    {
        engine::GameObject* shown = nullptr;
        for (const auto& object : engine.scenes.ActiveScene()->Objects())
            if (object->name == name && object->activeInHierarchy() &&
                object->GetComponent<engine::ui::RectTransform>())
            {
                shown = object.get();
                break;
            }
        // The ads live on objects that outlast the scene.
        if (!shown)
            if (engine::GameObject* kept = engine.scenes.Find(name); kept && kept->activeInHierarchy())
                shown = kept;
        auto* rect = shown ? shown->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect)
            return false;
        const engine::Vec2 at = rect->ScreenRect().Center();
        engine.input.TouchDown(7, at);
        engine.Frame(kStep);
        engine.input.TouchUp(7, at);
        engine.RunFrames(static_cast<int>(settleSeconds / kStep), kStep);
        return true;
    }
};
} // namespace

bool ShootGarage(engine::Engine& engine, engine::GLRenderer& renderer, engine::ProgressStore& store,
                 const std::filesystem::path& out)
{
    // A fresh set of car files, so the store starts with only the first car owned.
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "kerbside-garage-shots";
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    SaveSystemSettings previous = SaveSystem::Settings();
    SaveSystem::Configure({saves, &store, SaveSystem::ReloaderFor(engine.scenes)});
    // A player some way in: coins to spend, levels cleared, the daily reward due.
    prefs::Set(store, keys::Coins, 4200);
    prefs::Set(store, keys::Gems, 300);
    prefs::Set(store, keys::LevelClear, 8);
    prefs::Set(store, keys::Tutorial, 1);
    GarageShooter s{engine, renderer, out};
    engine.scenes.LoadSceneNow(kSceneGarage);
    engine.RunFrames(90, kStep);
    bool ok = s.Shoot("main");
    // The car on the platform opens its door on O, its dashboard still sweeping; a second press
    // shuts it again before the tour goes on.
    s.Key(engine::Key::O, 1.0f);
    ok = s.Shoot("main-door-open") && ok;
    s.Key(engine::Key::O, 1.0f);

    s.Tap("DailyReward");
    ok = s.Shoot("daily-reward") && ok;
    s.Tap("Claim", 0.5f);
    ok = s.Shoot("daily-reward-claimed") && ok;
    s.Tap("Back");

    s.Tap("More");
    ok = s.Shoot("more-games") && ok;
    s.Tap("Back");
    s.Tap("About");
    ok = s.Shoot("about") && ok;
    s.Tap("Back");

    s.Tap("Garage");
    ok = s.Shoot("store-first-car") && ok;
    s.Tap("Next");
    s.Tap("Next");
    ok = s.Shoot("store-third-car") && ok;
    s.Tap("Next");
    ok = s.Shoot("store-fourth-car") && ok;
    s.Tap("Previous");
    s.Tap("Previous");
    ok = s.Shoot("store-locked-car") && ok;
    s.Tap("Buy");
    s.Tap("GREEN", 1.2f);
    ok = s.Shoot("store-paint") && ok;
    s.Tap("TabRIMS");
    s.Tap("GOLD", 1.2f);
    ok = s.Shoot("store-rims") && ok;
    s.Tap("TabSENSORS");
    s.Tap("FULL", 1.2f);
    ok = s.Shoot("store-sensors") && ok;
    s.Tap("PlayCar");
    ok = s.Shoot("modes") && ok;
    s.Tap("Normal");
    ok = s.Shoot("levels") && ok;
    s.Tap("Back");
    s.Tap("Hard");
    ok = s.Shoot("modes-hard-locked") && ok;
    s.Tap("Back");
    s.Tap("Back");
    s.Tap("Setting");
    ok = s.Shoot("settings") && ok;
    s.Tap("Back");
    s.Tap("Exit");
    ok = s.Shoot("exit") && ok;
    s.Tap("No");
    ok = s.Shoot("main-after") && ok;

    // Hard levels open once 25 are cleared.
    prefs::Set(store, keys::LevelClear, 31);
    engine.scenes.LoadSceneNow(kSceneGarage);
    engine.RunFrames(30, kStep);
    s.Tap("Play");
    s.Tap("PlayCar");
    s.Tap("Hard");
    ok = s.Shoot("levels-hard") && ok;
    // The loading screen shows from the tap until the level is loaded, a frame or two here.
    s.Tap("Level 31", 0.0f);
    engine.Frame(kStep);
    ok = s.Shoot("loading") && ok;
    engine.scenes.UnloadAll();
    SaveSystem::Configure(std::move(previous));
    return ok;
}

} // namespace kerbside
