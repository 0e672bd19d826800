// The driver's controls on a real car: what each press does to the driver state, the body, the
// wheels and the indicators, step by step.
#include "CarWorld.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "progress/Keys.h"
#include "vehicle/DriveHooks.h"
#include "vehicle/UserInput.h"

#include <limits>

namespace kerbside::test
{
namespace
{
using engine::GameObject;

// Stands in for the follow camera, the sound controller, the level controller and the tutorial.
struct FakeHooks : IOrbitCameraHook, IDriveSoundHook, ILevelControlsHook, ITutorialHook
{
    // The hooks are global pointers, so this object has to exist before the car's scene loads if
    // calls made during creation are to be counted.
    FakeHooks()
    {
        DriveHooks::orbitCamera = this;
        DriveHooks::sound = this;
        DriveHooks::level = this;
        DriveHooks::tutorial = this;
    }
    ~FakeHooks() override
    {
        // Clearing the pointers keeps a later test from calling into a destroyed object.
        DriveHooks::orbitCamera = nullptr;
        DriveHooks::sound = nullptr;
        DriveHooks::level = nullptr;
        DriveHooks::tutorial = nullptr;
    }
    void SetInControl(bool can) override { inControl = can; }
    void PlayBreakSound() override { ++brakeSounds; }
    void SetRaceSound(bool can) override { racing = can; }
    void ResetControls() override { ++resets; }
    void NextStep() override { ++tutorialSteps; }

    bool inControl = false;
    bool racing = false;
    int brakeSounds = 0;
    int resets = 0;
    int tutorialSteps = 0;
};

// The driving UI as the gameplay builder wires it.
struct DrivingUi
{
    // The wire callback fills these pointers. The scene owns the objects, so they are usable only
    // while the fixture's world exists.
    GameObject* breakLights = nullptr;
    GameObject* reverseLights = nullptr;
    GameObject* racePedal = nullptr;
    GameObject* breakPedal = nullptr;
    GameObject* mirror = nullptr;
    GameObject* mirrorPanel = nullptr;
    GameObject* driveLeft = nullptr;
    GameObject* reverseLeft = nullptr;
    GameObject* driveRight = nullptr;
    GameObject* reverseRight = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::Camera* camera = nullptr;
    UserInput* input = nullptr;
};

// The constructor only prepares the options; SetUp builds the world, whose constructor calls back
// into wire. A derived fixture can therefore choose the scene name before anything is loaded.
class DriverTest : public ::testing::Test
{
protected:
    explicit DriverTest(std::string sceneName = "Gameplay new")
    {
        options.withDriverInput = true;
        options.sceneName = std::move(sceneName);
        // Runs once the car is built and before the first frame. It captures the fixture, so the
        // fixture has to outlive the scene.
        options.wire = [this](engine::Scene& scene, CarParts& car)
        {
            auto make = [&](const char* name, bool active)
            {
                GameObject& o = scene.CreateObject(name);
                o.SetActive(active);
                return &o;
            };
            CarUserControl& u = *car.userControl;
            u.CarBreakLights = ui.breakLights = make("BreakLights", false);
            // The reverse lights, both mirror objects and the left indicators begin in the state
            // opposite to drive, so a creation step that forgot to set them would show up in the
            // first test.
            u.CarReverseLights = ui.reverseLights = make("ReverseLights", true);
            u.racePadel = ui.racePedal = make("RacePedal", true);
            u.breakPadel = ui.breakPedal = make("BreakPedal", true);
            u.BackViewMirror = ui.mirror = make("Mirror", true);
            u.BackViewMirrorPanel = ui.mirrorPanel = make("MirrorPanel", true);
            u.driveGear = ui.driveLeft = make("DriveGear", false);
            u.reverseeGear = ui.reverseLeft = make("ReverseGear", true);
            u.DriveGearRight = ui.driveRight = make("DriveGearRight", true);
            u.ReverseGearRight = ui.reverseRight = make("ReverseGearRight", false);
            ui.slider = &make("FovSlider", true)->AddComponent<engine::ui::Slider>();
            ui.slider->SetRange(20.0f, 90.0f);
            // Moving the slider reaches the camera and the store only through this handler, which
            // is why a test can call SetValue(70) and then read both.
            ui.slider->onValueChanged = [&u](float) { u.Zoom(); };
            u.fovSlider = ui.slider;
            u.mainCamera = ui.camera = &make("MainCamera", true)->AddComponent<engine::Camera>();
            ui.input = &make("GameplayUi", true)->AddComponent<UserInput>();
        };
    }
    void SetUp() override
    {
        // The car starts slightly above the ground; one second, or 50 steps, lets it settle before
        // a test touches the controls.
        world = std::make_unique<CarWorld>(LoadAssetCar("civic.json"), options);
        world->Seconds(1.0f);
    }

