#include "scenes/GameplayCar.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "garage/GarageData.h"
#include "level/CollisionDetection.h"
#include "level/Layers.h"
#include "level/course/CourseData.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kerbside::gameplay
{

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

namespace
{
constexpr std::array<const char*, 4> kCarSpecs{"civic", "tesla", "truck", "prado"};

CarSpec LoadSpec(const std::filesystem::path& assetsDir, const std::string& name)
{
    std::optional<CarSpec> carSpec = LoadCarSpec((assetsDir / "cars" / (name + ".json")).string());
    if (!carSpec)
    {
        engine::Log::Error("Gameplay", "car \"" + name + "\" cannot be loaded; using the starting car");
        carSpec = LoadCarSpec((assetsDir / "cars" / "civic.json").string());
    }
    return carSpec.value_or(CarSpec{});
}
} // namespace

PlayerCar BuildPlayerCar(Scene& scene, const std::filesystem::path& assetsDir, const GarageData& garage,
                         const CourseData& course)
{
    engine::ProgressStore& store = scene.GetEngine().Store();
    // The car that drives is the main-menu choice, or the temporary car while one is lent.
    int carIndex = prefs::Get(store, keys::TempCar, 0) == 1 ? prefs::Get(store, keys::TempCarIndex, 4)
                                                           : prefs::Get(store, keys::CarIndex, 1);
    carIndex = std::clamp(carIndex, 1, 4);
    CarSpec carSpec = LoadSpec(assetsDir, kCarSpecs[static_cast<size_t>(carIndex - 1)]);

    PlayerCar car;
    CarBuildOptions options;
    options.name = "Player";
    const float startY = 0.05f;
    options.position = Vec3(course.start.position.x, startY, course.start.position.y);
    options.rotation = engine::QuatFromEuler(Vec3(0.0f, course.start.yaw, 0.0f));
    car.parts = BuildCar(scene, carSpec, options);
    GameObject& body = *car.parts.body;
    body.tag = "Player";

    const int equipped = prefs::Get(store, keys::CarEquiped, 0);
    const size_t storeCount = std::max<size_t>(garage.storeCars.size(), 1);
    for (size_t i = 0; i < storeCount; ++i)
    {
        const std::string specName = i < garage.storeCars.size() ? garage.storeCars[i].carSpec : "civic";
        CarSpec look = specName == kCarSpecs[static_cast<size_t>(carIndex - 1)] ? carSpec : LoadSpec(assetsDir, specName);
        CarModel model = BuildCarModel(scene, body.transform(), look, StyleForCar(specName), garage.colours.mainMenuColours[0]);
        model.root->name = i < garage.storeCars.size() ? garage.storeCars[i].name : "Car";
        model.root->SetActive(static_cast<int>(i) == equipped);
        car.bodies.push_back(model.root);
        car.models.push_back(model);
        if (i < car.headlights.size())
            car.headlights[i] = model.headlights;
    }
    for (size_t w = 0; w < car.parts.wheelVisuals.size(); ++w)
    {
        if (car.parts.wheelVisuals[w] && car.parts.wheels[w])
            DressWheel(scene, *car.parts.wheelVisuals[w], car.parts.wheels[w]->radius, w % 2 == 0);
    }

    // The equipped car's record: its sensor decides the lives.
    car.shown = std::min(static_cast<size_t>(std::max(equipped, 0)), car.bodies.size() - 1);
    car.item = &car.bodies[car.shown]->AddComponent<CarItem>();
    if (car.shown < garage.storeCars.size())
        ApplyStoreCarEntry(*car.item, garage.storeCars[car.shown]);
    car.item->Body = car.bodies[car.shown];
    // The garage's paint and rims show on this car: its record recolours these two materials.
    car.item->BodyMaterial = car.models[car.shown].paint;
    car.item->RimMaterial = std::make_shared<engine::Material>("Rim", CarItem::RimColours()[0]);
    car.item->RimMaterial->SetFloat(engine::kGlossinessProperty, 0.7f);
    for (GameObject* wheel : car.parts.wheelVisuals)
    {
        if (!wheel)
            continue;
        for (engine::Transform* child : wheel->transform().Children())
            if (child->gameObject().name == "Rim")
                if (auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>())
                    renderer->SetSharedMaterial(car.item->RimMaterial);
    }

    body.AddComponent<CollisionDetection>();
    layers::SetLayerRecursively(body, layers::kPlayerCar);
    return car;
}

} // namespace kerbside::gameplay
