#include "tools/shots/LevelPlayShots.h"

#include "autopilot/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "level/LevelNumbers.h"
#include "level/course/CourseLoader.h"
#include "look/Icons.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayScene.h"
#include "scenes/GameplayWiring.h"
#include "scenes/PlaceholderScene.h"

#include <iostream>
#include <string>
#include <vector>

namespace kerbside
{
namespace
{
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFinger = 7;

class PlayShooter
{
public:
    PlayShooter(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                std::filesystem::path out)
        : m_engine(engine), m_store(store), m_renderer(renderer), m_out(std::move(out))
    {
    }

    bool Shoot(const std::string& name)
    {
        m_painter.Build(m_engine, m_list);
        m_renderer.RenderFrame(m_engine, m_engine.screen.width, m_engine.screen.height, &m_list, &m_painter);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        const std::string path = (m_out / name).string();
        if (!m_renderer.ReadPixels(pixels, w, h) || !engine::WritePng(path, w, h, pixels))
        {
            std::cerr << "could not write " << path << "\n";
            return false;
        }
        std::cout << path << "\n";
        return true;
    }

    /// Starts the level as the level list does and waits out the intro glide.
    void StartLevel(int level)
    {
        prefs::Set(m_store, keys::CurrentLevel, level);
        prefs::Set(m_store, keys::Mode, levels::ModeOfLevel(level));
        prefs::Set(m_store, keys::FirstTimeControls, 1);
        m_engine.scenes.LoadSceneNow(kSceneGameplay);
        Seconds(3.2f);
        CloseAds();
        // A level starts with the engine off: the key is turned with the button, as a player does.
        if (m_engine.scenes.ActiveScene()->Find("EngineButtonLeft"))
            Tap("EngineButtonLeft");
    }

    void Seconds(float seconds) { m_engine.RunFrames(static_cast<int>(seconds / kStep), kStep); }

    /// Runs frames until done() holds, at most that long; says whether it did.
    template <typename Done> bool Until(Done done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
        {
            m_engine.Frame(kStep);
            if (done())
                return true;
        }
        return false;
    }

    engine::Vec2 CentreOf(const char* name)
    {
        engine::GameObject* o = m_engine.scenes.ActiveScene()->Find(name);
        const auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect().Center() : engine::Vec2(-1.0f);
    }

    /// A finger on a control of the driving panel, held until Lift.
    void Hold(const char* name, int finger = kFinger) { m_engine.input.TouchDown(finger, CentreOf(name)); }
    void Lift(const char* name, int finger = kFinger) { m_engine.input.TouchUp(finger, CentreOf(name)); }
    void Tap(const char* name)
    {
        Hold(name);
        Seconds(0.1f);
        Lift(name);
        Seconds(0.1f);
    }

    void CloseAds() { CloseFullScreenAds(m_engine); }

