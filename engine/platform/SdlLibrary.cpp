// The SDL library is opened the first time the game asks for a window, a sound device or a game
// controller, not when the program starts: the library and the forty-odd it pulls in (X11, Wayland,
// PulseAudio, ALSA...) would otherwise be loaded and relocated by every run, headless ones and tools
// included, which is most of what a headless start costs. Each SDL function the engine calls is
// defined here and forwards to the library's own. Without the library every call fails as SDL
// reports failure (SDL_InitSubSystem gives -1 and SDL_GetError the reason), so the callers' own
// fallbacks (no window, the silent audio backend, no controllers) apply, and one line says why.
#include "engine/base/Log.h"

#include <SDL.h>

#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace
{
// The runtime name of SDL 2 on Linux: the library's soname, present wherever SDL 2 is installed.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

#define KERBSIDE_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_DisableScreenSaver)                                                                                \
    X(SDL_EnableScreenSaver)                                                                                 \
    X(SDL_GL_CreateContext)                                                                                  \
    X(SDL_GL_DeleteContext)                                                                                  \
    X(SDL_GL_GetDrawableSize)                                                                                \
    X(SDL_GL_SetAttribute)                                                                                   \
    X(SDL_GL_SetSwapInterval)                                                                                \
    X(SDL_GL_SwapWindow)                                                                                     \
    X(SDL_GameControllerClose)                                                                               \
    X(SDL_GameControllerGetAttached)                                                                         \
    X(SDL_GameControllerGetJoystick)                                                                         \
    X(SDL_GameControllerName)                                                                                \
    X(SDL_GameControllerOpen)                                                                                \
    X(SDL_GameControllerRumble)                                                                              \
    X(SDL_GetCurrentAudioDriver)                                                                             \
    X(SDL_GetCurrentVideoDriver)                                                                             \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetPerformanceCounter)                                                                             \
    X(SDL_GetPerformanceFrequency)                                                                           \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_IsGameController)                                                                                  \
    X(SDL_JoystickInstanceID)                                                                                \
    X(SDL_LockAudioDevice)                                                                                   \
    X(SDL_NumJoysticks)                                                                                      \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_OpenURL)                                                                                           \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_PushEvent)                                                                                         \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_SetClipboardText)                                                                                  \
    X(SDL_SetWindowFullscreen)                                                                               \
    X(SDL_UnlockAudioDevice)                                                                                 \
    X(SDL_WasInit)

enum Function : std::size_t
{
#define KERBSIDE_SDL_INDEX(name) k_##name,
    KERBSIDE_SDL_FUNCTIONS(KERBSIDE_SDL_INDEX)
#undef KERBSIDE_SDL_INDEX
        kFunctionCount
};

struct Library
{
    std::array<void*, kFunctionCount> functions{};
    std::string error; ///< why the library could not be used; empty when it is loaded
};

const Library& Loaded()
{
    static const Library library = []
    {
        Library loaded;
        void* handle = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr)
        {
            const char* why = ::dlerror();
            loaded.error = std::string("cannot load the SDL library: ") + (why ? why : kLibrary);
        }
        static constexpr const char* kNames[] = {
#define KERBSIDE_SDL_NAME(name) #name,
            KERBSIDE_SDL_FUNCTIONS(KERBSIDE_SDL_NAME)
#undef KERBSIDE_SDL_NAME
        };
        for (std::size_t i = 0; handle != nullptr && i < kFunctionCount; ++i)
        {
            loaded.functions[i] = ::dlsym(handle, kNames[i]);
            if (loaded.functions[i] == nullptr)
            {
                // An SDL too old for the game: none of it is used. The library stays loaded, as
                // unloading one whose initialisers have run is never quite safe.
                loaded.error =
                    std::string(kLibrary) + " has no " + kNames[i] + ": the SDL installed is too old";
                loaded.functions.fill(nullptr);
                handle = nullptr;
            }
        }
        if (!loaded.error.empty())
            engine::Log::Error("sdl",
                               loaded.error + "; the game runs without a window, sound or game controllers");
        return loaded;
    }();
    return library;
}

