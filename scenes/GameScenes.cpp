/*
 * Assembles the list of scenes the engine can load, pairing each name with a callback that fills
 * an empty scene. Registration installs physics, resolves the assets folder once, collects the
 * definitions in index order, lets the ad step amend them when asked, then hands the list to the
 * engine. No scene builder is called directly here.
 */
#include "scenes/GameScenes.h"

#include "ads/AdObjects.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "scenes/GameplayScene.h"
#include "scenes/GarageScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TutorialScene.h"

#include "engine/physics/Physics.h"
#include "scenes/ShowcaseScene.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kerbside
{

// A variable that is set but empty counts as unset. The path is returned without checking that it
// exists.
std::filesystem::path AssetsDirectory()
{
    // A packaged game sets KERBSIDE_ASSETS; a developer's build reads the checkout's assets.
    if (const char* dir = std::getenv("KERBSIDE_ASSETS"); dir && *dir)
        return dir;
    return KERBSIDE_ASSET_DIR;
}

void RegisterGameScenes(engine::Engine& engine, const GameScenesOptions& options)
{
    engine::InstallPhysics(engine);
    // Position in this list is the build index, so the pushes must follow the kScene constants:
    // Garage, pushed fifth, is kSceneGarage = 4.
    std::vector<engine::SceneDef> scenes;
    // The builders capture this by value, since their callbacks outlive this local.
    const std::filesystem::path assets = AssetsDirectory();
    scenes.push_back({std::string(kSceneNameSplash), [](engine::Scene& scene) { BuildSplashScene(scene); }});
    scenes.push_back({std::string(kSceneNameMainMenu),
                      [assets](engine::Scene& scene) { BuildMainMenuScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameGameplay),
                      [assets](engine::Scene& scene) { BuildGameplayScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameLoading),
                      [assets](engine::Scene& scene) { BuildLoadingScene(scene, assets); }});
    scenes.push_back(
        {std::string(kSceneNameGarage), [assets](engine::Scene& scene) { BuildGarageScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameTutorial),
                      [assets](engine::Scene& scene) { BuildTutorialScene(scene, assets); }});
    // Appended after the six indexed scenes, these take 6 and 7 without shifting the constants.
    scenes.push_back({"Showcase", [](engine::Scene& scene) { BuildShowcase(scene, false); }});
    scenes.push_back({"Showcase Night", [](engine::Scene& scene) { BuildShowcase(scene, true); }});
    // The ad objects come first in every scene; the first scene's live for the whole run.
    if (options.ads)
        AddAdObjectsToScenes(scenes);
    engine.scenes.SetBuildList(std::move(scenes));
}

} // namespace kerbside
