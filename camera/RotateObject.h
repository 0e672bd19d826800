#pragma once
// Spins its object at a steady rate (degrees per second, times a multiplier), about its own axes or
// the world's. An object with a rigid body (a spinning obstacle) is turned through the body at each
// physics step instead, so it pushes what it touches rather than passing through it.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace engine
{
class Rigidbody;
}

namespace kerbside
{

class RotateObject : public engine::Behaviour
{
public:
    enum class Space
    {
        Self, ///< the object's own axes
        World ///< the world's axes
    };

    engine::Vec3 rotation{0.0f};          ///< degrees per second about each axis
    int speed = 1;                        ///< multiplier of rotation
    Space space = Space::Self;            ///< axes of the rotation
    engine::Rigidbody* childRB = nullptr; ///< first rigid body on the object or below it; found when enabled

    /// The turn for a step of dt seconds, as a rotation.
    engine::Quat StepRotation(float dt) const;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
};

} // namespace kerbside
