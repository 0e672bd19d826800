#include "vehicle/CarComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace kerbside
{

namespace
{
void Show(engine::GameObject* object, bool shown)
{
    if (object && object->activeSelf() != shown)
        object->SetActive(shown);
}

engine::Vec3 LerpEach(const engine::Vec3& a, const engine::Vec3& b, float t)
{
    using engine::math::Lerp;
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
} // namespace

// ---- CarComponents -------------------------------------------------------------------------------

void CarComponents::Start()
{
    brakeEffectsOn = true;
    blink = true;
    frontLightsOn = true;
    if (SpeedNeedle)
        SpeedEulers = SpeedNeedle->LocalEulerAngles();
    if (RpmNeedle)
        RpmdEulers = RpmNeedle->LocalEulerAngles();
    StartCoroutine(WaitLights(kBlinkSeconds));
}

engine::Routine CarComponents::WaitLights(float seconds)
{
    for (;;)
    {
        co_await engine::WaitForSeconds(seconds);
        frontLightsOn = !frontLightsOn;
        brakeEffectsOn = !brakeEffectsOn;
    }
}

void CarComponents::TurnOnFrontLights()
{
    Show(frontLightEffects, frontLightsOn);
    // Not clamped: over many cycles of uneven frames the gauge may drift a little past 0 or 2.
    rotateNeedles += frontLightsOn ? GetTime().DeltaTime() : -GetTime().DeltaTime();
}

void CarComponents::TurnOnBackLights()
{
    Show(brakeEffects, brakeEffectsOn);
}

void CarComponents::TurnNeedle(engine::Transform& needle, const engine::Vec3& rest, const engine::Vec2& range)
{
    const engine::Vec3 target{rest.x, rest.y, engine::math::Lerp(range.x, range.y, rotateNeedles)};
    // The angles are blended one by one as the transform reads them back (0..360), so a needle whose
    // way to its mark crosses 0 degrees swings the long way round, as the show car always has.
    needle.SetLocalEulerAngles(
        LerpEach(needle.LocalEulerAngles(), target, GetTime().DeltaTime() * _NeedleSmoothing));
}

void CarComponents::Update()
{
    if (blink)
    {
        TurnOnFrontLights();
        TurnOnBackLights();
    }
    if (SpeedNeedle)
        TurnNeedle(*SpeedNeedle, SpeedEulers, SpeedNeedleRotateRange);
    if (RpmNeedle)
        TurnNeedle(*RpmNeedle, RpmdEulers, RpmNeedleRotateRange);
    if (txtSpeed)
        txtSpeed->text = std::to_string(static_cast<int>(rotateNeedles * 100.0f));
    if (txtRPM)
        txtRPM->text = std::to_string(static_cast<int>(rotateNeedles * 1000.0f));
    if (sliderRPM)
        sliderRPM->SetValue(rotateNeedles * 1000.0f);
}

// ---- on_off_light --------------------------------------------------------------------------------

void on_off_light::Update()
{
    if (!GetInput().GetKeyDown(keyboard))
        return;
    for (engine::Light* light : lights)
    {
        if (light)
            light->SetEnabled(!light->IsEnabled());
    }
}

// ---- OpenElement ---------------------------------------------------------------------------------

void OpenElement::Start()
{
    if (!Opening)
        Opening = gameObject().GetComponent<engine::Animator>();
}

void OpenElement::Update()
{
    if (!Opening || !GetInput().GetKeyDown(keyboard))
        return;
    // A parameter never set reads 0, which opens at the first press like a closed element.
    Opening->SetInteger(kParameter, Opening->GetInteger(kParameter) == kOpen ? kClosed : kOpen);
}

} // namespace kerbside
