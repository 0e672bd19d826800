#include "engine/platform/Platform.h"

#include "engine/base/Log.h"

#include <cctype>

namespace engine
{

bool IsOpenableUrl(std::string_view url)
{
    for (char c : url)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and be refused as a control
        // character.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

HeadlessPlatform::HeadlessPlatform(std::filesystem::path dataDirectory, AppInfo info)
    : m_dataDirectory(std::move(dataDirectory)), m_info(std::move(info))
{
}

void HeadlessPlatform::SetTargetFrameRate(int framesPerSecond)
{
    m_targetFrameRate = framesPerSecond;
    calls.push_back("SetTargetFrameRate " + std::to_string(framesPerSecond));
}

void HeadlessPlatform::SetSleepTimeout(int seconds)
{
    sleepTimeout = seconds;
    calls.push_back("SetSleepTimeout " + std::to_string(seconds));
}

bool HeadlessPlatform::OpenURL(std::string_view url)
{
    // Logged before the check, so refused links show up in calls but not in openedUrls.
    calls.push_back("OpenURL " + std::string(url));
    if (!IsOpenableUrl(url))
    {
        Log::Warning("platform", "refused to open a link that is not http or https");
        return false;
    }
    openedUrls.emplace_back(url);
    return true;
}

void HeadlessPlatform::Share(std::string_view title, std::string_view link)
{
    calls.push_back("Share " + std::string(title) + " " + std::string(link));
}

void HeadlessPlatform::Haptic(HapticPattern pattern)
{
    haptics.push_back(pattern);
    calls.push_back("Haptic " + std::to_string(static_cast<int>(pattern)));
}

void HeadlessPlatform::Quit()
{
    // Only raises a flag; the caller's loop must poll QuitRequested to stop.
    m_quit = true;
    calls.push_back("Quit");
}

} // namespace engine
