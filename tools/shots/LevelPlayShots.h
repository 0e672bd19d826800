#pragma once
// Stills of level play as a player meets it: a night level at the start and while driving, reversing
// with the rear-view mirror, the moment of a hit, the timed mode's ring and a level whose course
// could not be loaded, each reached through the real scene and its on-screen controls.
#include <filesystem>

namespace engine
{
class Engine;
class GLRenderer;
class ProgressStore;
} // namespace engine

namespace kerbside
{
/// Closes the full-screen ads on show with their close buttons, as a player does. They live with the
/// objects that outlast the level, so they are looked for there too.
void CloseFullScreenAds(engine::Engine& engine);

/// Writes play-*.png into out; false when a still could not be written or a moment was not reached.
bool RunLevelPlayShots(engine::Engine& engine, engine::ProgressStore& store, engine::GLRenderer& renderer,
                       const std::filesystem::path& out);
} // namespace kerbside
