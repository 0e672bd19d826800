#pragma once
// On the player's car: every touch of an object tagged "Obstacles" costs a life. A touched obstacle
// that has an animator starts its animation (a cone tips over, a barrier wobbles).
//
// One bump is one touch as the player sees it: an obstacle that rocks back against the car it was
// just touching (its own touch animation), a car held against an obstacle whose contact chatters
// on and off, or a bump of two obstacles side by side in the same step is still the one touch. The
// same obstacle touched again after a moment apart counts again.
#include "engine/core/Behaviour.h"

#include <string>
#include <unordered_map>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class CollisionDetection : public engine::Behaviour
{
public:
    std::string message;                       ///< kept for the scene; nothing uses it
    engine::GameObject* lastTouched = nullptr; ///< the obstacle of the latest touch

    /// Seconds apart from an obstacle after which touching it again is a new touch.
    static constexpr float kSameTouchSeconds = 1.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static engine::GameObject& HitObject(const engine::Collision& collision);
    void Touched(engine::GameObject& other);

    /// Scaled time each obstacle was last in contact with the car (touched, still touching or
    /// let go), s.
    std::unordered_map<const engine::GameObject*, double> m_lastContact;
    double m_lastCounted = -1.0e9; ///< scaled time of the last touch that cost a life, s
};

} // namespace kerbside
