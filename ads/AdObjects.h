#pragma once
// What every scene gets of the ads: the objects that live for the whole run (the ad manager with the
// networks and services beside it, the ad placement and the remote configuration object), made in
// each scene as a designer would place them, the first scene's surviving and the later ones'
// destroying themselves; the ad settings object in the run's first scene; and the custom ad in the
// main menu.
#include "engine/core/SceneManager.h"
#include "progress/GameSettings.h"

#include <string_view>
#include <vector>

namespace engine
{
class Scene;
}

namespace kerbside
{

/// Adds the ad objects to a scene being built from the game's settings (identifiers, addresses, how
/// the local networks behave); call before the scene's own objects.
void BuildAdObjects(engine::Scene& scene, const GameSettings& settings);
/// Makes every scene of the build list start with its ad objects, built from the game's settings as
/// they are when the scene loads, and gives the main menu the custom ad on its main panel.
void AddAdObjectsToScenes(std::vector<engine::SceneDef>& scenes);

} // namespace kerbside
