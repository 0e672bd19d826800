/*
 * Assembles one car in a scene from its tuning data. BuildCar makes the body and its Rigidbody
 * first, then the box colliders, then four wheel colliders with matching visual objects as
 * children, and last a CarController that receives both sets of wheels. The two Apply functions
 * copy settings only, so they also work on a controller or wheel that already exists.
 */
#include "vehicle/CarBuilder.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"

namespace kerbside
{

// Leaves the wheel arrays, m_MaxHandbrakeTorque and the running state as they are, so applying a
// setup again does not detach the wheels.
void ApplyControllerSetup(CarController& c, const ControllerSetup& carTuning)
{
    c.m_CarDriveType = carTuning.driveType;
    c.m_CentreOfMassOffset = carTuning.centreOfMassOffset;
    c.m_MaximumSteerAngle = carTuning.maximumSteerAngle;
    c.m_SteerHelper = carTuning.steerHelper;
    c.m_TractionControl = carTuning.tractionControl;
    c.m_FullTorqueOverAllWheels = carTuning.fullTorqueOverAllWheels;
    c.m_ReverseTorque = carTuning.reverseTorque;
    c.m_Downforce = carTuning.downforce;
    c.m_SpeedType = carTuning.speedType;
    c.m_Topspeed = carTuning.topspeed;
    c.m_RevRangeBoundary = carTuning.revRangeBoundary;
    c.m_SlipLimit = carTuning.slipLimit;
    c.m_BrakeTorque = carTuning.brakeTorque;
}

// The axle's mount is not copied here: it positions the wheel object, and BuildCar mirrors it for
// each side.
void ApplyAxleSetup(engine::WheelCollider& wheel, const AxleSetup& axle)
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

CarParts BuildCar(engine::Scene& scene, const CarTuning& carTuning, const CarBuildOptions& options)
{
    CarParts parts;
    engine::GameObject& body = scene.CreateObject(options.name);
    body.transform().SetPosition(options.position);
    body.transform().SetRotation(options.rotation);
    parts.body = &body;

    // The body comes first so the colliders and wheels below find it when they enter the world.
    parts.rigidbody = &body.AddComponent<engine::Rigidbody>();
    parts.rigidbody->mass = carTuning.mass;
    parts.rigidbody->drag = carTuning.drag;
    parts.rigidbody->angularDrag = carTuning.angularDrag;
    for (const CarBox& box : carTuning.boxes)
    {
        auto& collider = body.AddComponent<engine::BoxCollider>();
        collider.center = box.center;
        collider.size = box.size;
    }

    for (size_t i = 0; i < 4; ++i)
    {
        const AxleSetup& axle = i < 2 ? carTuning.front : carTuning.rear;
        const float side = i % 2 == 0 ? -1.0f : 1.0f; // left wheels at even indexes
        // Mirrors one mount per axle across the body. With a rear mount x of 0.8, index 2 lands at
        // -0.8 and index 3 at 0.8, so the data must hold the right-hand wheel's x.
        const engine::Vec3 mount(axle.mount.x * side, axle.mount.y, axle.mount.z);

        engine::GameObject& wheelObject = scene.CreateObject(kWheelNames[i], &body.transform());
        wheelObject.transform().SetLocalPosition(mount);
        auto& wheel = wheelObject.AddComponent<engine::WheelCollider>();
        ApplyAxleSetup(wheel, axle);
        parts.wheels[i] = &wheel;

        // The visual is a sibling of the collider's object, not its child, so moving one does not
        // move the other.
        engine::GameObject& visual =
            scene.CreateObject(std::string(kWheelNames[i]) + "Mesh", &body.transform());
        visual.transform().SetLocalPosition(mount);
        parts.wheelVisuals[i] = &visual;
    }

    parts.controller = &body.AddComponent<CarController>();
    ApplyControllerSetup(*parts.controller, carTuning.controller);
    // The arrays are copied by value, so the loop above must have filled them by now.
    parts.controller->m_WheelColliders = parts.wheels;
    parts.controller->m_WheelMeshes = parts.wheelVisuals;
    if (options.withDriverInput)
        parts.userControl = &body.AddComponent<CarUserControl>();
    return parts;
}

} // namespace kerbside