    engine::Engine& Engine() { return m_engine; }

private:
    engine::Engine& m_engine;
    engine::ProgressStore& m_store;
    engine::GLRenderer& m_renderer;
    std::filesystem::path m_out;
    engine::ui::UIPainter m_painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList m_list;
};

bool NightLevel(PlayShooter& s)
{
    s.StartLevel(21);
    bool ok = s.Shoot("play-night-start.png");
    autopilot::AttachAutopilot(*s.Engine().scenes.ActiveScene(), LoadCourseOrPractice(AssetsDirectory(), 21));
    s.Seconds(4.0f);
    return s.Shoot("play-night-driving.png") && ok;
}

/// Into reverse with the gear lever and back a little: the mirror shows the cones behind.
bool Reversing(PlayShooter& s, int level, const std::string& name)
{
    s.StartLevel(level);
    s.Tap("GearLever");
    s.Hold("Accelerator");
    s.Seconds(0.7f);
    s.Lift("Accelerator");
    s.Seconds(0.3f);
    return s.Shoot(name);
}

/// Full lock into the cones beside the car; the still is a few frames after the touch.
bool Hit(PlayShooter& s)
{
    s.StartLevel(1);
    s.Engine().input.SetVirtualAxis("Horizontal", 1.0f);
    s.Hold("Accelerator");
    const bool hit =
        s.Until([] { return GUIManager::Instance && GUIManager::Instance->failedNumbers > 0; }, 10.0f);
    s.Seconds(0.12f);
    const bool ok = s.Shoot("play-hit.png");
    s.Lift("Accelerator");
    s.Engine().input.SetVirtualAxis("Horizontal", 0.0f);
    if (!hit)
        std::cerr << "play-hit: the car touched nothing\n";
    return hit && ok;
}

/// The moment of parking: the car in the bay with the win panel opening.
bool Parked(PlayShooter& s)
{
    s.StartLevel(1);
    autopilot::AttachAutopilot(*s.Engine().scenes.ActiveScene(), LoadCourseOrPractice(AssetsDirectory(), 1));
    const bool parked = s.Until(
        []
        {
            return GUIManager::Instance && GUIManager::Instance->GameWinpanel &&
                   GUIManager::Instance->GameWinpanel->activeSelf();
        },
        90.0f);
    s.Seconds(0.2f);
    s.CloseAds(); // the win's full-screen ad, closed as a player closes it (about 0.2 s)
    if (!parked)
        std::cerr << "play-parked: the autopilot did not park\n";
    return s.Shoot("play-parked.png") && parked;
}

bool TimedRing(PlayShooter& s)
{
    s.StartLevel(41);
    s.Seconds(4.0f);
    return s.Shoot("play-timed-ring.png");
}

/// The timed level runs out, the player revives for coins and sees the count while the car is held.
bool ReviveCount(PlayShooter& s, engine::ProgressStore& store)
{
    prefs::Set(store, keys::Coins, 1000);
    s.StartLevel(41);
    const bool failed = s.Until(
        [] { return LevelManager::instance && LevelManager::instance->LevelFailedPanel->activeSelf(); },
        200.0f);
    s.Seconds(0.6f);
    s.CloseAds(); // the failure panel's full-screen ad first, as a player closes it
    s.Tap("ReviveCoins");
    s.CloseAds();
    s.Seconds(0.2f);
    const bool counting = s.Engine().scenes.ActiveScene()->Find("BackIn") != nullptr;
    if (!failed || !counting)
        std::cerr << "play-revive-count: "
                  << (failed ? "no count after the revival" : "the clock never ran out") << "\n";
    return s.Shoot("play-revive-count.png") && failed && counting;
}

/// A level whose course cannot be read: the gameplay scene is built with a source that fails.
bool FailedCourse(PlayShooter& s)
{
    const std::filesystem::path assets = AssetsDirectory();
    std::vector<engine::SceneDef> scenes;
    for (std::string_view name : {kSceneNameSplash, kSceneNameMainMenu})
        scenes.push_back({std::string(name), [n = std::string(name)](engine::Scene& scene)
                          { BuildPlaceholderScene(scene, n); }});
    scenes.push_back({std::string(kSceneNameGameplay), [assets](engine::Scene& scene)
                      {
                          gameplay::GameplaySetup setup{
                              assets, [](int) {
                                  return CourseResult(CourseError{"level_011.json", "", "is missing"});
                              }};
                          gameplay::BuildGameplay(scene, setup);
                      }});
    s.Engine().scenes.SetBuildList(std::move(scenes));
    s.StartLevel(11);
    const bool ok = s.Shoot("play-course-failed.png");
    RegisterGameScenes(s.Engine());
    return ok;
}
} // namespace

void CloseFullScreenAds(engine::Engine& engine)
{
    constexpr int kCloseFinger = 7;
    for (int i = 0; i < 10; ++i)
    {
        engine::GameObject* close = nullptr;
        for (engine::Scene* scene : {engine.scenes.ActiveScene(), &engine.scenes.SurvivingScene()})
        {
            for (const char* name : {"AdClose", "Close"})
                close = close ? close : scene->Find(name);
        }
        const auto* rect = close ? close->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect)
            return;
        const engine::Vec2 at = rect->ScreenRect().Center();
        engine.input.TouchDown(kCloseFinger, at);
        engine.RunFrames(6, kStep);
        engine.input.TouchUp(kCloseFinger, at);
        engine.RunFrames(6, kStep);
    }
}

bool RunLevelPlayShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                       const std::filesystem::path& out)
{
    PlayShooter s(engine, store, renderer, out);
    bool ok = NightLevel(s);
    ok = Reversing(s, 1, "play-reverse-mirror.png") && ok;
    ok = Reversing(s, 21, "play-night-reverse-mirror.png") && ok;
    ok = Hit(s) && ok;
    ok = Parked(s) && ok;
    ok = TimedRing(s) && ok;
    ok = ReviveCount(s, store) && ok;
    ok = FailedCourse(s) && ok;
    engine.scenes.UnloadAll();
    return ok;
}

} // namespace kerbside
