#pragma once
// Stills of the level's animated result panels: the level-passed panel half-way through its stars and
// once settled, and the level-failed panel. `kerbside-shots OUT_DIR panels` takes them.
#include <functional>
#include <string>

namespace engine
{
class Engine;
class ProgressStore;
} // namespace engine

namespace kerbside::shots
{

/// Renders the current frame to OUT_DIR/name; false when it could not be written.
using ShootFn = std::function<bool(const std::string& name)>;

/// Plays level 1 to its results, shooting the passed panel mid-animation and settled, then fails it
/// and shoots the failed panel. False when a still failed or a panel never showed.
bool ShootResultPanels(engine::Engine& engine, engine::ProgressStore& store, const ShootFn& shoot);

} // namespace kerbside::shots
