#pragma once
// The gameplay UI's end of the driving controls: the pedals', gear lever's and brake-release
// buttons' press and release events are bound to these methods, which forward to the car's
// CarUserControl and, in the tutorial scene, advance the tutorial.
#include "engine/core/Behaviour.h"

#include <string_view>

namespace kerbside
{

class CarUserControl;

class UserInput : public engine::Behaviour
{
public:
    CarUserControl* Controller = nullptr; ///< the scene's car input, found before the first frame
    bool engine = false;                  ///< true while the engine runs (set by the engine switch)

    static constexpr std::string_view kLogTag = "UserInput";
    /// "value of engine" followed by the engine flag as the log shows it.
    static constexpr std::string_view kEngineOnLogLine = "value of engineTrue";
    static constexpr std::string_view kEngineOffLogLine = "value of engineFalse";

    /// Accelerator pressed (true) or released.
    void Forward(bool Can);
    /// Brake pressed (true) or released.
    void Handbreak(bool can);
    /// Gear lever: drive and reverse.
    void ShiftGear();
    /// Brake-release button: frees the wheels.
    void ResetTyreTorques();
    /// A control is being touched: the follow camera stops orbiting.
    void StopCameraMove(bool Can);

    void Start() override;

private:
    bool InTutorial() const;
};

} // namespace kerbside
