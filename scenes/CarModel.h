#pragma once
// The look of a car in play: a low-poly body shaped from the car's data (its collision boxes give
// the size), with lamps that the driving rules switch (brake, reverse, headlights) and wheels that
// the car controller keeps on their colliders.
#include "engine/base/Math.h"
#include "vehicle/CarTuning.h"

#include <memory>

namespace engine
{
class GameObject;
class Material;
class Scene;
class Transform;
} // namespace engine

namespace kerbside
{

enum class CarStyle
{
    Hatchback, ///< the starting car
    Saloon,    ///< low and sleek
    Pickup,    ///< cab and open bed
    Suv        ///< tall and boxy
};

struct CarModel
{
    engine::GameObject* root = nullptr;          ///< child of the car body, at its origin
    std::shared_ptr<engine::Material> paint;     ///< the body's material; recolouring it repaints the car
    engine::GameObject* brakeLights = nullptr;   ///< glowing tail lamps, shown while braking
    engine::GameObject* reverseLights = nullptr; ///< white lamps, shown in reverse
    engine::GameObject* headlights = nullptr;    ///< spot lights, shown at night
};

/// Builds the body under parent, sized by the car's boxes, in the given paint.
CarModel BuildCarModel(engine::Scene& scene, engine::Transform& parent, const CarTuning& carTuning,
                       CarStyle style, const engine::Color& paint);

/// A show car's driver door on its hinge: a painted panel (in the model's paint) standing proud of the
/// body side, hinged at its front edge, with a dark opening behind it that shows once it swings out.
/// The object returned is the hinge, at rest (closed) with no rotation; turning it about its local y
/// by DoorOpenYaw degrees opens the door. Built for showroom cars only: the car that drives has none.
engine::GameObject& BuildCarDoor(engine::Scene& scene, const CarModel& model, const CarTuning& carTuning,
                                 CarStyle style);
/// The hinge's turn about y that opens the door fully, degrees.
inline constexpr float kDoorOpenYaw = 62.0f;

/// Gives a visual wheel object its tyre and rim, radius in metres; the rim faces outwards on the side.
void DressWheel(engine::Scene& scene, engine::GameObject& wheel, float radius, bool leftSide);

/// The style that suits a car file ("civic", "tesla", "truck", "prado").
CarStyle StyleForCar(std::string_view carFile);

} // namespace kerbside
