#pragma once
// The main menu ("MainMenu", home of the game): a low-poly street corner with the four cars on a lit,
// turning podium behind the menu's bars, and every panel of the main menu.
#include <filesystem>

namespace engine
{
class Scene;
}

namespace kerbside
{
void BuildMainMenuScene(engine::Scene& scene, const std::filesystem::path& assetsDir);
}
