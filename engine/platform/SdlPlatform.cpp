#include "engine/platform/SdlPlatform.h"

#include "engine/base/Log.h"
#include "engine/platform/DataDirectory.h"

#include <SDL.h>

namespace engine
{

namespace
{
struct Rumble
{
    // Motor strengths run from 0 to 0xFFFF, so 0x6000 is about 0.375 of full power.
    Uint16 low, high;
    Uint32 ms;
};

Rumble RumbleFor(HapticPattern pattern)
{
    switch (pattern)
    {
    case HapticPattern::Light:
        return {0x3000, 0x6000, 40};
    case HapticPattern::Medium:
        return {0x6000, 0x9000, 70};
    case HapticPattern::Heavy:
        return {0xC000, 0xC000, 120};
    case HapticPattern::Success:
        return {0x4000, 0xA000, 90};
    case HapticPattern::Failure:
        return {0xFFFF, 0x8000, 300};
    }
    // A value outside the enum gives zero strength for zero time, which is no rumble.
    return {0, 0, 0};
}
} // namespace

SdlPlatform::SdlPlatform(AppInfo info, std::filesystem::path dataDirectory)
    : m_info(std::move(info)),
      m_dataDirectory(dataDirectory.empty() ? DefaultDataDirectory() : std::move(dataDirectory))
{
    urlOpener = [](const std::string& url)
    {
        if (SDL_OpenURL(url.c_str()) == 0)
            return true;
        Log::Warning("platform", std::string("the system could not open the link: ") + SDL_GetError());
        return false;
    };
    // Game controllers bring joysticks and events with them, which Quit needs too.
    m_controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_controllersReady)
        Log::Warning("platform", std::string("no game controller support: ") + SDL_GetError());
}

SdlPlatform::~SdlPlatform()
{
    // The controller must be closed while its subsystem is still running, so this comes before the
    // quit below.
    if (m_controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_controller));
    // SDL counts subsystem starts, so only a start that succeeded may be paired with a quit.
    if (m_controllersReady)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPlatform::SetTargetFrameRate(int framesPerSecond)
{
    m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

double SdlPlatform::TargetFrameSeconds() const
{
    return m_targetFrameRate > 0 ? 1.0 / m_targetFrameRate : 0.0;
}

void SdlPlatform::SetSleepTimeout(int seconds)
{
    m_sleepTimeout = seconds;
    // A desktop has one switch: the screen saver. "Never sleep" turns it off; any time-out gives the
    // choice back to the system's own setting.
    if (seconds == kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlPlatform::OpenURL(std::string_view url)
{
    if (!IsOpenableUrl(url))
    {
        Log::Warning("platform", "refused to open a link that is not http or https");
        return false;
    }
    // The scheme check above also covers a replaced opener. An empty opener counts as a link not
    // opened.
    return urlOpener && urlOpener(std::string(url));
}

void SdlPlatform::Share(std::string_view title, std::string_view link)
{
    std::string text(title);
    // The space goes in only between two non-empty parts, so a lone title or link is copied
    // unchanged.
    if (!text.empty() && !link.empty())
        text += ' ';
    text += link;
    if (SDL_SetClipboardText(text.c_str()) != 0)
    {
        Log::Warning("platform", std::string("could not copy the shared link: ") + SDL_GetError());
        return;
    }
    if (notice)
        notice(kSharedNotice);
}

void* SdlPlatform::Controller()
{
    if (!m_controllersReady)
        return nullptr;
    auto* current = static_cast<SDL_GameController*>(m_controller);
    // A pad pulled out leaves its handle open but detached, so it is closed below before another
    // is sought.
    if (current && SDL_GameControllerGetAttached(current))
        return current;
    if (current)
        SDL_GameControllerClose(current);
    m_controller = nullptr;
    // SDL reports a negative count on error, which simply skips the loop.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_IsGameController(i))
        {
            m_controller = SDL_GameControllerOpen(i);
            if (m_controller)
                break;
        }
    }
    return m_controller;
}

void SdlPlatform::Haptic(HapticPattern pattern)
{
    auto* controller = static_cast<SDL_GameController*>(Controller());
    if (!controller)
        return; // a keyboard and mouse have nothing to shake
    Rumble r = RumbleFor(pattern);
    SDL_GameControllerRumble(controller, r.low, r.high, r.ms);
}

void SdlPlatform::Quit()
{
    // The flag is set first, so the request stands even when SDL's events are not running.
    m_quit = true;
    if (SDL_WasInit(SDL_INIT_EVENTS))
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

} // namespace engine
