#pragma once
// The windowed frame loop: a window (or SDL's offscreen driver), real frame time, input from the
// device, rendering of every camera and the UI, and an optional screenshot of the last frame.
#include <functional>
#include <string>

namespace engine
{
class Engine;
}

struct WindowedOptions
{
    int width = 1280; ///< window size in pixels
    int height = 720;
    bool fullscreen = false;
    int frames = 0;             ///< frames to run; 0 runs until the player quits
    std::string screenshotPath; ///< PNG of the last frame, when set
    bool night = false;         ///< the showcase's night look
    /// Loads the first scene; called once the window, the platform and audio are ready.
    std::function<void()> startGame;
    /// Called before each frame with the seconds since the game started (the --input replay).
    std::function<void(double)> beforeFrame;
    std::function<void()> onSuspend; ///< window minimised or focus lost
    std::function<void()> onResume;
};

/// Runs the game in a window until it quits or the frame count is reached; returns the exit code.
int RunWindowed(engine::Engine& engine, const WindowedOptions& options);
