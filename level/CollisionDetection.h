#pragma once
// On the player's car: every touch of an object tagged "Obstacles" costs a life. A touched obstacle
// that has an animator starts its animation (a cone tips over, a barrier wobbles).
#include "engine/core/Behaviour.h"

#include <string>

namespace engine
{
class Transform;
}

namespace kerbside
{

class CollisionDetection : public engine::Behaviour
{
public:
    std::string message; ///< kept for the scene; nothing uses it

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Touched(engine::Transform& other);
};

} // namespace kerbside
