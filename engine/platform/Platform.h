#pragma once
// What the game asks of the device it runs on. The SDL backend implements it for a desktop window;
// HeadlessPlatform records every call for tests and headless runs.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class HapticPattern
{
    Light,
    Medium,
    Heavy,
    Success,
    Failure
};

class IPlatform
{
public:
    virtual ~IPlatform() = default;

    virtual void SetTargetFrameRate(int framesPerSecond) = 0; ///< -1 for the device's default
    virtual int TargetFrameRate() const = 0;
    /// Seconds of no input before the screen may sleep; kNeverSleep keeps it on while playing.
    virtual void SetSleepTimeout(int seconds) = 0;
    /// Opens an http or https link in the user's browser; anything else is refused and logged.
    /// Returns whether the link was handed on.
    virtual bool OpenURL(std::string_view url) = 0;
    /// The platform's share facility: a title and a link.
    virtual void Share(std::string_view title, std::string_view link) = 0;
    virtual void Haptic(HapticPattern pattern) = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    virtual std::string AppIdentifier() const = 0; ///< reverse-domain id, e.g. "com.kerbside.parking"
    virtual std::string Version() const = 0;       ///< e.g. "0.1.0"
    virtual std::string ProductName() const = 0;   ///< "Kerbside"
    virtual std::filesystem::path DataDirectory() const = 0; ///< per-app persistent data directory

    static constexpr int kNeverSleep = -1;
};

/// True for links the game may open: an http or https scheme (any case) followed by "://", with no
/// spaces or control characters anywhere.
bool IsOpenableUrl(std::string_view url);

/// Identity of the app, shared by every backend; the game fills it in.
struct AppInfo
{
    std::string identifier;  ///< reverse-domain id
    std::string version;     ///< published version
    std::string productName; ///< the name a player sees
};

class HeadlessPlatform : public IPlatform
{
public:
    explicit HeadlessPlatform(std::filesystem::path dataDirectory = {}, AppInfo info = {});

    void SetTargetFrameRate(int framesPerSecond) override;
    int TargetFrameRate() const override { return m_targetFrameRate; }
    void SetSleepTimeout(int seconds) override;
    bool OpenURL(std::string_view url) override;
    void Share(std::string_view title, std::string_view link) override;
    void Haptic(HapticPattern pattern) override;
    void Quit() override;
    bool QuitRequested() const override { return m_quit; }

    std::string AppIdentifier() const override { return m_info.identifier; }
    std::string Version() const override { return m_info.version; }
    std::string ProductName() const override { return m_info.productName; }
    std::filesystem::path DataDirectory() const override { return m_dataDirectory; }
    void SetDataDirectory(std::filesystem::path dir) { m_dataDirectory = std::move(dir); }

    // What was asked, for tests.
    std::vector<std::string> calls;      ///< one line per call, e.g. "OpenURL https://..."
    std::vector<std::string> openedUrls; ///< links accepted
    int sleepTimeout = 0;
    std::vector<HapticPattern> haptics;

private:
    std::filesystem::path m_dataDirectory;
    AppInfo m_info;
    int m_targetFrameRate = -1;
    bool m_quit = false;
};

} // namespace engine
