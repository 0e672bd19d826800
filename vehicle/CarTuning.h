#pragma once
// One car as a designer tunes it: body shape and mass, wheels, suspension and tyres, and the car
// controller's settings. Loaded from a JSON file in assets/cars/ and checked once at load.
#include "engine/base/Math.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/CarController.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside
{

/// One box of the body's collision shape, in the body's local space.
struct CarBox
{
    engine::Vec3 center{0.0f}; ///< metres
    engine::Vec3 size{1.0f};   ///< metres, full size
};

/// The wheels of one axle; the left wheel mirrors the right one in x.
struct AxleSetup
{
    engine::Vec3 mount{0.8f, 0.4f, 1.3f}; ///< right wheel's centre at full extension, body-local metres
    float radius = 0.3f;                  ///< metres
    float mass = 20.0f;                   ///< kg
    float wheelDampingRate = 0.25f;       ///< N·m·s/rad
    float suspensionDistance = 0.2f;      ///< metres of travel
    float forceAppPointDistance = 0.0f;   ///< metres above the contact where tyre forces act
    engine::JointSpring suspensionSpring;
    engine::WheelFrictionCurve forwardFriction;
    engine::WheelFrictionCurve sidewaysFriction;
};

/// The car controller's per-car settings.
struct ControllerSetup
{
    CarDriveType driveType = CarDriveType::FourWheelDrive;
    engine::Vec3 centreOfMassOffset{0.0f};   ///< body-local metres
    float maximumSteerAngle = 30.0f;         ///< degrees (the player's setting replaces it in a level)
    float steerHelper = 0.5f;                ///< 0..1
    float tractionControl = 0.5f;            ///< 0..1
    float fullTorqueOverAllWheels = 2000.0f; ///< N·m
    float reverseTorque = 1000.0f;           ///< N·m per wheel
    float downforce = 100.0f;                ///< N per m/s
    SpeedType speedType = SpeedType::MPH;
    float topspeed = 200.0f;       ///< in speedType units
    float revRangeBoundary = 1.0f; ///< 0..1
    float slipLimit = 0.3f;        ///< forward slip
    float brakeTorque = 2000.0f;   ///< N·m per wheel
};

struct CarTuning
{
    std::string name;          ///< as the designer calls the car, for logs
    float mass = 1000.0f;      ///< kg (the driver input sets its own masses while driving)
    float drag = 0.1f;         ///< 1/s
    float angularDrag = 0.05f; ///< 1/s
    /// At least one: the lower body first, then the cabin; any further boxes (a pickup's bed, the low
    /// sill that meets kerbs and carries a braked car) only add to the collision shape.
    std::vector<CarBox> boxes;
    AxleSetup front; ///< wheels 0 (left) and 1 (right), steered
    AxleSetup rear;  ///< wheels 2 (left) and 3 (right)
    ControllerSetup controller;
};

/// Reads a car from JSON text; source names the file in messages. Absent fields keep their
/// defaults; a field of the wrong type or a value out of range fails with a message in error.
std::optional<CarTuning> ParseCarTuning(std::string_view json, std::string_view source,
                                        std::string* error = nullptr);
/// Reads a car file; failures are logged (tag "CarTuning") and give nullopt.
std::optional<CarTuning> LoadCarTuning(const std::string& path);

/// The file of main-menu car 1 to 4 (the starting car, then the cars behind "Tesla", "Truck" and
/// "Prado") inside the assets folder; index outside 1..4 gives the starting car.
std::string CarTuningPath(const std::string& assetDir, int carIndex);

} // namespace kerbside
