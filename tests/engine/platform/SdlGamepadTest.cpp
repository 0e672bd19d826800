// A controller plugged in, used and pulled out, through SDL's virtual controller: SDL's own events
// become the engine's gamepad state.
#include "engine/platform/SdlGamepad.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// Each test gets a freshly attached virtual pad. The tests set its state through joystick, and
// Pump then carries that through SDL and pads into input.
class VirtualPad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this hint SDL drops joystick input while the program has no focused window, and
        // the test has none.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        // The attach is only an event so far; pads opens the controller when Pump hands it over.
        Pump();
        ASSERT_TRUE(pads.HasController()) << "the plugged-in pad was opened";
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        // The lookup finds only a joystick that is already open, so the test opens it itself if
        // need be.
        if (!joystick)
            joystick = SDL_JoystickOpen(device);
    }
    void TearDown() override
    {
        // Also runs after a skipped or failed SetUp, when device may still be -1 and there is
        // nothing to detach.
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // One engine frame: SDL first turns the pad's state into events, pads takes them all, and only
    // then does the input frame begin. Button edges last from one call to the next.
    void Pump()
    {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pads.Handle(e, input);
        input.BeginFrame(1.0f / 60.0f);
    }

    int device = -1;
    SDL_Joystick* joystick = nullptr;
    engine::SdlGamepads pads;
    engine::Input input;
};

TEST_F(VirtualPad, TriggersStickAndButtonsReachTheEngineAndUnpluggingLetsGoOfEverything)
{
    EXPECT_TRUE(input.IsGamepadConnected());
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_NEAR(input.GetGamepadAxis(engine::GamepadAxis::RightTrigger), 1.0f, 0.01f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -1.0f, 0.01f) << "the left stick steers";
    EXPECT_TRUE(input.GetGamepadButtonDown(engine::GamepadButton::A));
    Pump();
    EXPECT_FALSE(input.GetGamepadButtonDown(engine::GamepadButton::A)) << "down only in its frame";
    EXPECT_TRUE(input.GetGamepadButton(engine::GamepadButton::A));

    // Pulled out with the trigger, stick and button still held, so the zeros below must come from
    // the unplugging and not from a release.
    SDL_JoystickDetachVirtual(device);
    // Keeps TearDown from detaching the same index again.
    device = -1;
    Pump();
    EXPECT_FALSE(pads.HasController());
    EXPECT_FALSE(input.IsGamepadConnected());
    EXPECT_EQ(input.GetGamepadAxis(engine::GamepadAxis::RightTrigger), 0.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetGamepadButton(engine::GamepadButton::A));
}

} // namespace
