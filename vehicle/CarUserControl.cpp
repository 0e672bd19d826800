/*
 * Turns the driver's steering, pedals and gear into one CarController::Move call per physics step,
 * and sets the body's mass and drag to match. The pedal handlers leave flags that FixedUpdate
 * reads on its next step, and Update catches G presses that fall between steps. Drag is shared by
 * shifting, coasting and braking, so the last write in a step wins.
 */
#include "vehicle/CarUserControl.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "progress/Keys.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveHooks.h"

namespace kerbside
{

// ---- Lifecycle -------------------------------------------------------------------------------------

void CarUserControl::Awake()
{
    instance = this;
    SetShown(BackViewMirror, false);
    SetShown(BackViewMirrorPanel, false);
    SetShown(CarReverseLights, false);
    m_Car = GetComponent<CarController>();
    m_body = GetComponent<engine::Rigidbody>();
    // Set directly instead of through ShiftGear, so the body keeps the drag it was built with.
    gear = kDriveGear;
    SetShown(driveGear, true);
    SetShown(reverseeGear, false);
    if (fovSlider)
        fovSlider->SetValue(prefs::Get(GetStore(), keys::ZoomValue, kDefaultZoom));
}

void CarUserControl::OnDestroy()
{
    // Another instance may have taken over the pointer by now; clearing it then would cut off the
    // live one.
    if (instance == this)
        instance = nullptr;
}

void CarUserControl::Update()
{
    // A frame can run no physics step (or several). A G press in a frame without a step waits for
    // the next one, and a press is acted on once however many steps its frame runs.
    const engine::Time& time = GetTime();
    // The stored frame number shows that a step already used this press. If frame 10 runs two
    // steps, the first shifts and stores 10, and the second step and this check both skip.
    if (GetInput().GetKeyDown(engine::Key::G) && m_gearKeyFrame != time.frameCount)
        m_gearKeyPending = true;
}

void CarUserControl::FixedUpdate()
{
    const engine::Time& time = GetTime();
    if (m_gearKeyPending || (GetInput().GetKeyDown(engine::Key::G) && m_gearKeyFrame != time.frameCount))
    {
        m_gearKeyPending = false;
        m_gearKeyFrame = time.frameCount;
        ShiftGear();
    }

    if (!Digitialinput)
        h = GetInput().GetAxis("Horizontal");

    // Full accelerator is the gear's own value: 1 in drive, -0.35 in reverse.
    if (canMove)
        v = gear;
    else
    {
        v = 0.0f;
        // Written in each step without the accelerator, so it replaces the drag ShiftGear set.
        SetDrag(kCoastingDrag);
    }

    // Comes after the coasting case so that braking drag, 3, overrides coasting drag, 1. Move gets
    // 0 instead of v, so the brake wins when both pedals are held.
    if (handBreak)
    {
        if (m_Car)
            m_Car->Move(h, 0.0f, 0.0f, 1.0f);
        SetMass(kBrakingMass);
        SetDrag(kBrakingDrag);
        SetShown(CarBreakLights, true);
    }
    else
    {
        canPlayBreakSound = true;
        SetShown(CarBreakLights, false);
        // In reverse v is negative: no accelerator, and a foot brake that reverses a car at rest.
        if (m_Car)
            m_Car->Move(h, v, v, 0.0f);
        SetMass(kDrivingMass);
    }
}

// ---- Controls --------------------------------------------------------------------------------------

void CarUserControl::Foward(bool can)
{
    DriveHooks::SetOrbitInControl(can);
    canMove = can;
    SetScale(racePadel, can ? bigvector : normalvector);
    DriveHooks::SetRaceSound(can);
}

// The sound flag starts false, so a press before the first unbraked physics step is silent.
void CarUserControl::HandBreak(bool can)
{
    // One squeal per press: the flag comes back only after a physics step without the brake.
    if (canPlayBreakSound && can)
    {
        DriveHooks::PlayBreakSound();
        canPlayBreakSound = false;
    }
    handBreak = can;
    DriveHooks::SetOrbitInControl(can);
    SetScale(breakPadel, can ? bigvector : normalvector);
}

// Drag is set once, at the moment of the shift. Comparing floats exactly works because gear is
// assigned from these same two constants.
void CarUserControl::ShiftGear()
{
    const bool intoReverse = gear == kDriveGear;
    gear = intoReverse ? kReverseGear : kDriveGear;
    SetDrag(intoReverse ? kReverseDrag : kDriveDrag);
    ShowGear(intoReverse);
    SetShown(BackViewMirror, intoReverse);
    SetShown(BackViewMirrorPanel, intoReverse);
    SetShown(CarReverseLights, intoReverse);
}

void CarUserControl::ShowGear(bool reverse)
{
    // Only the panel on the driver's side changes; the other keeps whatever it showed.
    if (prefs::Get(GetStore(), keys::LeftDrive, 0) == 1)
    {
        SetShown(DriveGearRight, !reverse);
        SetShown(ReverseGearRight, reverse);
    }
    else
    {
        SetShown(driveGear, !reverse);
        SetShown(reverseeGear, reverse);
    }
}

// Mass and brake lights are not touched here; the next physics step sees handBreak false and
// restores them.
void CarUserControl::ResetTireTorques()
{
    handBreak = false;
    if (m_Car)
        m_Car->ResetTiresTorque();
    DriveHooks::SetOrbitInControl(false);
    SetScale(breakPadel, normalvector);
}

void CarUserControl::RresetALL()
{
    ResetTireTorques();
    if (GetScene().Name() != kTutorialSceneName)
        DriveHooks::ResetControls();
}

// The value holds until the next call, so a button's release must send 0. It counts only while
// Digitialinput is true; otherwise FixedUpdate overwrites h from the axis.
void CarUserControl::Steer(int x)
{
    h = static_cast<float>(x);
}

void CarUserControl::StopCameraMove(bool can)
{
    DriveHooks::SetOrbitInControl(can);
}

void CarUserControl::Zoom()
{
    if (!fovSlider)
        return;
    const float fieldOfView = fovSlider->value();
    if (mainCamera)
        mainCamera->fieldOfView = fieldOfView;
    // Stored even when there is no camera; Awake reads the same key to set the slider next time.
    prefs::Set(GetStore(), keys::ZoomValue, fieldOfView);
}

// ---- Helpers ---------------------------------------------------------------------------------------

void CarUserControl::SetShown(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void CarUserControl::SetScale(engine::GameObject* object, const engine::Vec3& scale)
{
    if (object)
        object->transform().SetLocalScale(scale);
}

void CarUserControl::SetDrag(float drag)
{
    if (m_body)
        m_body->drag = drag;
}

void CarUserControl::SetMass(float mass)
{
    if (m_body)
        m_body->mass = mass;
}

} // namespace kerbside
