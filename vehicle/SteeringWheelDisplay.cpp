#include "vehicle/SteeringWheelDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheel.h"
#include "vehicle/CarUserControl.h"

#include <algorithm>

namespace kerbside
{

void SteeringWheelDisplay::LateUpdate()
{
    engine::ui::SteeringWheel* w = wheel ? wheel : gameObject().GetComponent<engine::ui::SteeringWheel>();
    const CarUserControl* d = driver ? driver : CarUserControl::instance;
    // A held wheel, or one springing back from the finger, shows its own angle.
    if (!w || !d || w->IsHeld() || w->Angle() != 0.0f)
        return;
    engine::Transform& turned = w->wheelGraphic ? w->wheelGraphic->transform() : w->transform();
    const float degrees = std::clamp(d->h, -1.0f, 1.0f) * w->maxAngle;
    turned.SetLocalRotation(engine::AngleAxis(-degrees, engine::Vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace kerbside
