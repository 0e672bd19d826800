#include "level/CollisionDetection.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "level/GUIManager.h"
#include "level/course/CourseData.h"

namespace kerbside
{

void CollisionDetection::OnCollisionEnter(const engine::Collision& collision)
{
    // The body that was hit: an obstacle's own object, or its rigid body's when it has one.
    if (collision.rigidbody)
        Touched(collision.rigidbody->transform());
    else if (collision.gameObject)
        Touched(collision.gameObject->transform());
}

void CollisionDetection::OnTriggerEnter(engine::Collider& other) { Touched(other.transform()); }

void CollisionDetection::Touched(engine::Transform& other)
{
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(kObstacleTag))
        return;
    if (auto* animator = object.GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    if (GUIManager::Instance)
        GUIManager::Instance->GameOver();
}

} // namespace kerbside
