#pragma once
// On an obstacle that falls over when touched (a cone): once the car has knocked it, it lies on the
// ground and no longer stops anything, so a car is never wedged on a cone it has already paid for.
// The touch itself is counted by the car's CollisionDetection, which also starts the fall.
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class Animator;
class Collider;
} // namespace engine

namespace kerbside
{

class KnockedOver : public engine::Behaviour
{
public:
    engine::Animator* fall = nullptr; ///< the fall animation; this object's when null

    void Update() override;

    bool IsDown() const { return m_down; }

private:
    bool m_down = false;
    std::vector<engine::Collider*> m_colliders;
};

} // namespace kerbside
