// kerbside: the game's entry point. Parses the command line, opens the progress store, registers the
// scenes and runs the frame loop, in a window or headless.
#include "app/AppOptions.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "app/StoreNotices.h"
#include "app/WindowedRun.h"
#include "autopilot/Autopilot.h"
#include "camera/FPSDisplay.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/ProgressStore.h"
#include "level/LevelNumbers.h"
#include "level/course/CourseLoader.h"
#include "look/Notice.h"
#include "progress/GameSettings.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/SdlPlatform.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{
// Headless runs stop on their own after this many frames unless told otherwise (ten seconds of game).
constexpr int kDefaultHeadlessFrames = 600;
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return true; // an explicit driver (offscreen, x11, wayland) is the caller's choice
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

/// The build index of a scene given by name or number; -1 when there is no such scene.
int ResolveScene(const engine::SceneManager& scenes, const std::string& scene)
{
    // The game starts where a player's does: on the splash, which leads to the main menu.
    if (scene.empty())
        return kerbside::kSceneSplash;
    int index = -1;
    auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && ptr == scene.data() + scene.size())
        return index >= 0 && index < scenes.SceneCountInBuildSettings() ? index : -1;
    return scenes.IndexOf(scene);
}

void ApplyStoreOverrides(const AppOptions& o, engine::ProgressStore& store)
{
    for (const auto& [key, value] : o.setInts)
        store.SetInt(key, value);
    for (const auto& [key, value] : o.setFloats)
        store.SetFloat(key, value);
    for (const auto& [key, value] : o.setStrings)
        store.SetString(key, value);
}

/// Loads the first scene; with --demo the autopilot then parks that level through the real controls.
void StartFirstScene(engine::Engine& engine, int sceneIndex, int demoLevel)
{
    engine.scenes.LoadSceneNow(sceneIndex);
    if (demoLevel <= 0)
        return;
    kerbside::CourseData course = kerbside::LoadCourseOrPractice(kerbside::AssetsDirectory(), demoLevel);
    if (!kerbside::autopilot::AttachAutopilot(*engine.scenes.ActiveScene(), course))
        engine::Log::Error("app", "the autopilot could not take the wheel");
}

/// --demo LEVEL: the level and its mode go to the store, and the game opens on that level.
bool PrepareDemo(const AppOptions& o, engine::ProgressStore& store)
{
    const int mode = kerbside::levels::ModeOfLevel(o.demoLevel);
    if (mode == 0)
    {
        std::cerr << "--demo needs a level from 1 to 100\n";
        return false;
    }
    kerbside::prefs::Set(store, kerbside::keys::CurrentLevel, o.demoLevel);
    kerbside::prefs::Set(store, kerbside::keys::Mode, mode);
    kerbside::prefs::Set(store, kerbside::keys::FirstTimeControls, 1); // no layout choice in the way
    return true;
}

int RunHeadless(engine::Engine& engine, int frames, InputScriptPlayer* script)
{
    for (int i = 0; i < frames && !engine.Platform().QuitRequested(); ++i)
    {
        if (script)
            script->BeforeFrame(engine, i * static_cast<double>(kHeadlessFrameSeconds));
        engine.Frame(kHeadlessFrameSeconds);
    }
    return 0;
}

/// --input FILE: the whole timeline is read before the first frame, so a bad line stops the run.
bool LoadInputScript(const std::string& path, std::optional<InputScriptPlayer>& player)
{
    std::ifstream in(path);
    if (!in)
    {
        std::cerr << "--input: cannot read \"" << path << "\"\n";
        return false;
    }
    std::string error;
    std::optional<std::vector<ScriptEvent>> events = ParseInputScript(in, error);
    if (!events)
    {
        std::cerr << "--input " << path << ": " << error << "\n";
        return false;
    }
    player.emplace(std::move(*events));
    return true;
}

bool WriteState(engine::Engine& engine, const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    out << DumpState(engine) << "\n";
    if (!out)
    {
        std::cerr << "--dump-state: cannot write \"" << path << "\"\n";
        return false;
    }
    return true;
}
/// --log-level: false (with the reason on standard error) for a level the log does not know.
bool ApplyLogLevel(const AppOptions& o)
{
    engine::LogLevel level = engine::LogLevel::Info;
    if (!engine::Log::ParseLevel(o.logLevel, level))
    {
        std::cerr << "unknown --log-level \"" << o.logLevel << "\": use debug, info, warning, error or off\n";
        return false;
    }
    engine::Log::SetLevel(level);
    return true;
}

