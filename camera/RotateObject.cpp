#include "camera/RotateObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace kerbside
{

engine::Quat RotateObject::StepRotation(float dt) const
{
    return engine::QuatFromEuler(rotation * static_cast<float>(speed) * dt);
}

// Looked up again each time, since a body may be added to or taken from a child while disabled.
void RotateObject::OnEnable()
{
    childRB = gameObject().GetComponentInChildren<engine::Rigidbody>();
}

void RotateObject::Update()
{
    if (childRB)
        return;
    const engine::Quat step = StepRotation(GetTime().deltaTime);
    engine::Transform& t = transform();
    if (space == Space::Self)
        t.SetLocalRotation(t.LocalRotation() * step);
    else
        t.SetRotation(step * t.Rotation());
}

// A body is turned once per physics step by the step's own time, from where it stands. A kinematic
// body follows its transform into the world step, which sweeps it and pushes what it meets; a
// dynamic one is moved through the body so the solver sees the turn.
void RotateObject::FixedUpdate()
{
    if (!childRB)
        return;
    const engine::Quat step = StepRotation(GetTime().DeltaTime());
    const engine::Quat now = childRB->rotation();
    const engine::Quat next = space == Space::Self ? now * step : step * now;
    if (childRB->isKinematic)
        childRB->transform().SetRotation(next);
    else
        childRB->MoveRotation(next);
}

} // namespace kerbside