// Calls the library's function, or stands in for it with the value SDL gives on failure (0, null,
// SDL_FALSE, -1 for the calls that return a status).
template <Function F, typename R, typename... A, typename... Given>
R Forward(R (*)(A...), std::type_identity_t<R> failed, Given... given)
{
    const Library& library = Loaded();
    if (library.functions[F] == nullptr)
        return failed;
    return reinterpret_cast<R (*)(A...)>(library.functions[F])(given...);
}

template <Function F, typename... A, typename... Given> void ForwardVoid(void (*)(A...), Given... given)
{
    const Library& library = Loaded();
    if (library.functions[F] != nullptr)
        reinterpret_cast<void (*)(A...)>(library.functions[F])(given...);
}
} // namespace

// The declarations in SDL's headers give these definitions C linkage.

void SDLCALL SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    ForwardVoid<k_SDL_CloseAudioDevice>(&SDL_CloseAudioDevice, dev);
}

SDL_Window* SDLCALL SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    return Forward<k_SDL_CreateWindow>(&SDL_CreateWindow, nullptr, title, x, y, w, h, flags);
}

void SDLCALL SDL_DestroyWindow(SDL_Window* window)
{
    ForwardVoid<k_SDL_DestroyWindow>(&SDL_DestroyWindow, window);
}

void SDLCALL SDL_DisableScreenSaver(void)
{
    ForwardVoid<k_SDL_DisableScreenSaver>(&SDL_DisableScreenSaver);
}

void SDLCALL SDL_EnableScreenSaver(void)
{
    ForwardVoid<k_SDL_EnableScreenSaver>(&SDL_EnableScreenSaver);
}

SDL_GLContext SDLCALL SDL_GL_CreateContext(SDL_Window* window)
{
    return Forward<k_SDL_GL_CreateContext>(&SDL_GL_CreateContext, nullptr, window);
}

void SDLCALL SDL_GL_DeleteContext(SDL_GLContext context)
{
    ForwardVoid<k_SDL_GL_DeleteContext>(&SDL_GL_DeleteContext, context);
}

void SDLCALL SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h)
{
    ForwardVoid<k_SDL_GL_GetDrawableSize>(&SDL_GL_GetDrawableSize, window, w, h);
}

int SDLCALL SDL_GL_SetAttribute(SDL_GLattr attr, int value)
{
    return Forward<k_SDL_GL_SetAttribute>(&SDL_GL_SetAttribute, -1, attr, value);
}

int SDLCALL SDL_GL_SetSwapInterval(int interval)
{
    return Forward<k_SDL_GL_SetSwapInterval>(&SDL_GL_SetSwapInterval, -1, interval);
}

void SDLCALL SDL_GL_SwapWindow(SDL_Window* window)
{
    ForwardVoid<k_SDL_GL_SwapWindow>(&SDL_GL_SwapWindow, window);
}

void SDLCALL SDL_GameControllerClose(SDL_GameController* gamecontroller)
{
    ForwardVoid<k_SDL_GameControllerClose>(&SDL_GameControllerClose, gamecontroller);
}

SDL_bool SDLCALL SDL_GameControllerGetAttached(SDL_GameController* gamecontroller)
{
    return Forward<k_SDL_GameControllerGetAttached>(&SDL_GameControllerGetAttached, SDL_FALSE,
                                                    gamecontroller);
}

SDL_Joystick* SDLCALL SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller)
{
    return Forward<k_SDL_GameControllerGetJoystick>(&SDL_GameControllerGetJoystick, nullptr, gamecontroller);
}

const char* SDLCALL SDL_GameControllerName(SDL_GameController* gamecontroller)
{
    return Forward<k_SDL_GameControllerName>(&SDL_GameControllerName, nullptr, gamecontroller);
}

SDL_GameController* SDLCALL SDL_GameControllerOpen(int joystick_index)
{
    return Forward<k_SDL_GameControllerOpen>(&SDL_GameControllerOpen, nullptr, joystick_index);
}

int SDLCALL SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                                     Uint16 high_frequency_rumble, Uint32 duration_ms)
{
    return Forward<k_SDL_GameControllerRumble>(&SDL_GameControllerRumble, -1, gamecontroller,
                                               low_frequency_rumble, high_frequency_rumble, duration_ms);
}