/// One game per data directory: a second copy would overwrite the first one's progress. False when
/// another copy holds it; a directory that cannot be locked at all is only logged.
bool LockDataDirectory(const std::filesystem::path& dataDir, std::unique_ptr<engine::DataDirectoryLock>& lock)
{
    engine::DataDirectoryLock::Outcome outcome = engine::DataDirectoryLock::Outcome::Held;
    std::string problem;
    lock = engine::DataDirectoryLock::Acquire(dataDir, outcome, problem);
    if (outcome == engine::DataDirectoryLock::Outcome::Busy)
    {
        std::cerr << "Kerbside is already running: " << problem
                  << ". Close it first, or give this copy another --data-dir.\n";
        return false;
    }
    if (!lock)
        engine::Log::Warning("app", problem + "; running without the one-game lock");
    return true;
}

/// Everything a run is made of, built in the order each part needs the last: the store, the game's
/// settings, the platform (headless, or the device's own with a window), the engine, the sound and the
/// scenes. Members go in the reverse order.
struct Game
{
    Game(const AppOptions& o, const std::filesystem::path& dataDir)
        : store(engine::ProgressStore::Open(dataDir / "progress.db")), appInfo(LoadSettings()),
          headlessPlatform(dataDir, appInfo), engine(store.get(), &headlessPlatform),
          sdlPlatform(o.headless ? nullptr : OpenDevice(dataDir)), audio(engine, OpenAudio(o.headless))
    {
        kerbside::RegisterGameScenes(engine);
        // Car save files sit beside the store; a missing one resets "firstTime" there and reloads the scene.
        kerbside::SaveSystem::Configure(
            {dataDir, store.get(), kerbside::SaveSystem::ReloaderFor(engine.scenes)});
    }

    // The game's settings (links, share text, version, ad identifiers) are read once, before anything
    // that uses them; a bad entry is logged and its default stands.
    static engine::AppInfo LoadSettings()
    {
        kerbside::LoadGameSettings(kerbside::AssetsDirectory());
        return kerbside::GameAppInfo();
    }

    // With a window the device's own services (links, clipboard, rumble) stand in for the recorder.
    std::unique_ptr<engine::SdlPlatform> OpenDevice(const std::filesystem::path& dataDir)
    {
        auto device = std::make_unique<engine::SdlPlatform>(appInfo, dataDir);
        // The share confirmation ("link copied") shows as a short notice at the top of the screen.
        device->notice = [this](const std::string& text) { kerbside::look::ShowNotice(engine, text, 2.0f); };
        engine.SetPlatform(device.get());
        return device;
    }

    // Headless runs mix into nothing but keep time, so sounds still end when they should.
    static std::unique_ptr<engine::IAudioBackend> OpenAudio(bool headless)
    {
        if (headless)
            return std::make_unique<engine::SilentAudioBackend>();
        return engine::SdlAudioDevice::OpenOrSilent();
    }

    std::unique_ptr<engine::ProgressStore> store;
    engine::AppInfo appInfo;
    engine::HeadlessPlatform headlessPlatform;
    engine::Engine engine;
    std::unique_ptr<engine::SdlPlatform> sdlPlatform;
    engine::AudioSystem audio;
};

/// The build index the run opens on (--demo, --scene, --night); -1, with the scenes listed on
/// standard error, when there is no such scene.
int FirstScene(const AppOptions& o, const engine::SceneManager& scenes)
{
    std::string sceneArg = o.demoLevel > 0 ? std::string(kerbside::kSceneNameGameplay) : o.scene;
    if (sceneArg.empty() && o.night && scenes.IndexOf("Showcase Night") >= 0)
        sceneArg = "Showcase Night";
    int sceneIndex = ResolveScene(scenes, sceneArg);
    if (sceneIndex < 0)
    {
        std::cerr << "no scene \"" << o.scene << "\"; scenes are:";
        for (int i = 0; i < scenes.SceneCountInBuildSettings(); ++i)
            std::cerr << " " << i << " \"" << scenes.NameOf(i) << "\"";
        std::cerr << "\n";
        return -1;
    }
    // "--scene Showcase --night" asks for the night look of the same scene.
    if (o.night && scenes.NameOf(sceneIndex) == "Showcase" && scenes.IndexOf("Showcase Night") >= 0)
        sceneIndex = scenes.IndexOf("Showcase Night");
    return sceneIndex;
}

