#pragma once
// The loading screen ("Loading"): a bar that fills to 60 % with a tip for the road, then the level.
#include <filesystem>

namespace engine
{
class Scene;
}

namespace kerbside
{
void BuildLoadingScene(engine::Scene& scene, const std::filesystem::path& assetsDir);
}
