#pragma once
// Show-car behaviours for the showrooms of the main menu and the garage. They animate a car model on
// their own and know nothing of driving: the driving car's brake and reverse lamps belong to
// CarUserControl, never to these.
//
//   CarComponents  head and brake lights blinking together in a two-second rhythm, with the
//                  speedometer and rev-counter needles, two read-outs and a bar sweeping up while
//                  the lights are on and back down while they are off (it does not read any speed)
//   on_off_light   a key switches a set of lights on and off
//   OpenElement    a key opens or closes a door, bonnet or boot through its animator's "EtatAnim"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

#include <string_view>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Light;
class Transform;
namespace ui
{
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class CarComponents : public engine::Behaviour
{
public:
    bool blink = true;          ///< drive the lights and gauges every frame
    bool frontLightsOn = true;  ///< headlight phase; also whether the gauges rise or fall
    bool brakeEffectsOn = true; ///< brake-light phase
    engine::GameObject* brakeEffects = nullptr;
    engine::GameObject* frontLightEffects = nullptr;
    engine::Transform* SpeedNeedle = nullptr; ///< optional
    engine::Transform* RpmNeedle = nullptr;   ///< optional
    engine::Vec2 SpeedNeedleRotateRange{
        0.0f}; ///< needle angle about local z at gauge 0 (x) and 1 (y), degrees
    engine::Vec2 RpmNeedleRotateRange{0.0f};
    engine::Vec3 SpeedEulers{0.0f}; ///< rest angles of the needles, degrees (x and y stay fixed)
    engine::Vec3 RpmdEulers{0.0f};
    float _NeedleSmoothing = 1.0f; ///< needle easing rate, per second
    float rotateNeedles = 0.0f;    ///< gauge value: climbs while the headlights are on, falls while off
    engine::ui::Text* txtSpeed = nullptr;    ///< optional read-out, gauge × 100
    engine::ui::Text* txtRPM = nullptr;      ///< optional read-out, gauge × 1000
    engine::ui::Slider* sliderRPM = nullptr; ///< optional bar, gauge × 1000

    static constexpr float kBlinkSeconds = 2.0f;

    void Start() override;
    void Update() override;

    void TurnOnFrontLights();
    void TurnOnBackLights();

private:
    engine::Routine WaitLights(float seconds);
    void TurnNeedle(engine::Transform& needle, const engine::Vec3& rest, const engine::Vec2& range);
};

class on_off_light : public engine::Behaviour
{
public:
    std::vector<engine::Light*> lights;
    engine::Key keyboard = engine::Key::L;

    void Update() override;
};

class OpenElement : public engine::Behaviour
{
public:
    engine::Animator* Opening = nullptr; ///< the animator on the same object, found before the first frame
    engine::Key keyboard = engine::Key::O;

    static constexpr std::string_view kParameter = "EtatAnim"; ///< 1 one way, 2 the other
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    void Start() override;
    void Update() override;
};

} // namespace kerbside
