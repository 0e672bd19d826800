#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/GameplayScene.h"
#include "scenes/GarageScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/SplashScene.h"

#if KERBSIDE_HAVE_PHYSICS
#include "engine/physics/Physics.h"
#endif
#if KERBSIDE_HAVE_SHOWCASE
#include "scenes/ShowcaseScene.h"
#endif

#include <cstdlib>
#include <string>
#include <vector>

namespace kerbside
{

std::filesystem::path AssetsDirectory()
{
    // A packaged game sets KERBSIDE_ASSETS; a developer's build reads the checkout's assets.
    if (const char* dir = std::getenv("KERBSIDE_ASSETS"); dir && *dir)
        return dir;
    return KERBSIDE_ASSET_DIR;
}

namespace
{
engine::SceneDef Placeholder(std::string_view name)
{
    std::string sceneName(name);
    return {sceneName, [sceneName](engine::Scene& scene) { BuildPlaceholderScene(scene, sceneName); }};
}
} // namespace

void RegisterGameScenes(engine::Engine& engine)
{
#if KERBSIDE_HAVE_PHYSICS
    engine::InstallPhysics(engine);
#endif
    std::vector<engine::SceneDef> scenes;
    const std::filesystem::path assets = AssetsDirectory();
    scenes.push_back({std::string(kSceneNameSplash), [](engine::Scene& scene) { BuildSplashScene(scene); }});
    scenes.push_back({std::string(kSceneNameMainMenu), [assets](engine::Scene& scene) { BuildMainMenuScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameGameplay), [assets](engine::Scene& scene) { BuildGameplayScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameLoading), [assets](engine::Scene& scene) { BuildLoadingScene(scene, assets); }});
    scenes.push_back({std::string(kSceneNameGarage), [assets](engine::Scene& scene) { BuildGarageScene(scene, assets); }});
    scenes.push_back(Placeholder(kSceneNameTutorial));
#if KERBSIDE_HAVE_SHOWCASE
    scenes.push_back({"Showcase", [](engine::Scene& scene) { BuildShowcase(scene, false); }});
    scenes.push_back({"Showcase Night", [](engine::Scene& scene) { BuildShowcase(scene, true); }});
#endif
    engine.scenes.SetBuildList(std::move(scenes));
}

} // namespace kerbside