const char* SDLCALL SDL_GetCurrentAudioDriver(void)
{
    return Forward<k_SDL_GetCurrentAudioDriver>(&SDL_GetCurrentAudioDriver, nullptr);
}

const char* SDLCALL SDL_GetCurrentVideoDriver(void)
{
    return Forward<k_SDL_GetCurrentVideoDriver>(&SDL_GetCurrentVideoDriver, nullptr);
}

const char* SDLCALL SDL_GetError(void)
{
    const Library& library = Loaded();
    if (library.functions[k_SDL_GetError] == nullptr)
        return library.error.c_str();
    return reinterpret_cast<const char* (*)()>(library.functions[k_SDL_GetError])();
}

Uint64 SDLCALL SDL_GetPerformanceCounter(void)
{
    return Forward<k_SDL_GetPerformanceCounter>(&SDL_GetPerformanceCounter, Uint64{});
}

Uint64 SDLCALL SDL_GetPerformanceFrequency(void)
{
    return Forward<k_SDL_GetPerformanceFrequency>(&SDL_GetPerformanceFrequency, Uint64{});
}

void SDLCALL SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    ForwardVoid<k_SDL_GetWindowSize>(&SDL_GetWindowSize, window, w, h);
}

int SDLCALL SDL_InitSubSystem(Uint32 flags)
{
    return Forward<k_SDL_InitSubSystem>(&SDL_InitSubSystem, -1, flags);
}

SDL_bool SDLCALL SDL_IsGameController(int joystick_index)
{
    return Forward<k_SDL_IsGameController>(&SDL_IsGameController, SDL_FALSE, joystick_index);
}

SDL_JoystickID SDLCALL SDL_JoystickInstanceID(SDL_Joystick* joystick)
{
    return Forward<k_SDL_JoystickInstanceID>(&SDL_JoystickInstanceID, SDL_JoystickID{}, joystick);
}

void SDLCALL SDL_LockAudioDevice(SDL_AudioDeviceID dev)
{
    ForwardVoid<k_SDL_LockAudioDevice>(&SDL_LockAudioDevice, dev);
}

int SDLCALL SDL_NumJoysticks(void)
{
    return Forward<k_SDL_NumJoysticks>(&SDL_NumJoysticks, int{});
}

SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                              SDL_AudioSpec* obtained, int allowed_changes)
{
    return Forward<k_SDL_OpenAudioDevice>(&SDL_OpenAudioDevice, SDL_AudioDeviceID{}, device, iscapture,
                                          desired, obtained, allowed_changes);
}

int SDLCALL SDL_OpenURL(const char* url)
{
    return Forward<k_SDL_OpenURL>(&SDL_OpenURL, -1, url);
}

void SDLCALL SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    ForwardVoid<k_SDL_PauseAudioDevice>(&SDL_PauseAudioDevice, dev, pause_on);
}

int SDLCALL SDL_PollEvent(SDL_Event* event)
{
    return Forward<k_SDL_PollEvent>(&SDL_PollEvent, int{}, event);
}

int SDLCALL SDL_PushEvent(SDL_Event* event)
{
    return Forward<k_SDL_PushEvent>(&SDL_PushEvent, -1, event);
}

void SDLCALL SDL_QuitSubSystem(Uint32 flags)
{
    ForwardVoid<k_SDL_QuitSubSystem>(&SDL_QuitSubSystem, flags);
}

int SDLCALL SDL_SetClipboardText(const char* text)
{
    return Forward<k_SDL_SetClipboardText>(&SDL_SetClipboardText, -1, text);
}

int SDLCALL SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    return Forward<k_SDL_SetWindowFullscreen>(&SDL_SetWindowFullscreen, -1, window, flags);
}

void SDLCALL SDL_UnlockAudioDevice(SDL_AudioDeviceID dev)
{
    ForwardVoid<k_SDL_UnlockAudioDevice>(&SDL_UnlockAudioDevice, dev);
}

Uint32 SDLCALL SDL_WasInit(Uint32 flags)
{
    return Forward<k_SDL_WasInit>(&SDL_WasInit, Uint32{}, flags);
}
