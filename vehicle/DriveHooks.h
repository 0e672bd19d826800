#pragma once
// The places where the driver's controls reach behaviours that live outside the vehicle folder: the
// follow camera's touch orbit, the level's sounds, the level controller and the tutorial. Those
// behaviours build on the car, not the other way round, so the car only knows these small
// interfaces. Each owner sets its pointer when its object is created and clears it when the object
// goes away; while a pointer is null the call does nothing.

namespace kerbside
{

/// The follow camera's touch orbit.
class IOrbitCameraHook
{
public:
    virtual ~IOrbitCameraHook() = default;
    /// True while a driving control is held: the orbit stops following the finger.
    virtual void SetInControl(bool inControl) = 0;
};

/// The gameplay scene's sound controller.
class IDriveSoundHook
{
public:
    virtual ~IDriveSoundHook() = default;
    /// One brake squeal, at the moment the brake pedal goes down.
    virtual void PlayBreakSound() = 0;
    /// Driving engine sound on (accelerator held) or back to idle.
    virtual void SetRaceSound(bool racing) = 0;
};

/// The level controller.
class ILevelControlsHook
{
public:
    virtual ~ILevelControlsHook() = default;
    /// Puts the driving controls back as a level starts them.
    virtual void ResetControls() = 0;
};

/// The tutorial controller.
class ITutorialHook
{
public:
    virtual ~ITutorialHook() = default;
    /// The player did what the current tutorial step asked.
    virtual void NextStep() = 0;
};

/// The live hook objects of the loaded scene; null where the owner is absent.
struct DriveHooks
{
    static inline IOrbitCameraHook* orbitCamera = nullptr;
    static inline IDriveSoundHook* sound = nullptr;
    static inline ILevelControlsHook* level = nullptr;
    static inline ITutorialHook* tutorial = nullptr;

    static void SetOrbitInControl(bool inControl)
    {
        if (orbitCamera)
            orbitCamera->SetInControl(inControl);
    }
    static void PlayBreakSound()
    {
        if (sound)
            sound->PlayBreakSound();
    }
    static void SetRaceSound(bool racing)
    {
        if (sound)
            sound->SetRaceSound(racing);
    }
    static void ResetControls()
    {
        if (level)
            level->ResetControls();
    }
    static void NextTutorialStep()
    {
        if (tutorial)
            tutorial->NextStep();
    }
};

} // namespace kerbside
