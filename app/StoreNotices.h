#pragma once
// Tells the player what the progress store found when it opened (progress restored from its last good
// copy, changes that will not be kept), as a notice at the top of the screen.
namespace engine
{
class Engine;
class ProgressStore;
} // namespace engine

namespace kerbside
{

/// Call once the first scene is loaded. The store's notices show on each of the first few scenes the
/// player reaches (the splash passes quickly), and on every scene for as long as changes cannot be kept.
void ShowStoreNotices(engine::Engine& engine, const engine::ProgressStore& store);

} // namespace kerbside
