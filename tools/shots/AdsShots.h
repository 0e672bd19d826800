#pragma once
// Stills of our local ad networks over the game's own screens: the banner on the pause screen, a
// medium rectangle with the banner on the level-passed panel, the interstitial over the failure
// panel, the rewarded video with its countdown, the main menu's custom ad and the interstitial over
// the mode selection, each reached through the real buttons.
#include <filesystem>

namespace engine
{
class Engine;
class GLRenderer;
class ProgressStore;
} // namespace engine

namespace kerbside
{
/// Writes ads-*.png into out; false when a still could not be written or an ad did not show.
bool RunAdsShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                 const std::filesystem::path& out);
} // namespace kerbside
