#include "camera/StoreCameraMovement.h"

#include "engine/core/Engine.h"
#include "progress/CarItem.h"

namespace kerbside
{

StoreCameraMovement* StoreCameraMovement::Instance = nullptr;

StoreCameraMovement::~StoreCameraMovement()
{
    if (Instance == this)
        Instance = nullptr;
}

void StoreCameraMovement::Awake()
{
    Instance = this;
}

void StoreCameraMovement::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void StoreCameraMovement::MovetoGenral()
{
    GlideTo(GenralPoint);
}

void StoreCameraMovement::MovetoRim()
{
    GlideTo(RimPoint);
}

void StoreCameraMovement::MovetoDecale()
{
    GlideTo(DecalePoint);
}

// A new page while a glide runs takes over from where the camera is: two glides would fight.
void StoreCameraMovement::GlideTo(const engine::GameObject* point)
{
    if (!point)
        return;
    GetTweens().Kill(m_glide);
    engine::Transform* self = &transform();
    m_glide = GetTweens()
                  .To<engine::Vec3>([self] { return self->Position(); },
                                    [self](const engine::Vec3& p) { self->SetPosition(p); },
                                    point->transform().Position(), kGlideSeconds)
                  .SetTarget(&gameObject())
                  .Handle();
}

// After the tweens, so the look-at follows the glide within the same frame. The store hides every
// car but the one on display, so the first active car is the one to look at.
void StoreCameraMovement::LateUpdate()
{
    const CarItem* car = GetScene().FindObjectOfType<CarItem>();
    if (!car)
        return;
    const engine::Vec3 carPosition = car->transform().Position();
    if (carPosition != transform().Position())
        transform().LookAt(carPosition);
}

} // namespace kerbside
