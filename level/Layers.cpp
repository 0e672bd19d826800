/*
 * Assigns layers down an object tree and filters which layer pairs may collide.
 */
#include "level/Layers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace kerbside::layers
{

void SetLayerRecursively(engine::GameObject& object, int layer)
{
    object.layer = layer;
    for (engine::Transform* child : object.transform().Children())
        SetLayerRecursively(child->gameObject(), layer);
}

void RestrictParkingSpotLayer(engine::Scene& scene)
{
    // Covers all 32 layers, kParkingSpot itself included; only 8 gets ignore = false and can meet
    // it.
    for (int other = 0; other < 32; ++other)
        engine::physics::IgnoreLayerCollision(scene, kParkingSpot, other, other != kPlayerCar);
}

} // namespace kerbside::layers
