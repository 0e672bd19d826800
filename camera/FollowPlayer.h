#pragma once
// On the driving camera's pivot: keeps the pivot on the player's car and eases its rotation towards
// the car's rotation plus an angular offset, so the camera hanging off the pivot trails the car.
// The touch orbit and the view presets steer the view by writing `offset`.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace engine
{
class Transform;
}

namespace kerbside
{

class FollowPlayer : public engine::Behaviour
{
public:
    /// The scene's follow camera; set on creation, cleared when it goes.
    static FollowPlayer* instance;

    /// Lowest and highest pitch of `offset`, degrees: below the car's roof line to well above it.
    static constexpr float kMinPitch = -10.0f;
    static constexpr float kMaxPitch = 60.0f;

    float damping = 0.0f;                ///< rotation easing rate, per second
    engine::Transform* player = nullptr; ///< the car; found before the first frame
    engine::Vec3 offset{0.0f};           ///< degrees added to the car's rotation (x pitch, y yaw, z roll)
    engine::Vec3 playerRotation{0.0f};   ///< degrees, the pivot's target rotation this frame

    ~FollowPlayer() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FindPlayer();
};

} // namespace kerbside