    CarUserControl& u() { return *world->car.userControl; }
    engine::Rigidbody& body() { return world->body(); }
    engine::WheelCollider& wheel(int i) { return world->wheel(i); }

    // Members are destroyed in reverse order, so the world goes first, while the hooks, options
    // and UI pointers it may use are still alive. Moving world above them would break that.
    FakeHooks hooks;
    CarWorldOptions options;
    DrivingUi ui;
    std::unique_ptr<CarWorld> world;
};

// The torque expected on a wheel held by the hand brake: the largest finite float, compared
// exactly because it is assigned and not computed.
constexpr float kMax = std::numeric_limits<float>::max();

TEST_F(DriverTest, CreationHidesReverseViewsAndShowsDrive)
{
    EXPECT_EQ(CarUserControl::instance, &u());
    EXPECT_EQ(u().m_Car, world->car.controller);
    EXPECT_EQ(u().gear, 1.0f);
    EXPECT_FALSE(ui.mirror->activeSelf());
    EXPECT_FALSE(ui.mirrorPanel->activeSelf());
    EXPECT_FALSE(ui.reverseLights->activeSelf());
    EXPECT_TRUE(ui.driveLeft->activeSelf());
    EXPECT_FALSE(ui.reverseLeft->activeSelf());
    // The right-hand indicators are the scene's until the first shift.
    EXPECT_TRUE(ui.driveRight->activeSelf());
    EXPECT_FALSE(ui.reverseRight->activeSelf());
    // The fixture leaves Controller unset, so the input component has to find the car's control
    // without help.
    EXPECT_EQ(ui.input->Controller, &u());
}

// The in-memory store starts empty and the fixture gives the slider no value, so 50 can only come
// from the control's own default.
TEST_F(DriverTest, ZoomWithNoStoredValueGivesFifty)
{
    EXPECT_EQ(ui.slider->value(), 50.0f);
    EXPECT_EQ(ui.camera->fieldOfView, 50.0f);
    // The fallback of -1 lies outside the slider's range, so a missing key cannot pass for a
    // stored zoom.
    EXPECT_EQ(prefs::Get(*world->store, keys::ZoomValue, -1.0f), 50.0f);
    ui.slider->SetValue(70.0f);
    EXPECT_EQ(ui.camera->fieldOfView, 70.0f);
    EXPECT_EQ(prefs::Get(*world->store, keys::ZoomValue, -1.0f), 70.0f);
}

TEST_F(DriverTest, BrakeWinsOverTheAcceleratorAndLightsUp)
{
    // Both pedals are down together. The checks follow a physics step, in which the control turns
    // the pedal flags into torque and body settings.
    ui.input->Forward(true);
    ui.input->Handbreak(true);
    world->Steps(1);
    EXPECT_EQ(world->controller().AccelInput(), 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wheel(i).brakeTorque, kMax) << i;
    // While the brake is held the body is fifteen times its normal 1000 and its drag is raised;
    // the mass has to return after the release, or the car would stay too heavy to drive.
    EXPECT_EQ(body().mass, 15000.0f);
    EXPECT_EQ(body().drag, 3.0f);
    EXPECT_TRUE(ui.breakLights->activeSelf());
    EXPECT_EQ(ui.breakPedal->transform().LocalScale(), u().bigvector);
    EXPECT_TRUE(hooks.inControl);

    ui.input->Handbreak(false);
    world->Steps(1);
    EXPECT_FALSE(ui.breakLights->activeSelf());
    EXPECT_EQ(body().mass, 1000.0f);
    EXPECT_EQ(ui.breakPedal->transform().LocalScale(), u().normalvector);
}

// The accelerator stays pressed from the first line to the last, so what stops the car from moving
// is the brake torque left on the wheels and not a missing input.
TEST_F(DriverTest, ReleasedBrakeHoldsInDriveUntilResetButNotInReverse)
{
    ui.input->Forward(true);
    ui.input->Handbreak(true);
    world->Steps(1);
    ui.input->Handbreak(false);
    world->Seconds(1.0f);
    // A second after the release the wheels still carry the full torque: in drive, letting go of
    // the brake does not free them.
    EXPECT_EQ(wheel(0).brakeTorque, kMax);
    EXPECT_LT(world->SpeedMph(), 0.5f);

    ui.input->ResetTyreTorques();
    // No step runs between the reset and this check, so the reset itself has to clear the torque.
    EXPECT_EQ(wheel(0).brakeTorque, 0.0f);
    EXPECT_FALSE(hooks.inControl);
    world->Seconds(1.0f);
    EXPECT_GT(world->SpeedMph(), 2.0f);

    ui.input->Handbreak(true);
    world->Seconds(1.0f);
    ui.input->Handbreak(false);
    // The brake is released as before, but now the car is in reverse, where one step is enough to
    // free the wheels without a reset.
    ui.input->ShiftGear();
    world->Steps(1);
    EXPECT_EQ(wheel(0).brakeTorque, 0.0f) << "a reverse step frees the wheels";
}

// A press plays the sound only when armed, and only a physics step with the brake released arms it
// again. Two presses without a step give 1, as does a release and press after held steps; release,
// step and press give 2.
TEST_F(DriverTest, BrakeSoundPlaysOncePerPress)
{
    u().HandBreak(true);
    u().HandBreak(true); // no physics step in between
    EXPECT_EQ(hooks.brakeSounds, 1);
    world->Steps(3); // still held: no step re-arms it
    u().HandBreak(false);
    u().HandBreak(true);
    EXPECT_EQ(hooks.brakeSounds, 1);
    u().HandBreak(false);
    world->Steps(1);
    u().HandBreak(true);
    EXPECT_EQ(hooks.brakeSounds, 2);
}

// Shifts set the drag at once: 3 into reverse, 0.1 into drive. A step without the accelerator then
// makes it 1, and pressing the pedal afterwards does not bring 0.1 back.
TEST_F(DriverTest, DragFollowsShiftsAndTheAccelerator)
{
    ui.input->ShiftGear();
    EXPECT_EQ(body().drag, 3.0f) << "into reverse";
    ui.input->ShiftGear();
    EXPECT_EQ(body().drag, 0.1f) << "into drive";
    world->Steps(1);
    EXPECT_EQ(body().drag, 1.0f) << "a step without the accelerator";
    ui.input->Forward(true);
    world->Steps(5);
    EXPECT_EQ(body().drag, 1.0f) << "pressing again keeps it";
    // Two shifts pass through reverse and end in drive. No step runs before the check, so the 0.1
    // is the shift's own value.
    ui.input->ShiftGear();
    ui.input->ShiftGear();
    EXPECT_EQ(body().drag, 0.1f);
}

TEST_F(DriverTest, ShiftingTogglesOnlyTheDriversSideIndicators)
{
    struct Case
    {
        int leftDrive;
        // Pointers to members let one loop body check either side by naming the fields of the
        // fixture's UI.
        GameObject* DrivingUi::*drive;
        GameObject* DrivingUi::*reverse;
        GameObject* DrivingUi::*otherDrive;
    };
    const Case cases[] = {
        {0, &DrivingUi::driveLeft, &DrivingUi::reverseLeft, &DrivingUi::driveRight},
        {1, &DrivingUi::driveRight, &DrivingUi::reverseRight, &DrivingUi::driveLeft},
    };
    for (const Case& k : cases)
    {
        // The side is stored after the car has been created, so the shift has to read the key when
        // it happens and not keep a copy from the start.
        prefs::Set(*world->store, keys::LeftDrive, k.leftDrive);
        const bool otherBefore = (ui.*k.otherDrive)->activeSelf();
        u().ShiftGear();
        EXPECT_EQ(u().gear, -0.35f);
        EXPECT_FALSE((ui.*k.drive)->activeSelf()) << k.leftDrive;
        EXPECT_TRUE((ui.*k.reverse)->activeSelf()) << k.leftDrive;
        EXPECT_TRUE(ui.mirror->activeSelf() && ui.mirrorPanel->activeSelf() &&
                    ui.reverseLights->activeSelf());
        // The second shift returns the car to drive, so the next case starts from the same gear.
        u().ShiftGear();
        EXPECT_EQ(u().gear, 1.0f);
        EXPECT_TRUE((ui.*k.drive)->activeSelf()) << k.leftDrive;
        EXPECT_FALSE((ui.*k.reverse)->activeSelf()) << k.leftDrive;
        EXPECT_FALSE(ui.mirror->activeSelf() || ui.mirrorPanel->activeSelf() ||
                     ui.reverseLights->activeSelf());
        EXPECT_EQ((ui.*k.otherDrive)->activeSelf(), otherBefore) << k.leftDrive;
    }
}

// In reverse the pedal's full 1 is scaled by the gear of -0.35. Against forward motion that
// becomes braking: with a brake torque of 1200, the wheel gets 0.35 * 1200 = 420.
TEST_F(DriverTest, ReverseWhileRollingForwardsBrakesFirst)
{
    world->controller().m_BrakeTorque = 1200.0f;
    body().SetVelocity(world->car.body->transform().Forward() * 4.0f); // about 9 mph
    ui.input->ShiftGear();
    ui.input->Forward(true);
    world->Steps(1);
    EXPECT_FLOAT_EQ(wheel(0).brakeTorque, 0.35f * 1200.0f);
    // The three seconds have to cover both slowing below 5 mph and then gathering speed backwards.
    world->Seconds(3.0f);
    // Once below 5 mph the same pedal reverses the car.
    EXPECT_EQ(wheel(0).brakeTorque, 0.0f);
    // The velocity is turned into the car's own axes, where negative z is backwards, so the check
    // does not depend on which way the car faces.
    EXPECT_LT(world->car.body->transform().InverseTransformDirection(body().velocity()).z, -0.5f);
}

// The hooks and the pedal's scale are checked without a physics step, so the press has to update
// them directly.
TEST_F(DriverTest, AcceleratorTellsCameraSoundAndPedal)
{
    ui.input->Forward(true);
    EXPECT_TRUE(u().canMove);
    EXPECT_TRUE(hooks.inControl);
    EXPECT_TRUE(hooks.racing);
    EXPECT_EQ(ui.racePedal->transform().LocalScale(), u().bigvector);
    ui.input->Forward(false);
    EXPECT_FALSE(hooks.inControl || hooks.racing || u().canMove);
    EXPECT_EQ(ui.racePedal->transform().LocalScale(), u().normalvector);
    // The camera hook can also be driven without the accelerator; the preceding release left
    // inControl false, so true here comes from this call.
    ui.input->StopCameraMove(true);
    EXPECT_TRUE(hooks.inControl);
}

TEST_F(DriverTest, SteeringComesFromTheAxisUnlessButtonsAreChosen)
{
    world->engine.input.SetVirtualAxis("Horizontal", 0.6f);
    world->Steps(1);
    EXPECT_FLOAT_EQ(u().h, 0.6f);
    EXPECT_FLOAT_EQ(wheel(0).steerAngle, 0.6f * world->controller().m_MaximumSteerAngle);

    // The axis still reads 0.6, so an h of -1 shows that the buttons replace the axis instead of
    // adding to it.
    u().Digitialinput = true;
    u().Steer(-1);
    world->Steps(2);
    EXPECT_EQ(u().h, -1.0f);
    EXPECT_FLOAT_EQ(wheel(1).steerAngle, -world->controller().m_MaximumSteerAngle);
}

// The gear alternates between 1 and -0.35, so a press handled twice ends where it began and fails
// just like a press that was missed.
TEST_F(DriverTest, GKeyShiftsOncePerPressWhateverTheFrameRuns)
{
    struct Case
    {
        float frameSeconds; // 0.04: two physics steps; 0.005: usually none
    };
    for (const Case& k : {Case{0.04f}, Case{0.005f}, Case{0.02f}})
    {
        const float before = u().gear;
        world->engine.input.KeyDown(engine::Key::G);
        world->engine.Frame(k.frameSeconds);
        world->engine.input.KeyUp(engine::Key::G);
        // A short frame may run no physics step, so two more follow the key's release: a shift
        // still pending must happen then, and one already done must not repeat.
        world->Steps(2);
        EXPECT_NE(u().gear, before) << k.frameSeconds;
    }
}

TEST_F(DriverTest, ResetAllResetsTheLevelControlsOutsideTheTutorial)
{
    u().HandBreak(true);
    world->Steps(1);
    u().RresetALL();
    EXPECT_FALSE(u().handBreak);
    EXPECT_EQ(wheel(2).brakeTorque, 0.0f);
    EXPECT_EQ(hooks.resets, 1);

    ui.input->Forward(true);
    ui.input->Handbreak(true);
    // The tutorial hook is registered in this fixture too, so the count stays 0 because of the
    // scene's name and not for want of a hook.
    ui.input->ShiftGear();
    EXPECT_EQ(hooks.tutorialSteps, 0);
}

TEST_F(DriverTest, ForwardLogsTheEngineStateAtDebugLevel)
{
    // The log level is shared by the whole process, so it is put back before the checks run.
    const engine::LogLevel was = engine::Log::GetLevel();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::LogCapture log;
    // No engine switch exists in this scene, so the flag that the message reports is set by hand.
    ui.input->engine = true;
    ui.input->Forward(true);
    ui.input->engine = false;
    ui.input->Forward(false);
    engine::Log::SetLevel(was);
    EXPECT_EQ(log.Count("value of engineTrue"), 1);
    EXPECT_EQ(log.Count("value of engineFalse"), 1);
    for (const engine::LogLine& line : log.Lines())
    {
        // Other messages may be captured as well; only those about the engine have to be at debug
        // level.
        if (line.message.starts_with("value of engine"))
        {
            EXPECT_EQ(line.level, engine::LogLevel::Debug) << "every pedal press would fill the info log";
        }
    }
}

class TutorialDriverTest : public DriverTest
{
protected:
    // The scene's name is the only difference from the base fixture, so changed results below come
    // from that name.
    TutorialDriverTest() : DriverTest(std::string(kTutorialSceneName)) {}
};

TEST_F(TutorialDriverTest, ControlsAdvanceTheTutorialAndShiftFreesTheWheels)
{
    ui.input->Forward(true);
    ui.input->Forward(false);
    ui.input->Handbreak(true);
    world->Steps(1);
    // Pressing, releasing and braking add three steps in total.
    EXPECT_EQ(hooks.tutorialSteps, 3);
    ui.input->ShiftGear();
    EXPECT_EQ(hooks.tutorialSteps, 4);
    // Here the shift itself lets go of the brake: the hand brake was not released first, and no
    // physics step runs before the wheels are checked.
    EXPECT_FALSE(u().handBreak);
    EXPECT_EQ(wheel(0).brakeTorque, 0.0f);
    ui.input->ResetTyreTorques();
    EXPECT_EQ(hooks.tutorialSteps, 4);

    u().RresetALL();
    EXPECT_EQ(hooks.resets, 0);
}

// Stands apart from the fixture because the zoom must be in the store before the control starts,
// and the fixture's wiring stores none.
TEST(DriverStoredZoom, SliderStartsAtTheStoredZoom)
{
    CarWorldOptions options;
    options.withDriverInput = true;
    engine::ui::Slider* slider = nullptr;
    options.wire = [&](engine::Scene& scene, CarParts& car)
    {
        // This is the world's own in-memory store. The value 35 lies within the slider's range of
        // 20 to 90, so the range cannot alter it.
        prefs::Set(scene.GetEngine().Store(), keys::ZoomValue, 35.0f);
        slider = &scene.CreateObject("FovSlider").AddComponent<engine::ui::Slider>();
        slider->SetRange(20.0f, 90.0f);
        car.userControl->fovSlider = slider;
    };
    CarWorld world(LoadAssetCar("civic.json"), options);
    world.Steps(1);
    EXPECT_EQ(slider->value(), 35.0f);
}

} // namespace
} // namespace kerbside::test
