#pragma once
// The desktop window: SDL with a GL 3.3 core context (or SDL's offscreen driver when
// SDL_VIDEODRIVER=offscreen), and the device's events turned into the engine's input and screen.
// No SDL type appears here.
#include <functional>
#include <memory>
#include <string>

namespace engine
{
class Engine;

struct WindowSettings
{
    std::string title; ///< the window's caption
    int width = 1280;  ///< pixels
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    std::function<void()> onSuspend; ///< minimised or focus lost
    std::function<void()> onResume;
};

class GLWindow
{
public:
    GLWindow();
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    /// Opens the window and makes its GL context current; false (logged, with the reason) otherwise.
    bool Open(const WindowSettings& settings);
    bool IsOpen() const;
    /// Hands this frame's events to the engine; false once the player closes the window.
    bool PumpEvents(Engine& engine);
    void Swap();
    /// Drawable size in pixels (can differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool IsOffscreen() const;
    /// Seconds since the window opened, from the high-resolution counter.
    double Seconds() const;
    /// Why Open failed, for messages and skipped tests.
    const std::string& Error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
