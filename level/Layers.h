#pragma once
// Physics layers of a level. Only the player's car can reach the parking spot's trigger: a cone
// knocked into the bay or a parked car standing next to it never wins the level.
#include <cstdint>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace kerbside::layers
{

inline constexpr int kDefault = 0;
inline constexpr int kPlayerCar = 8;   ///< the player's car body and everything under it
inline constexpr int kParkingSpot = 9; ///< the spot's trigger; meets kPlayerCar only

/// Puts an object and all its children on a layer.
void SetLayerRecursively(engine::GameObject& object, int layer);
/// Lets the parking-spot layer meet the player-car layer and nothing else.
void RestrictParkingSpotLayer(engine::Scene& scene);

} // namespace kerbside::layers
