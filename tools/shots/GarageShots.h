#pragma once
// Stills of the garage: its main screen, the car store on a locked car, each customisation panel with
// the change on the car, the mode and level screens, the settings and the daily reward.
#include <filesystem>

namespace engine
{
class Engine;
class GLRenderer;
class ProgressStore;
} // namespace engine

namespace kerbside
{

/// Writes garage-*.png into out; false when a still could not be written.
bool ShootGarage(engine::Engine& engine, engine::GLRenderer& renderer, engine::ProgressStore& store,
                 const std::filesystem::path& out);

} // namespace kerbside
