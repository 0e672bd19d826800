#pragma once
// A show car for the showrooms of the main menu and the garage: the car's body with its head and brake
// lights blinking together and its gauges sweeping (CarComponents), the headlights on a key
// (on_off_light, H). Nothing here drives: a show car has no physics and no driver. Also a small
// evening showroom with one show car, for stills and a look at the lights.
#include "engine/core/Math.h"
#include "scenes/CarModel.h"

#include <filesystem>

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace kerbside
{

class CarComponents;
class on_off_light;

struct DisplayCar
{
    engine::GameObject* root = nullptr;
    CarModel model;
    CarComponents* show = nullptr;
    on_off_light* headlightKey = nullptr;
};

/// A show car at the parent's origin facing +Z (or at the scene's origin when parent is null).
DisplayCar BuildDisplayCar(engine::Scene& scene, engine::Transform* parent, const CarSpec& carSpec, CarStyle style,
                           const engine::Color& paint);

/// An evening showroom floor with one show car (the first car of the garage) and a camera on it.
void BuildDisplayShowroom(engine::Scene& scene, const std::filesystem::path& assetsDir);

} // namespace kerbside
