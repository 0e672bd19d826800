#pragma once
// The gameplay scene's car: which main-menu car is driven (the chosen one, or the temporary car the
// control schemes offer), fitting that car's wheel colliders and wheels to the car controller, and
// painting its body with the colour bought in the main-menu garage.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "garage/GarageData.h"

#include <array>
#include <memory>

namespace engine
{
class GameObject;
class Material;
class WheelCollider;
} // namespace engine

namespace kerbside
{

class CarController;

class CarSelectionManager : public engine::Behaviour
{
public:
    /// The scene's car selection, set on creation.
    static CarSelectionManager* instance;

    engine::Color color1, color2, color3, color4, color5, color6, color7, color8; ///< the main-menu paints
    kerbside::CarController* CarController = nullptr;       ///< the player car's physics controller
    engine::GameObject* Player = nullptr;                   ///< the player car object
    std::shared_ptr<engine::Material> TruckBody;            ///< the driven car's body material
    std::array<engine::WheelCollider*, 4> TruckColliders{}; ///< its wheel colliders, controller order
    std::array<engine::GameObject*, 4> TruckWheelHubs{};    ///< its visual wheels, same order
    engine::GameObject* Truck = nullptr;                    ///< the driven car's model
    int carIndex = 99;                                      ///< main-menu car being driven, 1 to 4

    /// Sets color1..color8 from the data.
    void SetColours(const GarageColours& colours);
    /// Colour 1..8 on the body; any other index does nothing.
    void SetColor(int index);
    /// Puts TruckColliders and TruckWheelHubs into the controller's wheel slots, then shows Player.
    void AssignCollidersAndWheels();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~CarSelectionManager() override;
};

} // namespace kerbside
