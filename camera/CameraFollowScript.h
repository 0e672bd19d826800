#pragma once
// The touch orbit of the driving camera: one finger dragged over free screen space turns the view
// around the car by writing the follow camera's offset. A finger on the UI, a second finger, a held
// pedal or a view preset without orbit leaves the view alone.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "level/LevelHooks.h"
#include "vehicle/DriveHooks.h"

namespace kerbside
{

class CameraFollowScript : public engine::Behaviour, public CameraTurningSpeedHook, public IOrbitCameraHook
{
public:
    /// The scene's orbit; set on creation, cleared when it goes.
    static CameraFollowScript* instance;

    /// Degrees of yaw for a drag across the whole screen width.
    static constexpr float kYawPerScreenWidth = 180.0f;
    /// Degrees of pitch for a drag up the whole screen height (up lowers the view).
    static constexpr float kPitchPerScreenHeight = -90.0f;

    bool can = true;                ///< the orbit is allowed at the current view preset
    bool isInControl = false;       ///< a driving control is held: the orbit is suspended
    engine::Vec3 firstpoint{0.0f};  ///< pixels, where the drag began
    engine::Vec3 secondpoint{0.0f}; ///< pixels, where the drag is now
    float xAngle = 0.0f;            ///< degrees, orbit yaw
    float yAngle = 0.0f;            ///< degrees, orbit pitch (unclamped; the follow camera clamps)
    float xAngTemp = 0.0f;          ///< degrees, orbit yaw when the drag began
    float yAngTemp = 0.0f;          ///< degrees, orbit pitch when the drag began
    // `speed` (from CameraTurningSpeedHook) scales the drag: 1 turns 180 degrees per screen width.

    CameraFollowScript() { speed = 1.5f; }
    ~CameraFollowScript() override;

    /// True when the pointer (the first finger) is over any UI element.
    bool IsPointerOverUIObject() const;
    /// Written by the driver's controls while a pedal or control is held.
    void SetInControl(bool inControl) override { isInControl = inControl; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unpublish();
    void Drag(const engine::Vec2& position);
};

} // namespace kerbside
