#include "vehicle/UserInput.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/DriveHooks.h"

namespace kerbside
{

void UserInput::Start()
{
    // The car may still be hidden while its wheels are fitted, so inactive objects count too.
    if (!Controller)
        Controller = GetScene().FindObjectOfType<CarUserControl>(true);
}

bool UserInput::InTutorial() const
{
    return GetScene().Name() == kTutorialSceneName;
}

void UserInput::Forward(bool Can)
{
    // Every pedal press writes it, so it stays below the lines a player's log is read for.
    engine::Log::Debug(kLogTag, engine ? kEngineOnLogLine : kEngineOffLogLine);
    if (Controller)
    {
        Controller->canMove = Can;
        Controller->Foward(Can);
    }
    if (InTutorial())
        DriveHooks::NextTutorialStep();
}

void UserInput::Handbreak(bool can)
{
    if (Controller)
        Controller->HandBreak(can);
    if (InTutorial())
        DriveHooks::NextTutorialStep();
}

void UserInput::ShiftGear()
{
    if (Controller)
        Controller->ShiftGear();
    if (InTutorial())
    {
        if (Controller)
            Controller->ResetTireTorques();
        DriveHooks::NextTutorialStep();
    }
}

void UserInput::ResetTyreTorques()
{
    if (Controller)
        Controller->ResetTireTorques();
}

void UserInput::StopCameraMove(bool Can)
{
    if (Controller)
        Controller->StopCameraMove(Can);
}

} // namespace kerbside
