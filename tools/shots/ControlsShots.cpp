// Stills of the controls: every tutorial panel, the three control layouts on a 16:9 and a 20:9 phone,
// the level with its engine off (and the message a touch on the veil brings), the random-car offer,
// the pause panel's layout choices, and a show car with its lights on.
// `kerbside-shots OUT_DIR controls`.
#include "tools/shots/ControlsShots.h"
#include "tools/shots/LevelPlayShots.h"

#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIPainter.h"
#include "level/LevelManager.h"
#include "level/TutorialManager.h"
#include "look/Icons.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"
#include "vehicle/ControlsManager.h"

#include <iostream>
#include <string>
#include <vector>

namespace kerbside::shots
{

namespace
{
constexpr float kStep = 1.0f / 60.0f;

struct Camera
{
    engine::Engine& engine;
    engine::GLRenderer& renderer;
    std::filesystem::path out;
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
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kStep + 0.5f), kStep); }
};

void OpenLevel(engine::Engine& engine, engine::ProgressStore& store, int orientation)
{
    prefs::Set(store, keys::CurrentLevel, 1);
    prefs::Set(store, keys::Mode, 1);
    prefs::Set(store, keys::FirstTimeControls, 1);
    prefs::Set(store, keys::Orientation, orientation);
    engine.scenes.LoadSceneNow(kSceneGameplay);
}

bool Tutorial(Camera& c, engine::ProgressStore& store)
{
    prefs::Set(store, keys::FirstTimeControls, 1);
    c.engine.scenes.LoadSceneNow(kSceneTutorial);
    c.Seconds(2.5f); // the intro camera settles
    bool ok = c.Shoot("tutorial-0.png");
    if (ControlsManager::instance)
        ControlsManager::instance->SwitchEngine();
    TutorialManager* tutorial = TutorialManager::Instance;
    for (int step = 1; tutorial && step < static_cast<int>(tutorial->Steps.size()); ++step)
    {
        step == 1 ? tutorial->NextStep() : tutorial->ActivateNextPanel();
        c.Seconds(0.6f);
        ok = c.Shoot("tutorial-" + std::to_string(step) + ".png") && ok;
    }
    return ok;
}

bool Layouts(Camera& c, engine::ProgressStore& store)
{
    bool ok = true;
    // 16:9 fills the window; 20:9 is the window's width over a shorter strip of it.
    const struct
    {
        const char* name;
        int height;
    } screens[] = {{"16x9", 720}, {"20x9", 576}};
    for (const auto& screen : screens)
    {
        c.engine.screen.width = 1280;
        c.engine.screen.height = screen.height;
        for (int layout = 1; layout <= 3; ++layout)
        {
            OpenLevel(c.engine, store, layout);
            c.Seconds(2.5f);
            if (ControlsManager::instance)
                ControlsManager::instance->SwitchEngine();
            c.Seconds(1.2f); // the panels slide for a second
            ok = c.Shoot("layout-" + std::to_string(layout) + "-" + screen.name + ".png") && ok;
        }
    }
    c.engine.screen.height = 720;
    return ok;
}

bool PauseLayouts(Camera& c, engine::ProgressStore& store)
{
    // The pause panel with its layout choices, the buttons chosen: the controls change behind it.
    OpenLevel(c.engine, store, 1);
    c.Seconds(2.5f);
    CloseFullScreenAds(c.engine); // what the earlier stills left open
    if (LevelManager::instance)
        LevelManager::instance->Pause();
    c.Seconds(1.0f);
    CloseFullScreenAds(c.engine); // the pause screen's own ad
    if (ControlsManager::instance)
        ControlsManager::instance->SetTempOrientation(3);
    c.Seconds(1.0f);
    const bool ok = c.Shoot("pause-layouts.png");
    prefs::Set(store, keys::Orientation, 1);
    return ok;
}

bool EngineOff(Camera& c, engine::ProgressStore& store)
{
    OpenLevel(c.engine, store, 1);
    c.Seconds(2.5f);
    bool ok = c.Shoot("engine-off.png");
    if (ControlsManager::instance)
        ControlsManager::instance->ShowPopUp(true);
    c.Seconds(1.0f);
    ok = c.Shoot("engine-off-message.png") && ok;
    if (ControlsManager::instance)
    {
        ControlsManager::instance->ShowPopUp(false);
        ControlsManager::instance->ShowGetRandomCarPopUp();
    }
    c.Seconds(1.0f);
    return c.Shoot("random-car-offer.png") && ok;
}

bool ShowCar(Camera& c)
{
    // The garage's showroom: its car's lamps blink on a two-second rhythm, on for the first two.
    c.engine.scenes.LoadSceneNow(kSceneGarage);
    c.Seconds(1.0f);
    return c.Shoot("display-car-lights-on.png");
}
} // namespace

bool ShootControls(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                   const std::filesystem::path& out)
{
    Camera c{engine, renderer, out};
    bool ok = Tutorial(c, store);
    ok = Layouts(c, store) && ok;
    ok = EngineOff(c, store) && ok;
    ok = PauseLayouts(c, store) && ok;
    ok = ShowCar(c) && ok;
    engine.scenes.UnloadAll();
    return ok;
}

} // namespace kerbside::shots
