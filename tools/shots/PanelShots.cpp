#include "tools/shots/PanelShots.h"
#include "tools/shots/LevelPlayShots.h"

#include "autopilot/Autopilot.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "level/LevelManager.h"
#include "level/course/CourseLoader.h"
#include "menu/AnimationManager.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

namespace kerbside::shots
{
namespace
{
constexpr float kStep = 1.0f / 60.0f;
constexpr int kLevel = 1;

void Start(engine::Engine& engine, engine::ProgressStore& store)
{
    prefs::Set(store, keys::CurrentLevel, kLevel);
    prefs::Set(store, keys::Mode, 1);
    prefs::Set(store, keys::FirstTimeControls, 1);
    engine.scenes.LoadSceneNow(kSceneGameplay);
    engine.RunFrames(60, kStep);
}

/// Frames until the panel is shown, at most the given seconds.
bool RunUntilShown(engine::Engine& engine, const engine::GameObject* panel, float seconds,
                   const std::function<void()>& eachFrame = {})
{
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
    {
        if (panel && panel->activeSelf())
            return true;
        if (eachFrame)
            eachFrame();
        engine.Frame(kStep);
    }
    return panel && panel->activeSelf();
}

void Seconds(engine::Engine& engine, float s)
{
    engine.RunFrames(static_cast<int>(s / kStep + 0.5f), kStep);
}
} // namespace

bool ShootResultPanels(engine::Engine& engine, engine::ProgressStore& store, const ShootFn& shoot)
{
    Start(engine, store);
    CourseData course = LoadCourseOrPractice(AssetsDirectory(), kLevel);
    autopilot::AttachAutopilot(*engine.scenes.ActiveScene(), course);
    const engine::GameObject* passed = LevelManager::instance->LevelPassedPanel;
    if (!RunUntilShown(engine, passed, 90.0f))
    {
        engine::Log::Error("shots", "the level-passed panel never showed");
        return false;
    }
    // 1.85 s in: the stars have landed, the first reward row is in and the second slides in; the
    // buttons wait for the rows. The win's full-screen ad is closed first, as a player closes it
    // (its close takes about 0.2 s of the wait).
    Seconds(engine, 1.65f);
    CloseFullScreenAds(engine);
    bool ok = shoot("panel-passed-mid.png");
    Seconds(engine, 2.5f);
    CloseFullScreenAds(engine);
    ok = shoot("panel-passed-settled.png") && ok;

    // Failing: each failure counts, and the panel shows once they reach the car's allowance.
    Start(engine, store);
    const engine::GameObject* failed = LevelManager::instance->LevelFailedPanel;
    int frame = 0;
    const bool shown = RunUntilShown(engine, failed, 20.0f,
                                     [&]
                                     {
                                         if (++frame % 30 == 0 && !LevelManager::instance->failed)
                                             LevelManager::instance->LevelFailed();
                                     });
    if (!shown)
    {
        engine::Log::Error("shots", "the level-failed panel never showed");
        return false;
    }
    Seconds(engine, 1.0f);
    CloseFullScreenAds(engine);
    return shoot("panel-failed.png") && ok;
}

} // namespace kerbside::shots
