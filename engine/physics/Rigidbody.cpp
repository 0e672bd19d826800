// A Rigidbody is a view on its Bullet body while it is in a world, and keeps its own copies of
// velocity and centre of mass while it is not, so values set before the first step are kept.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine
{

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace
{

/// The Bullet body of a dynamic Rigidbody in its world, or null.
btRigidBody* Dynamic(const physics_detail::BodyRecord* r)
{
    // Tests the kinematic state last given to Bullet, not the isKinematic field, so a toggled flag
    // changes nothing here until it has been applied.
    return r && r->inWorld && !r->appliedKinematic ? r->body.get() : nullptr;
}

// Also returns kinematic bodies, so it suits reading state and waking; writes of motion go through
// Dynamic.
btRigidBody* Placed(const physics_detail::BodyRecord* r)
{
    return r && r->inWorld ? r->body.get() : nullptr;
}

// Bullet stores the inverse mass, and 0 there means immovable. An inverse of 0.5 gives 2 kg; an
// inverse of 0 gives 0 instead of a division by zero.
float MassOf(const btRigidBody& body)
{
    return body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f;
}

} // namespace

PhysicsWorld* Rigidbody::World() const
{
    return PhysicsWorld::Of(GetScene());
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = World())
        world->AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* world = World())
        world->RemoveBody(*this);
}

void Rigidbody::OnDestroy()
{
    OnDisable();
}

Vec3 Rigidbody::velocity() const
{
    if (btRigidBody* b = Placed(m_record))
        return FromBt(b->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(Vec3 v)
{
    // Stored even while Bullet owns the motion. For a placed kinematic body only this copy
    // changes, and velocity() keeps reading Bullet.
    m_velocity = v;
    if (btRigidBody* b = Dynamic(m_record))
    {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, which would otherwise stay
        // where it is.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const
{
    if (btRigidBody* b = Placed(m_record))
        return FromBt(b->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w)
{
    m_angularVelocity = w;
    if (btRigidBody* b = Dynamic(m_record))
    {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::SetCenterOfMass(Vec3 local)
{
    // One NaN or infinity here would spread into the body's pose, so the previous centre is kept.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
        return;
    m_centerOfMass = local;
    m_customCenterOfMass = true;
}

void Rigidbody::ResetCenterOfMass()
{
    m_customCenterOfMass = false;
    if (m_record)
        m_record->rebuild = true;
}

Vec3 Rigidbody::worldCenterOfMass() const
{
    // After SetCenterOfMass the Bullet body still has the old centre until the new one is applied.
    // Until then the answer comes from the transform: an unrotated object at (10, 0, 0) with local
    // centre (0, -0.5, 0) gives (10, -0.5, 0).
    if (btRigidBody* b = Placed(m_record); b && m_record->appliedCom == m_centerOfMass)
        return FromBt(b->getCenterOfMassPosition());
    return transform().Position() + transform().Rotation() * m_centerOfMass;
}

Vec3 Rigidbody::position() const
{
    return transform().Position();
}

Quat Rigidbody::rotation() const
{
    return transform().Rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    // Unlike velocities, forces are not kept for later: outside the world or on a kinematic body
    // the call is dropped.
    btRigidBody* b = Dynamic(m_record);
    if (!b)
        return;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass when it integrates, so multiplying first cancels it: 3 m/s² on 2
        // kg becomes 6 N.
        b->applyCentralForce(f * MassOf(*b));
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b->applyCentralImpulse(f * MassOf(*b));
        break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode)
{
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode)
{
    btRigidBody* b = Dynamic(m_record);
    if (!b)
        return;
    const btVector3 f = ToBt(force);
    // Bullet wants the offset from the centre of mass, not a world point. With the centre at (0,
    // 1, 0) and the point at (0, 1, 2), the arm is (0, 0, 2).
    const btVector3 arm = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode)
    {
    case ForceMode::Force:
        b->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // Mass cancels only in the linear part; the resulting spin still depends on the body's
        // inertia.
        b->applyForce(f * MassOf(*b), arm);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        b->applyImpulse(f * MassOf(*b), arm);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode)
{
    btRigidBody* b = Dynamic(m_record);
    if (!b)
        return;
    btVector3 t = ToBt(torque);
    // The mass-free modes scale by the body's inertia so the spin changes by the value given.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        t = b->getInvInertiaTensorWorld().inverse() * t;
    // A torque acts over the step, while a torque impulse changes the spin at once. With inertia 4
    // about the axis, a VelocityChange of 2 rad/s arrives here as an impulse of 8.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(t);
    else
        b->applyTorqueImpulse(t);
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode)
{
    AddTorque(rotation() * localTorque, mode);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const
{
    if (btRigidBody* b = Placed(m_record))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    // Same formula as Bullet's, on the stored copies: spin (0, 2, 0) and a point 3 m along x from
    // the centre add (0, 0, -6).
    return m_velocity + glm::cross(m_angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::MovePosition(Vec3 worldPosition)
{
    // Without a record there is nowhere to store a target for the step, so the transform moves at
    // once.
    if (!m_record)
    {
        transform().SetPosition(worldPosition);
        return;
    }
    // Only the latest target is held; another call before the step replaces it.
    m_record->hasMoveTarget = true;
    m_record->movePosition = worldPosition;
}

void Rigidbody::MoveRotation(Quat worldRotation)
{
    if (!m_record)
    {
        transform().SetRotation(worldRotation);
        return;
    }
    m_record->hasMoveRotation = true;
    m_record->moveRotation = glm::normalize(worldRotation);
}

void Rigidbody::Sleep()
{
    if (btRigidBody* b = Dynamic(m_record))
    {
        // Cleared first so the body does not resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp()
{
    // The forced form is needed for kinematic bodies, which Bullet's plain activate skips.
    if (btRigidBody* b = Placed(m_record))
        b->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    btRigidBody* b = Placed(m_record);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
