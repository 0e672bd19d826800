#pragma once
// The car store's turntable: one finger dragged across the screen turns the car on show. It turns its
// target, never a camera; the car store points the target at the car it shows, and a newly shown car
// takes over the angles the last one had.
#include "engine/core/Behaviour.h"

namespace engine
{
class Transform;
}

namespace kerbside
{

class MenuCamera : public engine::Behaviour
{
public:
    /// The scene's turntable, set on creation.
    static MenuCamera* Instance;

    engine::Transform* target = nullptr; ///< the object turned; set by the car store
    float xSpeed = 120.0f;               ///< yaw per pixel dragged, x 0.02 (degrees)
    float ySpeed = 120.0f;               ///< pitch per pixel dragged, x 0.02 (degrees)
    float yMinLimit = -20.0f;            ///< lowest pitch, degrees
    float yMaxLimit = 80.0f;             ///< highest pitch, degrees
    bool canOrbit = false;               ///< turning allowed; set true before the first frame
    bool orbit = false;                  ///< exactly one finger is on the screen this frame
    float x = 0.0f;                      ///< current yaw, degrees
    float y = 0.0f;                      ///< current pitch, degrees
    float velX = 0.0f;                   ///< yaw eased towards, degrees (-4 before the first frame)
    float velY = 0.0f;                   ///< pitch eased towards, degrees (18 before the first frame)

    /// Sets the angles eased towards: yaw a and pitch b, degrees.
    void SetValues(float a, float b);
    /// Allows (true) or stops (false) turning.
    void MouseOverQuadrel(bool b);

    /// An angle brought into -360..360 by one turn, then clamped to min..max (degrees).
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~MenuCamera() override;
};

} // namespace kerbside
