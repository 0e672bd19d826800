#pragma once
// The parking spot's trigger. A body that rests inside it wins the level: the spot reports to the
// GUI controller and pulls the car's brake. "Inside" is what a player sees as parked: every solid
// collider of the body lies within the painted lines (the trigger's footprint, seen from above) and
// the body has all but stopped. A bumper brushing the lines, or a car rolling through, is not a win.
// Its object goes on the parking-spot layer, which only the player's car can reach (level/Layers.h).
#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace engine
{
class BoxCollider;
class Collider;
class Rigidbody;
} // namespace engine

namespace kerbside
{

class ParkingSpot : public engine::Behaviour
{
public:
    /// Speed below which a car counts as standing, m/s (a slow walk is about 1.4).
    static constexpr float kParkedSpeed = 0.5f;
    /// Turn rate below which a car counts as standing, rad/s.
    static constexpr float kParkedTurnRate = 0.3f;

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Whether the body of that collider is parked in this spot now.
    bool IsParked(const engine::Collider& other);

    /// Who hears of a car parked here, every step it stands parked. Unset, parking wins the level
    /// and pulls the brake; the driving school's bay praises its lesson instead.
    std::function<void()> onParked;

private:
    void Report();
    bool InsideFootprint(const engine::Collider& collider) const;

    engine::BoxCollider* m_area = nullptr;      ///< the spot's own trigger box
    std::vector<engine::Collider*> m_colliders; ///< scratch list, reused every step
};

} // namespace kerbside
