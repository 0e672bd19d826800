#include "level/ParkingSpot.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "level/GUIManager.h"
#include "level/Layers.h"
#include "level/LevelManager.h"
#include "vehicle/CarUserControl.h"

#include <array>
#include <cmath>

namespace kerbside
{

void ParkingSpot::Awake()
{
    m_area = GetComponent<engine::BoxCollider>();
    gameObject().layer = layers::kParkingSpot;
    layers::RestrictParkingSpotLayer(GetScene());
}

void ParkingSpot::OnTriggerStay(engine::Collider& other)
{
    if (IsParked(other))
        Report();
}

void ParkingSpot::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.collider && IsParked(*collision.collider))
        Report();
}

void ParkingSpot::Report()
{
    if (onParked)
    {
        onParked();
        return;
    }
    if (GUIManager::Instance)
        GUIManager::Instance->GameWin();
    if (CarUserControl::instance)
        CarUserControl::instance->HandBreak(true);
}

bool ParkingSpot::IsParked(const engine::Collider& other)
{
    // A failed car is held still by the level controller; standing in the bay then is not parking.
    if (LevelManager::instance && LevelManager::instance->failed)
        return false;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body)
        return false;
    if (glm::length(body->velocity()) > kParkedSpeed ||
        glm::length(body->angularVelocity()) > kParkedTurnRate)
        return false;
    m_colliders.clear();
    body->gameObject().GetComponentsInChildren<engine::Collider>(m_colliders);
    bool anySolid = false;
    for (const engine::Collider* collider : m_colliders)
    {
        if (collider->isTrigger || !collider->IsActiveAndEnabled())
            continue;
        anySolid = true;
        if (!InsideFootprint(*collider))
            return false;
    }
    return anySolid;
}

namespace
{
/// The eight corners of a collider's box in world space: a box collider's own box, or the world
/// bounds of any other shape.
std::array<engine::Vec3, 8> Corners(const engine::Collider& collider)
{
    std::array<engine::Vec3, 8> corners{};
    const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
    const engine::Vec3 centre = box ? box->center : collider.bounds().center;
    const engine::Vec3 half = box ? box->size * 0.5f : collider.bounds().extents;
    for (int i = 0; i < 8; ++i)
    {
        const engine::Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        const engine::Vec3 corner = centre + sign * half;
        corners[i] = box ? collider.transform().TransformPoint(corner) : corner;
    }
    return corners;
}
} // namespace

bool ParkingSpot::InsideFootprint(const engine::Collider& collider) const
{
    if (!m_area)
        return false;
    // Seen from above: the height of the trigger does not matter, only the painted footprint.
    const engine::Vec3 half = m_area->size * 0.5f;
    for (const engine::Vec3& world : Corners(collider))
    {
        const engine::Vec3 local = transform().InverseTransformPoint(world) - m_area->center;
        if (std::abs(local.x) > half.x || std::abs(local.z) > half.z)
            return false;
    }
    return true;
}

} // namespace kerbside