/// Opens the first scene, shows what the store has to tell the player, and says so in the log.
void StartGame(Game& game, const AppOptions& o, int sceneIndex, const char* how)
{
    StartFirstScene(game.engine, sceneIndex, o.demoLevel);
    kerbside::ShowStoreNotices(game.engine, *game.store);
    if (o.showFps)
        kerbside::ShowFrameRateOnEveryScreen(game.engine);
    engine::Log::Info("app",
                      "running scene \"" + std::string(game.engine.scenes.NameOf(sceneIndex)) + "\"" + how);
}

int RunHeadlessGame(Game& game, const AppOptions& o, int sceneIndex, InputScriptPlayer* script)
{
    StartGame(game, o, sceneIndex, " headless");
    int frames = o.frames >= 0 ? o.frames : kDefaultHeadlessFrames;
    // Without --frames a replay runs to its last event and a second beyond it.
    if (script && o.frames < 0)
        frames =
            std::max(frames, static_cast<int>(std::ceil((script->EndTime() + 1.0) / kHeadlessFrameSeconds)));
    return RunHeadless(game.engine, frames, script);
}

int RunWindowedGame(Game& game, const AppOptions& o, int sceneIndex, InputScriptPlayer* script)
{
    WindowedOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.frames = o.frames > 0 ? o.frames : 0;
    w.screenshotPath = o.screenshot;
    w.night = o.night;
    w.onSuspend = [&game]
    {
        game.store->Flush();
        game.audio.Suspend();
    };
    w.onResume = [&game] { game.audio.Resume(); };
    if (script)
        w.beforeFrame = [&game, script](double runTime) { script->BeforeFrame(game.engine, runTime); };
    w.startGame = [&game, &o, sceneIndex] { StartGame(game, o, sceneIndex, ""); };
    return RunWindowed(game.engine, w);
}

/// What a run leaves behind: the state and store dumps asked for, then the scenes and the store closed.
int FinishRun(Game& game, const AppOptions& o, const InputScriptPlayer* script, int exitCode)
{
    if (!o.dumpStateFile.empty() && !WriteState(game.engine, o.dumpStateFile) && exitCode == 0)
        exitCode = 4;
    if (script && script->FailedClicks() > 0 && exitCode == 0)
        exitCode = 6; // each was reported on standard error as it happened; 5 is a data directory in use
    if (o.dumpStore)
        std::cout << game.store->DumpJson() << std::endl;
    game.engine.scenes.UnloadAll();
    // What still cannot be written is logged as lost by the store itself, never passed off as saved.
    game.store->Close();
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    std::optional<AppOptions> parsed = ParseAppOptions(argc, argv, exitCode);
    if (!parsed)
        return exitCode;
    const AppOptions& o = *parsed;
    if (!ApplyLogLevel(o))
        return 2;
    if (!o.headless && !HasDisplay())
    {
        std::cerr << "No display found: run `kerbside --headless` to play without a window, or set "
                     "SDL_VIDEODRIVER=offscreen to render frames without a screen.\n";
        return 3;
    }

    const std::filesystem::path dataDir =
        o.dataDir.empty() ? engine::DefaultDataDirectory() : std::filesystem::path(o.dataDir);
    std::unique_ptr<engine::DataDirectoryLock> dataLock;
    if (!LockDataDirectory(dataDir, dataLock))
        return 5;
    Game game(o, dataDir);
    ApplyStoreOverrides(o, *game.store);
    if (o.demoLevel != 0 && !PrepareDemo(o, *game.store))
        return 2;
    const int sceneIndex = FirstScene(o, game.engine.scenes);
    if (sceneIndex < 0)
        return 2;
    std::optional<InputScriptPlayer> script;
    if (!o.inputFile.empty() && !LoadInputScript(o.inputFile, script))
        return 2;

    InputScriptPlayer* player = script ? &*script : nullptr;
    exitCode = o.headless ? RunHeadlessGame(game, o, sceneIndex, player)
                          : RunWindowedGame(game, o, sceneIndex, player);
    return FinishRun(game, o, player, exitCode);
}
