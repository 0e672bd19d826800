#pragma once
// The game's build list: every scene by index and name, each with the builder that plays the part
// of an editor's saved scene.
#include <filesystem>
#include <string_view>

namespace engine
{
class Engine;
}

namespace kerbside
{

// Build indexes the game's rules address scenes by.
inline constexpr int kSceneSplash = 0;
inline constexpr int kSceneMainMenu = 1;
inline constexpr int kSceneGameplay = 2;
inline constexpr int kSceneLoading = 3;
inline constexpr int kSceneGarage = 4;
inline constexpr int kSceneTutorial = 5;

inline constexpr std::string_view kSceneNameSplash = "Splash";
inline constexpr std::string_view kSceneNameMainMenu = "MainMenu";
inline constexpr std::string_view kSceneNameGameplay = "Gameplay new";
inline constexpr std::string_view kSceneNameLoading = "Loading";
inline constexpr std::string_view kSceneNameGarage = "Garage";
inline constexpr std::string_view kSceneNameTutorial = "Tutorial";

/// Where the game's data files are: $KERBSIDE_ASSETS, or the checkout's assets folder.
std::filesystem::path AssetsDirectory();

/// What the build list holds besides each scene's own objects.
struct GameScenesOptions
{
    /// The ad objects (ad manager, placement per screen, remote configuration) at the head of every
    /// scene, as the game runs. Tests of a screen's own rules that stand in their own ad hooks, and
    /// flows that should not meet an interstitial, leave them out.
    bool ads = true;
};

/// Sets the build list and installs the engine modules the scenes need (physics and the like).
void RegisterGameScenes(engine::Engine& engine, const GameScenesOptions& options = {});

} // namespace kerbside
