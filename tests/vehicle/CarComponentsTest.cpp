// The show cars' blinking lights, needles and read-outs, and the key toggles for lights and doors.
#include "vehicle/CarComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kerbside::test
{
namespace
{
using engine::GameObject;

// Runs an engine on one scene that the test supplies. The build functions capture the test's local
// pointers by reference and fill them in, so those locals are declared before the ShowWorld and
// outlive it.
struct ShowWorld
{
    explicit ShowWorld(std::function<void(engine::Scene&)> build)
    {
        engine.scenes.SetBuildList({{"MainMenu", std::move(build)}});
        engine.scenes.LoadSceneNow(0);
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    // At 0.02 seconds a frame, 50 frames make one second; the frame counts in the tests rest on
    // this.
    static constexpr float kFrame = 0.02f;
    // Declared before the engine, which is given a raw pointer to it: members are initialised in
    // this order and destroyed in reverse, so the store also outlives the engine.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
};

TEST(CarComponents, LightsBlinkTogetherEveryTwoSecondsAndTheReadOutsSweepUpAndDown)
{
    CarComponents* show = nullptr;
    GameObject *head = nullptr, *brake = nullptr;
    engine::ui::Text *speed = nullptr, *rpm = nullptr;
    engine::ui::Slider* bar = nullptr;
    ShowWorld w(
        [&](engine::Scene& scene)
        {
            head = &scene.CreateObject("Headlights");
            brake = &scene.CreateObject("BrakeLights");
            // Starts opposite to the headlights. If the blink merely flipped each lamp they would
            // stay opposite, so finding both on and later both off shows that they are set to one
            // state.
            brake->SetActive(false);
            GameObject& canvas = engine::ui::CreateCanvas(scene, "Canvas").gameObject();
            speed = &engine::ui::CreateUIObject(scene, "Speed", canvas).AddComponent<engine::ui::Text>();
            rpm = &engine::ui::CreateUIObject(scene, "Rpm", canvas).AddComponent<engine::ui::Text>();
            bar = &engine::ui::CreateUIObject(scene, "Bar", canvas).AddComponent<engine::ui::Slider>();
            // The sweep checked below reaches about 1960, so a top of 3000 leaves the bar free to
            // show it.
            bar->SetRange(0.0f, 3000.0f);
            show = &scene.CreateObject("ShowCar").AddComponent<CarComponents>();
            show->frontLightEffects = head;
            show->brakeEffects = brake;
            show->txtSpeed = speed;
            show->txtRPM = rpm;
            show->sliderRPM = bar;
        });
    w.Frames(50); // one second in: lights on, gauges half way up
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(brake->activeSelf());
    // stoi reads the leading number and throws if the text does not start with one. Speed moves
    // 100 a second, which is 2 a frame, so a tolerance of 3 allows for one frame of offset.
    EXPECT_NEAR(std::stoi(speed->text), 100, 3);
    EXPECT_NEAR(std::stoi(rpm->text), 1000, 30);
    w.Frames(48); // just before two seconds: at the top
    // 98 frames are 1.96 seconds, which gives 196 here and 1960 on the bar, two frames before the
    // sweep turns.
    EXPECT_NEAR(std::stoi(speed->text), 196, 4);
    EXPECT_NEAR(bar->value(), 1960.0f, 40.0f);
    w.Frames(52); // three seconds: both lamps off, gauges falling
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
    // One second past the top, 200 has dropped by 100. The tolerance of 8 is four frames' worth of
    // movement.
    EXPECT_NEAR(std::stoi(speed->text), 100, 8);
    w.Frames(100); // five seconds: on again, half way up from the bottom
    EXPECT_TRUE(head->activeSelf());
    // The number is the same as at three seconds, so it cannot tell rising from falling; the lamps
    // being on again is what separates the two moments.
    EXPECT_NEAR(std::stoi(speed->text), 100, 8);
}

// Angles are blended one by one as the transform reads them back (0..360): a needle resting at 10
// degrees whose mark is at 330, 40 degrees the other way past 0, swings up through 180 instead.
TEST(CarComponents, ANeedleWhoseWayCrossesZeroTurnsTheLongWayRoundAndStaysInItsRange)
{
    CarComponents* show = nullptr;
    engine::Transform* needle = nullptr;
    ShowWorld w(
        [&](engine::Scene& scene)
        {
            GameObject& n = scene.CreateObject("Needle");
            n.transform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
            needle = &n.transform();
            show = &scene.CreateObject("ShowCar").AddComponent<CarComponents>();
            show->SpeedNeedle = needle;
            // Both ends are equal, so the mark stays at 330 wherever the sweep stands and the
            // needle's movement comes from the smoothing alone.
            show->SpeedNeedleRotateRange = {330.0f, 330.0f};
            show->_NeedleSmoothing = 5.0f;
        });
    w.Frames(2);
    bool throughHalf = false;
    for (int i = 0; i < 100; ++i)
    {
        // Advances a single frame between readings, since the needle is between 90 and 270 only
        // while passing.
        w.Frames(1);
        const float z = needle->LocalEulerAngles().z;
        // Latched once true, because the needle leaves this window again before the loop ends. The
        // short way, from 10 down past 0 to 330, would never enter it.
        throughHalf = throughHalf || (z > 90.0f && z < 270.0f);
    }
    EXPECT_TRUE(throughHalf) << "the needle went the long way, through 180 degrees";
    EXPECT_NEAR(needle->LocalEulerAngles().z, 330.0f, 2.0f);
}

// The text, slider and needle fields are left unassigned, so the component has to run its updates
// without them.
TEST(CarComponents, AModelWithoutGaugesOnlyBlinks)
{
    CarComponents* show = nullptr;
    GameObject* head = nullptr;
    ShowWorld w(
        [&](engine::Scene& scene)
        {
            head = &scene.CreateObject("Headlights");
            show = &scene.CreateObject("ShowCar").AddComponent<CarComponents>();
            show->frontLightEffects = head;
        });
    w.Frames(150);
    EXPECT_FALSE(head->activeSelf());
    // The sweep value itself, 1 at three seconds, where the speed text of a car with gauges reads
    // about 100. The tolerance of 0.1 is five frames of 0.02.
    EXPECT_NEAR(show->rotateNeedles, 1.0f, 0.1f);
}

TEST(CarComponents, KeysSwitchTheLightsAndOpenAndCloseADoorFromItsUnsetState)
{
    engine::Light *a = nullptr, *b = nullptr;
    engine::Animator* door = nullptr;
    ShowWorld w(
        [&](engine::Scene& scene)
        {
            GameObject& lamps = scene.CreateObject("Lamps");
            a = &lamps.AddComponent<engine::Light>();
            b = &scene.CreateObject("Lamp2").AddComponent<engine::Light>();
            // One lamp starts on and the other off, so a single press must flip each by its own
            // state rather than give both the same one.
            b->SetEnabled(false);
            on_off_light& toggle = lamps.AddComponent<on_off_light>();
            toggle.lights = {a, b};
            toggle.keyboard = engine::Key::L;
            GameObject& doorObject = scene.CreateObject("Door");
            door = &doorObject.AddComponent<engine::Animator>();
            auto controller = std::make_shared<engine::AnimatorController>();
            // The door's state travels through this integer parameter, so the controller has to
            // declare it; the state needs no clip because only the parameter is read.
            controller->AddParameter(std::string(OpenElement::kParameter),
                                     engine::AnimatorParameterType::Int);
            controller->AddState("Closed", nullptr);
            door->controller = controller;
            doorObject.AddComponent<OpenElement>().keyboard = engine::Key::O;
        });
    // Lets a frame pass with no key down, to show that the parameter stays at 0 until the first
    // press.
    w.Frames(1);
    EXPECT_EQ(door->GetInteger(OpenElement::kParameter), 0);
    auto press = [&](engine::Key k)
    {
        w.engine.input.KeyDown(k);
        w.Frames(1);
        // The key is released for a frame of its own, so that the next press of the same key
        // counts as a new one.
        w.engine.input.KeyUp(k);
        w.Frames(1);
    };
    press(engine::Key::L);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());
    press(engine::Key::O);
    EXPECT_EQ(door->GetInteger(OpenElement::kParameter), 1);
    press(engine::Key::O);
    // From the unset 0 the presses give 1, 2, 1: after the first one the value alternates and does
    // not return to 0.
    EXPECT_EQ(door->GetInteger(OpenElement::kParameter), 2);
    press(engine::Key::O);
    EXPECT_EQ(door->GetInteger(OpenElement::kParameter), 1);
}

} // namespace
} // namespace kerbside::test
