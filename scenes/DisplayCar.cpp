#include "scenes/DisplayCar.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "scenes/SceneKit.h"
#include "vehicle/CarComponents.h"
#include "vehicle/CarSpec.h"

#include <string>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Vec3;

DisplayCar BuildDisplayCar(engine::Scene& scene, engine::Transform* parent, const CarSpec& carSpec, CarStyle style,
                           const Color& paint)
{
    DisplayCar car;
    GameObject& root = scene.CreateObject("DisplayCar", parent);
    car.root = &root;
    car.model = BuildCarModel(scene, root.transform(), carSpec, style, paint);
    // Wheels where the car's axles put them, half way into their travel, and the body lifted so the
    // tyres stand on the floor.
    int index = 0;
    for (const AxleSpec* axle : {&carSpec.front, &carSpec.rear})
    {
        for (float side : {-1.0f, 1.0f})
        {
            GameObject& wheel = scene.CreateObject("Wheel" + std::to_string(index++), &root.transform());
            wheel.transform().SetLocalPosition(
                Vec3(side * axle->mount.x, axle->mount.y - 0.5f * axle->suspensionDistance, axle->mount.z));
            DressWheel(scene, wheel, axle->radius, side < 0.0f);
        }
    }
    const AxleSpec& front = carSpec.front;
    root.transform().SetLocalPosition(Vec3(0.0f, front.radius - (front.mount.y - 0.5f * front.suspensionDistance), 0.0f));
    car.show = &root.AddComponent<CarComponents>();
    car.show->frontLightEffects = car.model.headlights;
    car.show->brakeEffects = car.model.brakeLights;
    // The key switches the beams themselves, so a showroom can leave the lamps lit and the road dark.
    car.headlightKey = &root.AddComponent<on_off_light>();
    car.headlightKey->keyboard = engine::Key::H;
    if (car.model.headlights)
    {
        for (engine::Transform* beam : car.model.headlights->transform().Children())
        {
            if (auto* light = beam->gameObject().GetComponent<engine::Light>())
                car.headlightKey->lights.push_back(light);
        }
    }
    return car;
}

void BuildDisplayShowroom(engine::Scene& scene, const std::filesystem::path& assetsDir)
{
    engine::RenderSettings::For(scene).ApplyNight();
    GameObject& moon = scene.CreateObject("Moon");
    moon.transform().SetEulerAngles(Vec3(40.0f, -150.0f, 0.0f));
    auto& light = moon.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = Color{0.5f, 0.56f, 0.78f, 1};
    light.intensity = 0.45f;
    light.shadows = true;

    PlaceMesh(scene, "Floor", engine::Mesh::Plane(40.0f, 40.0f, 8.0f), Paint("showroom floor", Color{0.16f, 0.17f, 0.2f, 1}, 0.6f),
              Vec3(0.0f));

    std::optional<CarSpec> spec = LoadCarSpec((assetsDir / "cars" / "civic.json").string());
    BuildDisplayCar(scene, nullptr, spec.value_or(CarSpec{}), CarStyle::Hatchback, Color{0.85f, 0.12f, 0.1f, 1});

    GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    const Vec3 eye(4.6f, 1.9f, 6.4f), target(0.0f, 0.6f, 0.2f);
    camObject.transform().SetPosition(eye);
    camObject.transform().SetRotation(engine::LookRotation(glm::normalize(target - eye), Vec3(0, 1, 0)));
    auto& camera = camObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 45.0f;
    camera.backgroundColor = Color{0.03f, 0.04f, 0.08f, 1};
}

} // namespace kerbside
