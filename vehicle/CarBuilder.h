#pragma once
// Builds a drivable car from its data: a body object with a Rigidbody, its BoxColliders and a
// CarController (and, for the player's car, a CarUserControl), four child objects with the wheel
// colliders, and four visual wheel objects the controller keeps on them.
#include "engine/base/Math.h"
#include "vehicle/CarTuning.h"

#include <array>
#include <string>

namespace engine
{
class GameObject;
class Rigidbody;
class Scene;
class WheelCollider;
} // namespace engine

namespace kerbside
{

class CarController;
class CarUserControl;

/// What BuildCar made; the objects belong to the scene.
struct CarParts
{
    engine::GameObject* body = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    CarController* controller = nullptr;
    CarUserControl* userControl = nullptr;             ///< null unless asked for
    std::array<engine::WheelCollider*, 4> wheels{};    ///< front left, front right, rear left, rear right
    std::array<engine::GameObject*, 4> wheelVisuals{}; ///< same order
};

struct CarBuildOptions
{
    std::string name = "Car";          ///< the body object's name
    engine::Vec3 position{0.0f};       ///< body origin, world metres
    engine::Quat rotation{1, 0, 0, 0}; ///< world
    bool withDriverInput = true;       ///< add CarUserControl (the player's car)
};

/// Names of the wheel objects, in wheel order.
inline constexpr std::array<const char*, 4> kWheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

CarParts BuildCar(engine::Scene& scene, const CarTuning& carTuning, const CarBuildOptions& options = {});

/// Copies the controller settings of a car's data onto a controller (as an editor would).
void ApplyControllerSetup(CarController& controller, const ControllerSetup& carTuning);
/// Copies one axle's wheel settings onto a wheel collider.
void ApplyAxleSetup(engine::WheelCollider& wheel, const AxleSetup& axle);

} // namespace kerbside
