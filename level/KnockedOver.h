#pragma once
// On an obstacle that falls over when touched (a cone): once the car has knocked it, it lies on the
// ground and no longer stops anything, so a car is never wedged on a cone it has already paid for.
// The touch itself is counted by the car's CollisionDetection, which also starts the fall and calls
// KnockDown; a standing cone costs nothing per frame.
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class Collider;
} // namespace engine

namespace kerbside
{

class KnockedOver : public engine::Behaviour
{
public:
    /// The fall has started: the obstacle's colliders stop taking part.
    void KnockDown();

    bool IsDown() const { return m_down; }

private:
    bool m_down = false;
    std::vector<engine::Collider*> m_colliders;
};

} // namespace kerbside
