/*
 * Opens an SDL window with a GL 3.3 core context and feeds SDL's events to the engine. Open has to
 * succeed before frames are drawn and swapped; PumpEvents then drains the queue through
 * Impl::Handle, which offers each event to the gamepads first and turns the rest into keys,
 * touches, screen sizes or suspend and resume hooks. Mouse and fingers both end up as touches in
 * drawable pixels with y up. The destructor undoes whatever part of Open was reached.
 */
#include "engine/render/gl/GLWindow.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/SdlGamepad.h"
#include "engine/render/gl/GLApi.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine
{

namespace
{
constexpr const char* kTag = "window";

// Keys without an engine counterpart, the keypad's digits among them, give Key::None, which Handle
// drops.
Key MapKey(SDL_Keycode k)
{
    // The three ranges work by offset, so the engine's Key values must run in the same unbroken
    // order as SDL's: SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k)
    {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Escape; // a phone's back button
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    default:
        return Key::None;
    }
}
} // namespace

struct GLWindow::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set once SDL's video start has succeeded; the destructor then gives back exactly that one
    // start.
    bool ownsSdl = false;
    bool offscreen = false;
    bool fullscreen = false;
    bool suspended = false;
    // True between a left press and its release, so moves and releases without a press send no
    // touch.
    bool mouseDown = false;
    Uint64 start = 0;
    std::string error;
    WindowSettings settings;
    SdlGamepads gamepads;

    // Screen pixels with y up, as the engine's touches use.
    Vec2 FromWindow(int x, int y) const
    {
        // Mouse events come in window units, which a high-DPI display makes larger than a pixel.
        // With an 800 x 600 window over 1600 x 1200 pixels, (100, 50) becomes (200, 1100).
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const float sx = w > 0 ? static_cast<float>(dw) / w : 1.0f,
                    sy = h > 0 ? static_cast<float>(dh) / h : 1.0f;
        return {x * sx, (h - y) * sy};
    }
    // Fingers come as fractions of the window with y down: (0.25, 0.1) on 1600 x 1200 pixels
    // becomes (400, 1080).
    Vec2 FromFinger(float fx, float fy) const
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {fx * dw, (1.0f - fy) * dh};
    }
    void Suspend(bool on)
    {
        // Minimising can bring a focus loss as well; only a change of state gets through, so each
        // hook runs once per change.
        if (on == suspended)
            return;
        suspended = on;
        const auto& hook = on ? settings.onSuspend : settings.onResume;
        if (hook)
            hook();
    }
    void Handle(const SDL_Event& e, Engine& engine, bool& running);
};

void GLWindow::Impl::Handle(const SDL_Event& e, Engine& engine, bool& running)
{
    Input& input = engine.input;
    // An event the gamepads take goes no further.
    if (gamepads.Handle(e, input))
        return;
    switch (e.type)
    {
    case SDL_QUIT:
        running = false;
        break;
    case SDL_KEYDOWN:
        // Held keys repeat their down event; without this a held F11 would keep flipping the
        // screen mode.
        if (e.key.repeat)
            break;
        if (e.key.keysym.sym == SDLK_F11)
        {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        // F11 is passed on too, so the engine sees it as a key after the switch.
        if (Key k = MapKey(e.key.keysym.sym); k != Key::None)
            input.KeyDown(k);
        break;
    case SDL_KEYUP:
        if (Key k = MapKey(e.key.keysym.sym); k != Key::None)
            input.KeyUp(k);
        break;
    // Real touches come as finger events; SDL also copies them as mouse events, which are skipped so
    // a finger is not counted twice.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        {
            mouseDown = true;
            input.TouchDown(kMouseFingerId, FromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
            input.TouchMove(kMouseFingerId, FromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown)
        {
            mouseDown = false;
            input.TouchUp(kMouseFingerId, FromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        // SDL's finger ids are 64 bits wide; the mask keeps the low 31, never negative. Down, move
        // and up must use the same mask, or a touch would not find its own release.
        input.TouchDown(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                        FromFinger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        input.TouchMove(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                        FromFinger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        input.TouchUp(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF),
                      FromFinger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
            // Asked in pixels, since the event itself carries window units. Open has no engine at
            // hand and leaves engine.screen alone.
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            engine.screen.width = w;
            engine.screen.height = h;
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Suspend(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Suspend(false);
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        Suspend(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        Suspend(false);
        break;
    default:
        break;
    }
}

GLWindow::GLWindow() : m_impl(std::make_unique<Impl>()) {}

// Runs in reverse order of creation, the context before its window and both before SDL's video.
// The checks let it follow an Open that failed halfway.
GLWindow::~GLWindow()
{
    if (m_impl->context)
        SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    if (m_impl->ownsSdl)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLWindow::Open(const WindowSettings& settings)
{
    Impl& m = *m_impl;
    m.settings = settings;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        m.error = std::string("SDL could not start video: ") + SDL_GetError();
        Log::Error(kTag, m.error);
        return false;
    }
    m.ownsSdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    m.offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL reads these when it creates the window and the context, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !m.offscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.fullscreen = settings.fullscreen;
    m.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!m.window)
    {
        m.error = std::string("SDL could not open a window: ") + SDL_GetError();
        Log::Error(kTag, m.error);
        return false;
    }
    // Creating the context also makes it current, which loading the GL functions and asking for
    // the version below rely on.
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context)
    {
        m.error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Log::Error(kTag, m.error);
        return false;
    }
    std::string glError;
    if (!gl::LoadGl(glError))
    {
        m.error = "no OpenGL: " + glError;
        Log::Error(kTag, m.error);
        return false;
    }
    if (gl::GlVersion() < 33)
    {
        m.error = "the GL context is older than 3.3";
        Log::Error(kTag, m.error);
        return false;
    }
    // Vsync is only a wish offscreen; the frame cap in the loop still holds the rate.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    m.start = SDL_GetPerformanceCounter();
    Log::Info(kTag, std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                        (m.offscreen ? " (offscreen)" : ""));
    return true;
}

bool GLWindow::IsOpen() const
{
    return m_impl->context != nullptr;
}

// Empties the whole queue even after a quit event, then returns false for it; the window itself
// stays until the destructor.
bool GLWindow::PumpEvents(Engine& engine)
{
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m_impl->Handle(e, engine, running);
    return running;
}

void GLWindow::Swap()
{
    SDL_GL_SwapWindow(m_impl->window);
}

void GLWindow::DrawableSize(int& width, int& height) const
{
    // Gives 0 x 0 while there is no window.
    width = height = 0;
    if (m_impl->window)
        SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
}

void GLWindow::SetFullscreen(bool on)
{
    m_impl->fullscreen = on;
    if (m_impl->window)
        SDL_SetWindowFullscreen(m_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GLWindow::IsFullscreen() const
{
    return m_impl->fullscreen;
}
bool GLWindow::IsOffscreen() const
{
    return m_impl->offscreen;
}

// Counted from the end of a successful Open. The ticks are subtracted as integers first, so no
// precision is lost to a large counter value.
double GLWindow::Seconds() const
{
    return static_cast<double>(SDL_GetPerformanceCounter() - m_impl->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Empty until a step of Open fails; the reference lives as long as the window object.
const std::string& GLWindow::Error() const
{
    return m_impl->error;
}

} // namespace engine
