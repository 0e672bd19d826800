#pragma once
// Stills of the control schemes, the engine switch, the tutorial and a show car.
#include <filesystem>

namespace engine
{
class Engine;
class GLRenderer;
class ProgressStore;
} // namespace engine

namespace kerbside::shots
{

/// Writes the stills to out and lists them on stdout; false when one could not be written.
bool ShootControls(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                   const std::filesystem::path& out);

} // namespace kerbside::shots
