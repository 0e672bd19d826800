#include "tools/shots/MenuShots.h"

#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIPainter.h"
#include "look/Icons.h"
#include "menu/MainManager.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

#include <iostream>
#include <string>
#include <vector>

namespace kerbside
{

namespace
{
constexpr float kStep = 1.0f / 60.0f;

struct MenuShooter
{
    engine::Engine& engine;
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
    /// A full-screen ad the last step brought up is shot under that name, then closed with its own
    /// button, as a player would.
    bool CloseAd(const std::string& name)
    {
        engine::GameObject* close = engine.scenes.Find("AdClose");
        if (!close || !close->activeInHierarchy())
            return true;
        const bool shot = Shoot(name);
        if (auto* b = close->GetComponent<engine::ui::Button>())
            b->Click();
        Run(0.3f);
        return shot;
    }
    void Click(const std::string& name)
    {
        if (engine::GameObject* o = engine.scenes.Find(name))
            if (auto* b = o->GetComponent<engine::ui::Button>())
                b->Click();
    }
};
// The splash, the main menu opening and settled (with the house ad a first start may bring), and
// the keyboard's focus.
bool ShootOpening(MenuShooter& s)
{
    engine::Engine& engine = s.engine;
    bool ok = true;
    engine.scenes.LoadSceneNow(kSceneSplash);
    s.Run(2.0f);
    ok = s.Shoot("menu-splash.png") && ok;

    engine.scenes.LoadSceneNow(kSceneMainMenu);
    s.Run(1.0f);
    ok = s.Shoot("menu-opening.png") && ok;
    s.Run(3.3f);
    ok = s.Shoot("menu-main-animating.png") && ok;
    s.Run(3.0f);
    // The first start of a run may bring a house ad; it is shot once, then closed as a player would.
    for (const char* ad : {"CustomRect", "CustomBanner"})
    {
        engine::GameObject* card = engine.scenes.Find(ad);
        if (!card || !card->activeInHierarchy())
            continue;
        ok = s.Shoot("menu-main-house-ad.png") && ok;
        for (engine::Transform* child : card->transform().Children())
            if (auto* close = child->gameObject().GetComponent<engine::ui::Button>();
                close && child->gameObject().name == "Close")
                close->Click();
        s.Run(0.2f);
    }
    ok = s.Shoot("menu-main.png") && ok;
    // A desktop player's keyboard: the focused button pulses.
    for (engine::Key key : {engine::Key::Tab, engine::Key::Tab, engine::Key::Tab})
    {
        engine.input.KeyDown(key);
        engine.Frame(kStep);
        engine.input.KeyUp(key);
        engine.Frame(kStep);
    }
    s.Run(0.25f);
    ok = s.Shoot("menu-focus.png") && ok;
    return ok;
}

// PLAY: the modes, a mode's levels and a locked level's notice, then back home.
bool ShootPlayPath(MenuShooter& s)
{
    bool ok = true;
    s.Click("Play");
    s.Run(2.5f);
    ok = s.Shoot("menu-modes.png") && ok;
    s.Click("NIGHT");
    s.Run(1.5f);
    ok = s.Shoot("menu-levels.png") && ok;
    s.Click("Level 27");
    s.Run(0.8f);
    ok = s.Shoot("menu-level-locked.png") && ok;
    s.Click("Ok");
    s.Click("Back");
    s.Run(1.5f);
    s.Click("Back");
    s.Run(1.0f);
    return ok;
}

// The main menu's panels: settings, ranks (with its interstitial), rate, exit and the cars.
bool ShootPanels(MenuShooter& s)
{
    bool ok = true;
    s.Click("Settings");
    s.Run(1.0f);
    ok = s.Shoot("menu-settings.png") && ok;
    s.Click("Close");
    s.Run(1.0f);
    s.Click("Ranks");
    s.Run(1.6f);
    ok = s.CloseAd("menu-ranks-interstitial.png") && ok; // the ranks panel asks for one as it opens
    ok = s.Shoot("menu-ranks.png") && ok;
    if (MainManager::instacne)
        MainManager::instacne->ShowRanksPanel(false);
    s.Run(1.0f);
    s.Click("Rate Us");
    s.Run(0.5f);
    s.Click("Star 4");
    s.Run(1.2f);
    ok = s.Shoot("menu-rate.png") && ok;
    if (MainManager::instacne)
        MainManager::instacne->ShowRateUsPanel(false);
    s.Run(1.2f);
    s.Click("Exit");
    s.Run(1.0f);
    ok = s.Shoot("menu-exit.png") && ok;
    s.Click("No");
    s.Run(1.0f);
    s.Click("Cars");
    s.Run(2.0f);
    ok = s.Shoot("menu-cars.png") && ok;
    return ok;
}
} // namespace

bool RunMenuShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                  const std::filesystem::path& out)
{
    MenuShooter s{engine, renderer, out};
    // A player some way in: a few levels won in each mode, the first run's panels already seen.
    prefs::Set(store, keys::DayUnlockedLevels, 8);
    prefs::Set(store, keys::NightUnlockedLevels, 4);
    prefs::Set(store, keys::TimeUnlockedLevels, 3);
    prefs::Set(store, keys::NoHitUnlockedLevels, 2);
    prefs::Set(store, keys::FirstTimeUserData, 0);
    prefs::Set(store, keys::FirstTimeShared, 1);
    bool ok = ShootOpening(s);
    ok = ShootPlayPath(s) && ok;
    ok = ShootPanels(s) && ok;

    prefs::Set(store, keys::CurrentLevel, 23);
    prefs::Set(store, keys::Mode, 3);
    engine.scenes.LoadSceneNow(kSceneLoading);
    s.Run(1.5f);
    ok = s.Shoot("menu-loading.png") && ok;
    engine.scenes.UnloadAll();
    return ok;
}

} // namespace kerbside
