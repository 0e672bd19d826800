#include "scenes/DisplayCar.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "vehicle/CarComponents.h"

namespace kerbside
{

namespace
{
constexpr float kShowBeamIntensity = 2.5f;
constexpr float kShowBeamRange = 7.0f; ///< m
} // namespace

ShowCar DressShowCar(engine::GameObject& car, const CarModel& model)
{
    ShowCar show;
    show.show = &car.AddComponent<CarComponents>();
    show.show->frontLightEffects = model.headlights;
    show.show->brakeEffects = model.brakeLights;
    // The blink shows and hides the beams' object; the key switches the beams themselves, so a
    // showroom can keep its floor dark while the tail lamps go on blinking.
    show.headlightKey = &car.AddComponent<on_off_light>();
    show.headlightKey->keyboard = engine::Key::H;
    if (model.headlights)
    {
        for (engine::Transform* beam : model.headlights->transform().Children())
        {
            if (auto* light = beam->gameObject().GetComponent<engine::Light>())
            {
                // Road beams would burn white pools into a lit showroom floor: a soft show light.
                light->intensity = kShowBeamIntensity;
                light->range = kShowBeamRange;
                show.headlightKey->lights.push_back(light);
            }
        }
    }
    return show;
}

} // namespace kerbside
