/*
 * Reads and validates the loading screen's settings as a whole: the result is either entirely from
 * the file or entirely built in, and no exception derived from std::exception leaves the function.
 */
#include "menu/LoadingTips.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace kerbside
{

LoadingSettings LoadLoadingSettings(const std::filesystem::path& assetsDirectory)
{
    LoadingSettings defaults;
    const std::filesystem::path path = assetsDirectory / "menu" / "loading.json";
    std::ifstream in(path);
    if (!in)
    {
        engine::Log::Warning("loading", path.string() + ": not found; using the built-in tips");
        return defaults;
    }
    try
    {
        const nlohmann::json doc = nlohmann::json::parse(in);
        // Filled apart from the defaults, so a file that fails halfway cannot leave a mix of both.
        LoadingSettings s;
        s.loadingTime = doc.at("loadingTime").get<float>();
        s.tips = doc.at("tips").get<std::vector<std::string>>();
        // Both ends are excluded: 0 and 60 are rejected.
        if (!(s.loadingTime > 0.0f && s.loadingTime < 60.0f))
            throw std::runtime_error("loadingTime must be between 0 and 60 seconds");
        if (s.tips.empty())
            throw std::runtime_error("tips must hold at least one tip");
        return s;
    }
    catch (const std::exception& e)
    {
        engine::Log::Warning("loading", path.string() + ": " + e.what() + "; using the built-in tips");
        return defaults;
    }
}

} // namespace kerbside
