/*
 * Start records the camera's local place; LateUpdate turns it into a world-space goal, casts a ray
 * there from above the target and sets the camera along that line.
 */
#include "camera/CameraClearView.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace kerbside
{

void CameraClearView::Start()
{
    m_rest = transform().LocalPosition();
}

void CameraClearView::LateUpdate()
{
    if (!target)
        return;
    const engine::Transform* mount = transform().Parent();
    // Built from the rest place, since the camera's current position may already be pulled in.
    const engine::Vec3 wanted = mount ? mount->TransformPoint(m_rest) : m_rest;
    const engine::Vec3 focus = target->Position() + engine::Vec3(0.0f, focusHeight, 0.0f);
    const engine::Vec3 line = wanted - focus;
    const float full = glm::length(line);
    if (full < 1e-3f)
        return;
    const engine::Vec3 along = line / full;
    float allowed = full;
    engine::RaycastHit hit;
    // With the defaults, a hit at 5 m allows 4.6, while one at 2 m gives 1.6, raised to 2.5. The
    // inner min keeps the bounds of std::clamp in order when full is below nearest.
    if (engine::physics::Raycast(GetScene(), focus, along, full, hit, blockers))
        allowed = std::clamp(hit.distance - margin, std::min(nearest, full), full);
    // In at once, so the car is never hidden for a frame; out gently, so the view does not jump.
    if (m_distance < 0.0f || allowed < m_distance)
        m_distance = allowed;
    else
        m_distance = std::min(allowed, m_distance + returnSpeed * GetTime().deltaTime);
    if (m_distance >= full)
        transform().SetLocalPosition(m_rest);
    else
        transform().SetPosition(focus + along * m_distance);
}

} // namespace kerbside
