#pragma once
// Internal to the physics module: the allocator Bullet uses in this game. Bullet allocates when a
// new pair of shapes first meets (the compound algorithm's child arrays, manifolds); during play
// that happens every time the car comes near an obstacle. Blocks up to 2 KiB come from per-size
// free lists that refill a chunk at a time and never give memory back, so once play has met its
// largest crowd of pairs a step takes nothing from the system.
namespace engine::physics_detail
{

/// Makes Bullet allocate from the pools. Safe to call again; blocks Bullet took before stay valid.
void InstallPooledAllocator();

} // namespace engine::physics_detail
