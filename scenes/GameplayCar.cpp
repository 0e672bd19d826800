#include "scenes/GameplayCar.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "garage/GarageData.h"
#include "level/CollisionDetection.h"
#include "level/Layers.h"
#include "level/course/CourseData.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/Saturating.h"
#include "progress/SaveSystem.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kerbside::gameplay
{

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

namespace
{
CarTuning LoadTuning(const std::filesystem::path& assetsDir, const std::string& name)
{
    std::optional<CarTuning> carTuning = LoadCarTuning((assetsDir / "cars" / (name + ".json")).string());
    if (!carTuning)
    {
        engine::Log::Error("Gameplay", "car \"" + name + "\" cannot be loaded; using the starting car");
        carTuning = LoadCarTuning((assetsDir / "cars" / "civic.json").string());
    }
    return carTuning.value_or(CarTuning{});
}

bool Owned(const GarageData& garage, size_t index)
{
    if (index == 0)
        return true; // the starting car is always owned
    const StoreCarEntry& entry = garage.storeCars[index];
    // A quiet look for the file: the save system's own check treats a missing file as a fault and
    // reloads the scene, which in the level would reload it again and again while the file stays
    // missing (a store edited by hand can name such a car).
    const std::optional<std::filesystem::path> path = SaveSystem::PathFor(entry.name);
    std::error_code error;
    if (!path || !std::filesystem::exists(std::filesystem::symlink_status(*path, error)))
        return entry.unlocked;
    const std::optional<CarData> data = SaveSystem::LoadData(entry.name);
    return data && data->Unlocked;
}

size_t LevelCarIndex(engine::ProgressStore& store, const GarageData& garage)
{
    const int count = static_cast<int>(garage.storeCars.size());
    if (count == 0)
        return 0;
    // A lent car drives while it is lent, owned or not: that is what lending is.
    if (prefs::Get(store, keys::TempCar, 0) == 1)
    {
        const int lent = SaturatingSub(prefs::Get(store, keys::TempCarIndex, 4), 1);
        if (lent >= 1 && lent < count)
            return static_cast<size_t>(lent);
        engine::Log::Warning("Gameplay", "TempCarIndex " + std::to_string(SaturatingAdd(lent, 1)) +
                                             " names no car; driving the equipped car");
    }
    const int equipped = prefs::Get(store, keys::CarEquiped, 0);
    if (equipped >= 0 && equipped < count && Owned(garage, static_cast<size_t>(equipped)))
        return static_cast<size_t>(equipped);
    // The starting car is the first owned car, and always owned.
    engine::Log::Warning("Gameplay", "CarEquiped " + std::to_string(equipped) +
                                         " is not an owned car; driving " + garage.storeCars.front().name);
    return 0;
}
} // namespace

PlayerCar BuildPlayerCar(Scene& scene, const std::filesystem::path& assetsDir, const GarageData& garage,
                         const CourseData& course)
{
    engine::ProgressStore& store = scene.GetEngine().Store();
    // One car: the one whose body shows is the one whose physics drive.
    const size_t chosen = LevelCarIndex(store, garage);
    const std::string chosenTuning =
        chosen < garage.storeCars.size() ? garage.storeCars[chosen].carFile : "civic";
    CarTuning carTuning = LoadTuning(assetsDir, chosenTuning);

    PlayerCar car;
    CarBuildOptions options;
    options.name = "Player";
    const float startY = 0.05f;
    options.position = Vec3(course.start.position.x, startY, course.start.position.y);
    options.rotation = engine::QuatFromEuler(Vec3(0.0f, course.start.yaw, 0.0f));
    car.parts = BuildCar(scene, carTuning, options);
    GameObject& body = *car.parts.body;
    body.tag = "Player";

    const size_t storeCount = std::max<size_t>(garage.storeCars.size(), 1);
    for (size_t i = 0; i < storeCount; ++i)
    {
        const std::string carFile = i < garage.storeCars.size() ? garage.storeCars[i].carFile : "civic";
        CarTuning look = carFile == chosenTuning ? carTuning : LoadTuning(assetsDir, carFile);
        CarModel model = BuildCarModel(scene, body.transform(), look, StyleForCar(carFile),
                                       garage.colours.mainMenuColours[0]);
        model.root->name = i < garage.storeCars.size() ? garage.storeCars[i].name : "Car";
        model.root->SetActive(i == chosen);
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

    // The level car's record: its sensor decides the lives.
    car.shown = std::min(chosen, car.bodies.size() - 1);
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
