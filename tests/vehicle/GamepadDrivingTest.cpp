// A game controller drives the real car through the same UserInput path as the on-screen pedals,
// steers through the "Horizontal" axis, and never overrides a finger on the screen.
#include "CarWorld.h"

#include "engine/ui/UI.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/GamepadDriving.h"
#include "vehicle/UserInput.h"

namespace kerbside::test
{
namespace
{
using engine::GamepadAxis;
using engine::GamepadButton;

// Runs the starting car with both input sources wired to one UserInput: an on-screen pedal through
// its press and release listeners, and a pad through GamepadDriving. A test sends raw touch or pad
// events, steps the world, then reads the result on the driver or the controller. The wiring
// lambda and the listeners capture this, so a PadWorld has to stay at one address.
struct PadWorld
{
    PadWorld()
        : world(LoadAssetCar("civic.json"),
                CarWorldOptions{.withDriverInput = true,
                                .wire = [this](engine::Scene& scene, CarParts& car)
                                {
                                    car.controller->m_FullTorqueOverAllWheels = 2000.0f;
                                    car.controller->m_ReverseTorque = 1000.0f;
                                    scene.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
                                    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(scene, "Canvas");
                                    engine::GameObject& pedal =
                                        engine::ui::CreateUIObject(scene, "Accelerator", canvas.gameObject());
                                    // The second test touches the screen at this same point, 1600,
                                    // 200, so the position here and the one there have to change
                                    // together.
                                    pedal.GetComponent<engine::ui::RectTransform>()->AnchorAt(
                                        {0.0f, 0.0f}, {1600.0f, 200.0f}, {200.0f, 300.0f});
                                    pedal.AddComponent<engine::ui::Image>();
                                    accelerator = &pedal.AddComponent<engine::ui::Button>();
                                    engine::GameObject& inputObject = scene.CreateObject("UserInput");
                                    input = &inputObject.AddComponent<UserInput>();
                                    input->Controller = car.userControl;
                                    accelerator->onPress.AddListener([this] { input->Forward(true); });
                                    accelerator->onRelease.AddListener([this] { input->Forward(false); });
                                    controls =
                                        &scene.CreateObject("Controls").AddComponent<ControlsManager>();
                                    controls->carUserControlscript = car.userControl;
                                    controls->GameplayPopUpPanel = &scene.CreateObject("PopUp");
                                    pad = &inputObject.AddComponent<GamepadDriving>();
                                    pad->input = input;
                                    pad->controls = controls;
                                    pad->acceleratorPedals = {accelerator};
                                }})
    {
        world.engine.screen = {1920, 1080};
        world.engine.input.GamepadConnected();
        world.Steps(2);
    }
    engine::Input& in() { return world.engine.input; }
    CarUserControl& driver() { return *world.car.userControl; }

    engine::ui::Button* accelerator = nullptr;
    UserInput* input = nullptr;
    ControlsManager* controls = nullptr;
    GamepadDriving* pad = nullptr;
    // Has to stay the last member. Members are initialised in declaration order, so the pointers
    // above are already null before the wiring given to world can fill them; with world first,
    // their null initialisers would run afterwards and wipe what it had stored.
    CarWorld world;
};

TEST(GamepadDriving, TheTriggerIsTheAcceleratorAndTheStickSteersOnceTheEngineRuns)
{
    PadWorld w;
    w.in().GamepadAxisMoved(GamepadAxis::RightTrigger, 1.0f);
    w.world.Steps(5);
    EXPECT_FALSE(w.driver().canMove) << "with the engine off the trigger only says so";
    EXPECT_TRUE(w.controls->GameplayPopUpPanel->activeSelf());
    // Only seven steps have run, without the settling time the driving tests give, so a little
    // movement is allowed.
    EXPECT_LT(w.world.SpeedMph(), 1.0f);

    w.in().GamepadButtonDown(GamepadButton::X); // the engine button
    // The step between down and up lets the press be seen; sent back to back, both would arrive
    // before the next step.
    w.world.Steps(1);
    w.in().GamepadButtonUp(GamepadButton::X);
    EXPECT_TRUE(w.controls->EngineRunning());
    w.in().GamepadAxisMoved(GamepadAxis::LeftX, 0.8f);
    // The trigger has been at full since before the engine started and no new trigger event is
    // sent, so the held value itself must set the car moving.
    w.world.Seconds(2.0f);
    EXPECT_TRUE(w.driver().canMove);
    EXPECT_GT(w.world.SpeedMph(), 5.0f);
    EXPECT_GT(w.driver().h, 0.7f) << "the stick steers through the Horizontal axis";
    // Shows that the steering goes past the driver's input and reaches the wheels.
    EXPECT_GT(w.world.controller().CurrentSteerAngle(), 10.0f);

    w.in().GamepadAxisMoved(GamepadAxis::RightTrigger, 0.0f);
    w.in().GamepadAxisMoved(GamepadAxis::LeftTrigger, 1.0f);
    w.world.Steps(2);
    EXPECT_FALSE(w.driver().canMove);
    EXPECT_TRUE(w.driver().handBreak) << "the left trigger is the brake";
    w.in().GamepadButtonDown(GamepadButton::A);
    w.world.Steps(1);
    EXPECT_FLOAT_EQ(w.driver().gear, CarUserControl::kReverseGear) << "A is the gear lever";
}

TEST(GamepadDriving, AFingerOnThePedalIsNeverReleasedByTheTriggerOrTheStick)
{
    PadWorld w;
    // The engine is off at first, as the test above shows, so a single switch turns it on.
    w.controls->SwitchEngine();
    w.in().TouchDown(1, {1600.0f, 200.0f});
    w.world.Steps(2);
    // Asserted because the checks below mean nothing unless the finger, and not the pad, is what
    // holds the pedal.
    ASSERT_TRUE(w.accelerator->IsPressed());
    ASSERT_TRUE(w.driver().canMove);
    // The pad pulls and lets go of its trigger while the finger stays down.
    w.in().GamepadAxisMoved(GamepadAxis::RightTrigger, 1.0f);
    // Without steps between the pull and the release, the zero would replace the one before
    // anything had read it.
    w.world.Steps(2);
    w.in().GamepadAxisMoved(GamepadAxis::RightTrigger, 0.0f);
    w.world.Steps(2);
    EXPECT_TRUE(w.driver().canMove) << "the finger still holds the accelerator";
    // A finger on the steering wheel wins over the stick.
    w.in().GamepadAxisMoved(GamepadAxis::LeftX, 1.0f);
    // Stands in for the finger on the wheel. The stick pulls the other way at 1.0, so exactly -0.5
    // shows that the wheel won outright; adding the two would give 0.5.
    w.in().SetVirtualAxis("Horizontal", -0.5f);
    w.world.Steps(2);
    EXPECT_FLOAT_EQ(w.driver().h, -0.5f);
    w.in().TouchUp(1, {1600.0f, 200.0f});
    w.world.Steps(2);
    // The trigger is already back at zero, so once the finger lifts nothing holds the pedal.
    EXPECT_FALSE(w.driver().canMove);
}

} // namespace
} // namespace kerbside::test
