/*
 * Turns finger movement into steering. The wheel's pointer handlers only change its angle and
 * holder; once a frame Update springs a released wheel back and Publish then turns the graphic,
 * drives the axis and reports a changed value. SteerButton has no angle and acts directly in its
 * pointer handlers. Both write the same virtual axis.
 */
#include "engine/ui/SteeringWheel.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui
{

namespace
{
constexpr const char* kAxis = "Horizontal";
}

float SteeringWheel::Value() const
{
    return maxAngle > 0.0f ? math::Clamp(m_angle / maxAngle, -1.0f, 1.0f) : 0.0f;
}

bool SteeringWheel::PointerAngle(Vec2 screenPos, float& degrees) const
{
    const RectTransform& rt = rectTransform();
    Rect local = rt.LocalRect();
    Affine2 m = rt.LocalToScreen();
    Vec2 centre = m.Apply(local.Center());
    Vec2 d = screenPos - centre;
    // Radius on screen from the rect's shorter side; the wheel's own turn does not change it.
    float radius = 0.5f * std::min(local.size.x * glm::length(m.axisX), local.size.y * glm::length(m.axisY));
    // The second test covers a zero dead zone or an empty rect, where the direction would be
    // undefined at the centre.
    if (glm::length(d) <= deadZone * radius || glm::length(d) < 1e-3f)
        return false;
    degrees = std::atan2(d.y, d.x) * math::kRadToDeg;
    return true;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e)
{
    if (IsHeld())
        return; // one hand on the wheel; a second finger is ignored
    // The finger takes the wheel even in the dead zone; turning then starts once it has left it.
    m_finger = e.fingerId;
    m_hasPointerAngle = PointerAngle(e.position, m_lastPointerAngle);
}

void SteeringWheel::OnDrag(const PointerEventData& e)
{
    if (e.fingerId != m_finger)
        return;
    float a;
    if (!PointerAngle(e.position, a))
    {
        // Through the centre the angle is meaningless; pick up afresh once the finger leaves it.
        m_hasPointerAngle = false;
        return;
    }
    // Only the change of angle counts, so grabbing the rim never makes the wheel jump. From 90 to
    // 80 degrees on screen is a clockwise move and adds 10. DeltaAngle handles the jump between
    // 180 and -180.
    if (m_hasPointerAngle)
        SetAngle(m_angle - math::DeltaAngle(m_lastPointerAngle, a)); // screen angles run anticlockwise
    m_lastPointerAngle = a;
    m_hasPointerAngle = true;
}

void SteeringWheel::OnPointerUp(const PointerEventData& e, bool)
{
    // The angle is kept; Update brings it back.
    if (e.fingerId == m_finger)
        m_finger = kNoFinger;
}

void SteeringWheel::SetAngle(float degrees)
{
    float limit = std::max(maxAngle, 0.0f);
    // Turning past the limit is not stored up, so the wheel answers at once when turned back.
    m_angle = std::isfinite(degrees) ? math::Clamp(degrees, -limit, limit) : 0.0f;
}

void SteeringWheel::Update()
{
    Selectable::Update();
    // Unscaled time keeps the return speed independent of the game's time scale: 360 degrees at
    // 720 per second takes half a second.
    if (!IsHeld() && m_angle != 0.0f)
        m_angle = math::MoveTowards(m_angle, 0.0f, std::max(returnSpeed, 0.0f) * GetTime().unscaledDeltaTime);
    Publish();
}

void SteeringWheel::Publish()
{
    Transform& turned = wheelGraphic ? wheelGraphic->transform() : transform();
    turned.SetLocalRotation(AngleAxis(-m_angle, Vec3(0.0f, 0.0f, 1.0f)));
    float v = Value();
    if (feedAxis)
    {
        // The axis is held until the wheel is back at zero, not just until release.
        if (IsHeld() || m_angle != 0.0f)
        {
            GetInput().SetVirtualAxis(kAxis, v);
            m_feeding = true;
        }
        else if (m_feeding)
        {
            // At rest the wheel lets go of the axis so the keyboard steers.
            GetInput().ClearVirtualAxis(kAxis);
            m_feeding = false;
        }
    }
    if (v != m_lastValue)
    {
        m_lastValue = v;
        onValueChanged.Invoke(v);
    }
}

void SteeringWheel::OnDisable()
{
    Selectable::OnDisable();
    m_finger = kNoFinger;
    m_angle = 0.0f;
    if (m_feeding)
    {
        // Cleared here as well, so a wheel disabled mid-turn leaves no steering behind.
        GetInput().ClearVirtualAxis(kAxis);
        m_feeding = false;
    }
    m_lastValue = 0.0f;
}

void SteerButton::OnPointerDown(const PointerEventData&)
{
    // Only the first finger down and the last one up act, so a second finger neither repeats nor
    // ends the steering.
    if (PressCount() != 1)
        return;
    onSteer.Invoke(direction);
    if (feedAxis)
        GetInput().SetVirtualAxis(kAxis, direction);
    // Shows the press now instead of at the next Update.
    ApplyTint();
}

void SteerButton::OnPointerUp(const PointerEventData&, bool)
{
    if (PressCount() != 0)
        return;
    onSteer.Invoke(0.0f);
    if (feedAxis)
        GetInput().ClearVirtualAxis(kAxis);
    ApplyTint();
}

} // namespace engine::ui
