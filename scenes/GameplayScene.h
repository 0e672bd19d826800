#pragma once
// The gameplay scene ("Gameplay new"): one level, or the practice ground, with the player's car, the
// follow camera rig, the driving controls for both sides of drive, the HUD and every result panel.
// The builder plays the part of the editor: it creates the objects, adds the level's behaviours and
// sets every reference they read. The behaviours decide what is shown when.
#include <filesystem>

namespace engine
{
class Scene;
}

namespace kerbside
{

/// Builds the level named by the stored "CurrentLevel" and "Mode" into the scene.
void BuildGameplayScene(engine::Scene& scene, const std::filesystem::path& assetsDir);

} // namespace kerbside
