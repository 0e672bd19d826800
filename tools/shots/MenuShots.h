#pragma once
// Stills of the screens around the levels: splash, main menu (settled and mid-animation), modes, a
// page of levels, settings, ranks, rate, exit and the loading screen.
#include <filesystem>

namespace engine
{
class Engine;
class GLRenderer;
class ProgressStore;
} // namespace engine

namespace kerbside
{
/// Writes menu-*.png into out; false when a still could not be written.
bool RunMenuShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                  const std::filesystem::path& out);
} // namespace kerbside
