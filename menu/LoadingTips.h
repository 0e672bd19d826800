#pragma once
// The loading screen's tunable data: how long its bar fills and the tips it picks from. Read from
// assets/menu/loading.json; a missing or broken file is logged and the built-in values are kept.
#include <filesystem>
#include <string>
#include <vector>

namespace kerbside
{

struct LoadingSettings
{
    float loadingTime = 3.0f; ///< seconds the bar takes to 60 %
    std::vector<std::string> tips{"Park inside the marked bay without touching anything."};
};

LoadingSettings LoadLoadingSettings(const std::filesystem::path& assetsDirectory);

} // namespace kerbside
