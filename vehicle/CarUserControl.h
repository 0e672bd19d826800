#pragma once
// The driver's side of the car: holds the driver's state (steering, accelerator, brake, gear), feeds
// the car controller once per physics step, and shows that state on screen (pedals, gear
// indicators, brake and reverse lights, rear-view mirror). The on-screen controls reach it through
// UserInput.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <string_view>

namespace engine
{
class Camera;
class GameObject;
class Rigidbody;
namespace ui
{
class Slider;
}
} // namespace engine

namespace kerbside
{

class CarController;

/// The scene whose controls also advance the tutorial and never reset the level's controls.
inline constexpr std::string_view kTutorialSceneName = "Tutorial";

class CarUserControl : public engine::Behaviour
{
public:
    // ---- Scene references (set by the builder; any may be null) ---------------------------------
    engine::GameObject* CarBreakLights = nullptr;      ///< shown in every step the brake is held
    engine::GameObject* CarReverseLights = nullptr;    ///< shown in reverse
    engine::GameObject* racePadel = nullptr;           ///< accelerator pedal graphic
    engine::GameObject* breakPadel = nullptr;          ///< brake pedal graphic
    engine::GameObject* BackViewMirror = nullptr;      ///< rear-view mirror, shown in reverse
    engine::GameObject* BackViewMirrorPanel = nullptr; ///< its frame on the driving UI
    engine::GameObject* driveGear = nullptr;           ///< left-hand panel's drive indicator
    engine::GameObject* reverseeGear = nullptr;        ///< left-hand panel's reverse indicator
    engine::GameObject* DriveGearRight = nullptr;      ///< right-hand panel's drive indicator
    engine::GameObject* ReverseGearRight = nullptr;    ///< right-hand panel's reverse indicator
    engine::Camera* mainCamera = nullptr;              ///< driving camera the zoom slider sets
    engine::ui::Slider* fovSlider = nullptr;           ///< field-of-view slider, degrees

    // ---- Driver state ----------------------------------------------------------------------------
    float gear = 1.0f;              ///< 1 in drive, -0.35 in reverse: the accelerator of the gear
    CarController* m_Car = nullptr; ///< the car controller on this object
    float v = 0.0f;                 ///< accelerator passed to Move this step
    float h = 0.0f;                 ///< steering passed to Move, -1..1
    bool Digitialinput = false;     ///< true: steering from the buttons (Steer); false: the "Horizontal" axis
    bool canPlayBreakSound = false; ///< the next brake press may play the brake sound
    bool canMove = false;           ///< the accelerator is held
    bool handBreak = false;         ///< the brake is held
    engine::Vec3 bigvector{1.1f, 1.1f, 1.1f};    ///< scale of a pressed pedal graphic
    engine::Vec3 normalvector{1.0f, 1.0f, 1.0f}; ///< scale of a released pedal graphic

    /// The player's car input, while its object exists.
    static inline CarUserControl* instance = nullptr;

    static constexpr float kDriveGear = 1.0f;
    static constexpr float kReverseGear = -0.35f;
    static constexpr float kBrakingMass = 15000.0f; ///< kg while the brake is held
    static constexpr float kDrivingMass = 1000.0f;  ///< kg otherwise
    static constexpr float kBrakingDrag = 3.0f;     ///< 1/s
    static constexpr float kCoastingDrag = 1.0f;    ///< 1/s, every step without the accelerator
    static constexpr float kDriveDrag = 0.1f;       ///< 1/s, on shifting into drive
    static constexpr float kReverseDrag = 3.0f;     ///< 1/s, on shifting into reverse
    static constexpr float kDefaultZoom = 50.0f;    ///< field of view with no stored zoom, degrees

    /// Brake pedal pressed (true) or released. Releasing does not free the wheels.
    void HandBreak(bool can);
    /// Accelerator pressed or released.
    void Foward(bool can);
    /// Toggles drive and reverse (also the G key).
    void ShiftGear();
    /// Releases the brake and frees the wheels.
    void ResetTireTorques();
    /// Frees the wheels and, outside the tutorial, puts the level's controls back.
    void RresetALL();
    /// Steering buttons: -1 left, 0 straight, 1 right.
    void Steer(int x);
    /// Tells the follow camera that a control is being touched.
    void StopCameraMove(bool can);
    /// Zoom slider changed: the driving camera's field of view follows and is stored.
    void Zoom();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static void SetShown(engine::GameObject* object, bool shown);
    static void SetScale(engine::GameObject* object, const engine::Vec3& scale);
    void SetDrag(float drag);
    void SetMass(float mass);
    void ShowGear(bool reverse);

    engine::Rigidbody* m_body = nullptr;
    int m_gearKeyFrame = -1;       ///< frame whose G press has been acted on
    bool m_gearKeyPending = false; ///< G went down in a frame that ran no physics step
};

} // namespace kerbside
