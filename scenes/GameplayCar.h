#pragma once
// The player's car: the physics car, one body model per car of the garage list (the equipped one shown),
// lamps, wheels and the car record whose sensor decides the lives.
#include "scenes/CarModel.h"
#include "vehicle/CarBuilder.h"

#include <array>
#include <filesystem>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace kerbside
{
class CarItem;
struct CourseData;
struct GarageData;
} // namespace kerbside

namespace kerbside::gameplay
{

struct PlayerCar
{
    CarParts parts;
    std::vector<engine::GameObject*> bodies; ///< one per garage car, same order
    std::vector<CarModel> models;
    size_t shown = 0;        ///< the index of the body on show
    CarItem* item = nullptr; ///< the shown car's record
    std::array<engine::GameObject*, 4> headlights{};

    const CarModel& ShownModel() const { return models[shown]; }
};

PlayerCar BuildPlayerCar(engine::Scene& scene, const std::filesystem::path& assetsDir,
                         const GarageData& garage, const CourseData& course);

} // namespace kerbside::gameplay
