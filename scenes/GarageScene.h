#pragma once
// The garage scene: a lit showroom with a turning platform, the garage store's four cars, the
// showroom camera and every screen of the garage menu.
#include <filesystem>

namespace engine
{
class Scene;
}

namespace kerbside
{

/// Builds the garage scene from the data under assetsDir (cars, garage prices and list).
void BuildGarageScene(engine::Scene& scene, const std::filesystem::path& assetsDir);

} // namespace kerbside
