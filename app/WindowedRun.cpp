#include "app/WindowedRun.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"

#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/UIPainter.h"
#include "look/Icons.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kTag = "app";
// Frames longer than this (a debugger stop, a dragged window) count as this long, so the game does
// not leap ahead.
constexpr double kLongestFrame = 0.25;
// A phone's default rate when the game leaves it to the device.
constexpr int kDefaultFrameRate = 60;

bool SaveScreenshot(const engine::GLRenderer& renderer, const std::string& path)
{
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!renderer.ReadPixels(pixels, width, height))
        return false;
    if (!engine::WritePng(path, width, height, pixels))
        return false;
    engine::Log::Info(kTag, "screenshot written to \"" + path + "\"");
    return true;
}

// Sleeps what is left of the frame at the platform's target rate, so a game asking 60 fps gets no
// more when there is no vsync (offscreen, or a driver that ignores it).
void CapFrame(const engine::Engine& engine, std::chrono::steady_clock::time_point frameStart)
{
    int rate = engine.Platform().TargetFrameRate();
    if (rate <= 0)
        rate = kDefaultFrameRate;
    const auto budget = std::chrono::duration<double>(1.0 / rate);
    std::this_thread::sleep_until(frameStart +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
}
} // namespace

int RunWindowed(engine::Engine& engine, const WindowedOptions& options)
{
    engine::WindowSettings settings;
    settings.title = engine.Platform().ProductName();
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    // Going to the background must not lose progress, and must silence the game.
    settings.onSuspend = [&engine, &options]
    {
        if (engine.HasStore())
            engine.Store().Flush();
        if (options.onSuspend)
            options.onSuspend();
    };
    settings.onResume = [&options]
    {
        if (options.onResume)
            options.onResume();
    };
    engine::GLWindow window;
    if (!window.Open(settings))
        return 3;
    engine::GLRenderer renderer;
    engine::RendererOptions rendererOptions;
    // A still is judged by its edges; one multisampled frame is affordable even in software.
    if (!options.screenshotPath.empty())
        rendererOptions.msaaSamples = 4;
    if (!renderer.Init(rendererOptions))
        return 3;
    window.DrawableSize(engine.screen.width, engine.screen.height);
    engine::ui::UIPainter painter{kerbside::IconRecipes()};
    engine::ui::UIDrawList uiList;
    if (options.startGame)
        options.startGame();

    double last = window.Seconds();
    double runTime = 0.0;
    bool running = true;
    for (int frame = 0; running && (options.frames <= 0 || frame < options.frames); ++frame)
    {
        const auto frameStart = std::chrono::steady_clock::now();
        running = window.PumpEvents(engine) && !engine.Platform().QuitRequested();
        const double now = window.Seconds();
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, kLongestFrame));
        last = now;
        runTime += dt;
        if (options.beforeFrame)
            options.beforeFrame(runTime);
        engine.Frame(dt);
        int width = 0, height = 0;
        window.DrawableSize(width, height);
        engine.screen.width = width;
        engine.screen.height = height;
        painter.Build(engine, uiList);
        renderer.RenderFrame(engine, width, height, &uiList, &painter);
        const bool lastFrame = !running || engine.Platform().QuitRequested() ||
                               (options.frames > 0 && frame + 1 == options.frames);
        if (lastFrame && !options.screenshotPath.empty() && !SaveScreenshot(renderer, options.screenshotPath))
            return 4;
        window.Swap();
        if (!lastFrame)
            CapFrame(engine, frameStart);
    }
    return 0;
}
