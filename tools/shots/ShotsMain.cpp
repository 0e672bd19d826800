// Renders stills of levels the way a player meets them: at the start, while the autopilot drives, on
// the win panel once it has parked, and on the failure panel after weaving into the cones (or, in the
// timed mode, after the clock runs out). The game runs at a fixed step and only the stills are drawn,
// so a set of levels takes seconds. Set SDL_VIDEODRIVER=offscreen to run without a display.
#include "autopilot/Autopilot.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "level/LevelNumbers.h"
#include "level/course/CourseLoader.h"
#include "look/Icons.h"
#include "progress/GameSettings.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "tools/shots/AdsShots.h"
#include "tools/shots/ControlsShots.h"
#include "tools/shots/GarageShots.h"
#include "tools/shots/LevelPlayShots.h"
#include "tools/shots/MenuShots.h"
#include "tools/shots/PanelShots.h"
#include "vehicle/CarController.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using namespace kerbside;
constexpr float kStep = 1.0f / 60.0f;

struct Shooter
{
    engine::Engine& engine;
    engine::GLRenderer& renderer;
    engine::ui::UIPainter painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList list;
    std::filesystem::path out;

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

    /// Runs frames until the condition holds (or the time is up), then a few more.
    bool RunUntil(const std::function<bool()>& done, float seconds, float after)
    {
        bool reached = false;
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !reached; ++i)
        {
            engine.Frame(kStep);
            reached = done();
        }
        engine.RunFrames(static_cast<int>(after / kStep), kStep);
        return reached;
    }
};

void StartLevel(engine::Engine& engine, engine::ProgressStore& store, int level)
{
    prefs::Set(store, keys::CurrentLevel, level);
    prefs::Set(store, keys::Mode, levels::ModeOfLevel(level));
    prefs::Set(store, keys::FirstTimeControls, 1);
    engine.scenes.LoadSceneNow(kSceneGameplay);
    engine.RunFrames(60, kStep);
}

// A level starts with the engine off: the key is turned with its button, as a player does.
void StartEngine(engine::Engine& engine)
{
    engine::GameObject* button = engine.scenes.ActiveScene()->Find("EngineButtonLeft");
    const auto* rect = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect)
        return;
    const engine::Vec2 at = rect->ScreenRect().Center();
    engine.input.TouchDown(2, at);
    engine.RunFrames(6, kStep);
    engine.input.TouchUp(2, at);
    engine.RunFrames(6, kStep);
}

bool ShootLevel(Shooter& s, engine::ProgressStore& store, int level)
{
    const std::string prefix = "level" + std::to_string(level) + "-";
    StartLevel(s.engine, store, level);
    bool ok = s.Shoot(prefix + "start.png");

    CourseData course = LoadCourseOrPractice(AssetsDirectory(), level);
    autopilot::AttachAutopilot(*s.engine.scenes.ActiveScene(), course);
    s.engine.RunFrames(static_cast<int>(4.0f / kStep), kStep);
    ok = s.Shoot(prefix + "driving.png") && ok;
    // Long enough for the results panel to open and its stars, rows and buttons to settle.
    s.RunUntil([] { return LevelManager::instance && LevelManager::instance->resultsannounced; }, 90.0f,
               7.5f);
    CloseFullScreenAds(s.engine); // the level-passed ad first, as a player closes it
    ok = s.Shoot(prefix + "win.png") && ok;

    StartLevel(s.engine, store, level);
    CloseFullScreenAds(s.engine);
    StartEngine(s.engine);
    if (levels::ModeOfLevel(level) == 4)
    {
        // The timed mode fails when the clock runs out.
        s.RunUntil([] { return LevelManager::instance->LevelFailedPanel->activeSelf(); }, 200.0f, 0.5f);
        CloseFullScreenAds(s.engine);
        return s.Shoot(prefix + "fail.png") && ok;
    }
    // Weave from one side of the lane to the other until the lives are gone: the accelerator held,
    // full lock one way, then the other, every second and a half.
    float direction = 1.0f;
    engine::GameObject* pedal = s.engine.scenes.ActiveScene()->Find("Accelerator");
    const engine::Vec2 at =
        pedal ? pedal->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center() : engine::Vec2(0);
    s.engine.input.TouchDown(1, at);
    int frame = 0;
    s.RunUntil(
        [&]
        {
            if (++frame % 90 == 0)
                direction = -direction;
            s.engine.input.SetVirtualAxis("Horizontal", direction);
            return GUIManager::Instance->GameOverPanel->activeSelf();
        },
        60.0f, 1.0f);
    s.engine.input.TouchUp(1, at);
    CloseFullScreenAds(s.engine);
    return s.Shoot(prefix + "fail.png") && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: kerbside-shots OUT_DIR [LEVEL...|menu|garage|panels|ads|controls|play]\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<int> levels;
    for (int i = 2; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    if (levels.empty())
        levels = {1, 21, 41, 71};

    engine::Log::SetLevel(engine::LogLevel::Warning);
    auto store = engine::ProgressStore::InMemory();
    // The game's own identity, as the app gives it, so the screens that show it show it.
    engine::HeadlessPlatform platform({}, kerbside::GameAppInfo());
    engine::Engine engine(store.get(), &platform);
    // A fresh folder for the car files each run: stills must not depend on what an earlier run (or
    // another checkout's run) left behind.
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-shots-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 3;
    const std::filesystem::path saves = pattern;
    struct RemoveAtExit
    {
        std::filesystem::path dir;
        ~RemoveAtExit()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } removeAtExit{saves};
    SaveSystem::Configure({saves, store.get(), SaveSystem::ReloaderFor(engine.scenes)});
    RegisterGameScenes(engine);

    engine::GLWindow window;
    engine::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    if (!window.Open(settings))
        return 3;
    engine::GLRenderer renderer;
    engine::RendererOptions options;
    options.msaaSamples = 4;
    if (!renderer.Init(options))
        return 3;
    window.DrawableSize(engine.screen.width, engine.screen.height);

    if (argc > 2 && std::string_view(argv[2]) == "controls")
        return kerbside::shots::ShootControls(engine, *store, renderer, out) ? 0 : 1;
    if (argc > 2 && std::string(argv[2]) == "menu")
        return RunMenuShots(engine, *store, renderer, out) ? 0 : 1;
    if (argc > 2 && std::string(argv[2]) == "garage")
        return ShootGarage(engine, renderer, *store, out) ? 0 : 1;
    if (argc > 2 && std::string(argv[2]) == "ads")
        return RunAdsShots(engine, *store, renderer, out) ? 0 : 1;
    if (argc > 2 && std::string(argv[2]) == "play")
        return RunLevelPlayShots(engine, *store, renderer, out) ? 0 : 1;
    Shooter shooter{.engine = engine, .renderer = renderer, .out = out};
    bool ok = true;
    if (argc > 2 && std::string(argv[2]) == "panels")
        return shots::ShootResultPanels(engine, *store,
                                        [&](const std::string& n) { return shooter.Shoot(n); })
                   ? 0
                   : 1;
    for (int level : levels)
        ok = ShootLevel(shooter, *store, level) && ok;
    engine.scenes.UnloadAll();
    return ok ? 0 : 1;
}
