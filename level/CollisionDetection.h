#pragma once
// On the player's car: every touch of an object tagged "Obstacles" costs a life. A touched obstacle
// that has an animator starts its animation (a cone tips over, a barrier wobbles).
//
// One bump is one touch as the player sees it: an obstacle that rocks back against the car it was
// just touching (its own touch animation) or a body that chatters on the contact for a few steps is
// still the same touch. The same obstacle touched again after a moment apart counts again.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class CollisionDetection : public engine::Behaviour
{
public:
    std::string message; ///< kept for the scene; nothing uses it

    /// Seconds apart from an obstacle after which touching it again is a new touch.
    static constexpr float kSameTouchSeconds = 0.5f;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static engine::GameObject& HitObject(const engine::Collision& collision);
    void Touched(engine::GameObject& other);

    const engine::GameObject* m_lastObstacle = nullptr; ///< the obstacle touched last
    double m_lastContact = -1.0e9;                      ///< scaled time it was last in contact, s
};

} // namespace kerbside
