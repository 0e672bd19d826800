/*
 * Assembles a car in dependency order: the body object with its Rigidbody and boxes, then four
 * pairs of collider object and visual object, then the controller that ties them together. Both
 * wheel arrays use the order of kWheelNames, which the controller relies on to tell steered and
 * driven wheels apart. The returned CarParts only points at objects the scene owns.
 */
#include "vehicle/CarBuilder.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"

namespace kerbside
{

// Leaves the wheel arrays, the handbrake torque and the running state alone. The controller's
// Start reads the centre of mass offset and works out its first drive torque from these values, so
// they belong in place before it runs.
void ApplyControllerSpec(CarController& c, const ControllerSpec& carSpec)
{
    c.m_CarDriveType = carSpec.driveType;
    c.m_CentreOfMassOffset = carSpec.centreOfMassOffset;
    c.m_MaximumSteerAngle = carSpec.maximumSteerAngle;
    c.m_SteerHelper = carSpec.steerHelper;
    c.m_TractionControl = carSpec.tractionControl;
    c.m_FullTorqueOverAllWheels = carSpec.fullTorqueOverAllWheels;
    c.m_ReverseTorque = carSpec.reverseTorque;
    c.m_Downforce = carSpec.downforce;
    c.m_SpeedType = carSpec.speedType;
    c.m_Topspeed = carSpec.topspeed;
    c.m_RevRangeBoundary = carSpec.revRangeBoundary;
    c.m_SlipLimit = carSpec.slipLimit;
    c.m_BrakeTorque = carSpec.brakeTorque;
}

void ApplyAxleSpec(engine::WheelCollider& wheel, const AxleSpec& axle)
{
    wheel.radius = axle.radius;
    wheel.mass = axle.mass;
    wheel.wheelDampingRate = axle.wheelDampingRate;
    wheel.suspensionDistance = axle.suspensionDistance;
    wheel.forceAppPointDistance = axle.forceAppPointDistance;
    wheel.suspensionSpring = axle.suspensionSpring;
    wheel.forwardFriction = axle.forwardFriction;
    wheel.sidewaysFriction = axle.sidewaysFriction;
}

CarParts BuildCar(engine::Scene& scene, const CarSpec& carSpec, const CarBuildOptions& options)
{
    CarParts parts;
    engine::GameObject& body = scene.CreateObject(options.name);
    body.transform().SetPosition(options.position);
    body.transform().SetRotation(options.rotation);
    parts.body = &body;

    // The body comes first so the colliders and wheels below find it when they enter the world.
    parts.rigidbody = &body.AddComponent<engine::Rigidbody>();
    parts.rigidbody->mass = carSpec.mass;
    parts.rigidbody->drag = carSpec.drag;
    parts.rigidbody->angularDrag = carSpec.angularDrag;
    for (const CarBoxSpec& box : carSpec.boxes)
    {
        auto& collider = body.AddComponent<engine::BoxCollider>();
        collider.center = box.center;
        collider.size = box.size;
    }

    for (size_t i = 0; i < 4; ++i)
    {
        const AxleSpec& axle = i < 2 ? carSpec.front : carSpec.rear;
        const float side = i % 2 == 0 ? -1.0f : 1.0f; // left wheels at even indexes
        // The data holds the right-hand mount and the left one is mirrored: with mount.x = 0.8,
        // index 2 takes the rear axle and lands at x = -0.8.
        const engine::Vec3 mount(axle.mount.x * side, axle.mount.y, axle.mount.z);

        engine::GameObject& wheelObject = scene.CreateObject(kWheelNames[i], &body.transform());
        wheelObject.transform().SetLocalPosition(mount);
        auto& wheel = wheelObject.AddComponent<engine::WheelCollider>();
        ApplyAxleSpec(wheel, axle);
        parts.wheels[i] = &wheel;

        // Parented to the body, not to the collider's object, which lets UpdateWheelPoses place it
        // directly in the body's frame.
        engine::GameObject& visual =
            scene.CreateObject(std::string(kWheelNames[i]) + "Mesh", &body.transform());
        visual.transform().SetLocalPosition(mount);
        parts.wheelVisuals[i] = &visual;
    }

    parts.controller = &body.AddComponent<CarController>();
    ApplyControllerSpec(*parts.controller, carSpec.controller);
    // Must be filled before the controller's Start, which reaches the body through wheel 0 to set
    // the centre of mass and skips that when the slot is null.
    parts.controller->m_WheelColliders = parts.wheels;
    parts.controller->m_WheelMeshes = parts.wheelVisuals;
    if (options.withDriverInput)
        parts.userControl = &body.AddComponent<CarUserControl>();
    return parts;
}

} // namespace kerbside
