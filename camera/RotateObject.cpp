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

// A body is turned by the physics step's own time, once per step, from where the body stands; a
// transform write would teleport it through whatever it touches.
void RotateObject::FixedUpdate()
{
    if (!childRB)
        return;
    const engine::Quat step = StepRotation(GetTime().DeltaTime());
    const engine::Quat now = childRB->rotation();
    childRB->MoveRotation(space == Space::Self ? now * step : step * now);
}

} // namespace kerbside
