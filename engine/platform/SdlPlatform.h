#pragma once
// The desktop's device services through SDL: links open in the browser (http and https only, handed
// to SDL and never to a shell), sharing copies the title and link to the clipboard, haptics rumble
// a game controller when one is plugged in, and the screen saver stays off while playing.
#include "engine/platform/Platform.h"

#include <functional>
#include <string>

namespace engine
{

class SdlPlatform final : public IPlatform
{
public:
    /// Starts SDL's event and game-controller parts (the window's owner starts video).
    explicit SdlPlatform(AppInfo info = {}, std::filesystem::path dataDirectory = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Stored; the window loop caps its frames to it. -1 (or 0) leaves the display's pace.
    void SetTargetFrameRate(int framesPerSecond) override;
    int TargetFrameRate() const override { return m_targetFrameRate; }
    /// Seconds a frame should at least take for the target rate; 0 when uncapped.
    double TargetFrameSeconds() const;
    void SetSleepTimeout(int seconds) override;
    int SleepTimeout() const { return m_sleepTimeout; }
    bool OpenURL(std::string_view url) override;
    void Share(std::string_view title, std::string_view link) override;
    void Haptic(HapticPattern pattern) override;
    void Quit() override;
    bool QuitRequested() const override { return m_quit; }

    std::string AppIdentifier() const override { return m_info.identifier; }
    std::string Version() const override { return m_info.version; }
    std::string ProductName() const override { return m_info.productName; }
    std::filesystem::path DataDirectory() const override { return m_dataDirectory; }

    /// A short message for the player (the app shows it as a toast), e.g. after a share.
    std::function<void(std::string)> notice;
    /// Hands a checked link to the system; SDL_OpenURL unless replaced (tests record instead).
    /// Returns whether the system took it.
    std::function<bool(const std::string&)> urlOpener;

    static constexpr const char* kSharedNotice = "Link copied to the clipboard";

private:
    /// The first attached game controller, opened on demand; null when there is none.
    void* Controller();

    AppInfo m_info;
    std::filesystem::path m_dataDirectory;
    int m_targetFrameRate = -1;
    int m_sleepTimeout = 0;
    bool m_quit = false;
    bool m_controllersReady = false;
    void* m_controller = nullptr; ///< SDL_GameController
};

} // namespace engine
