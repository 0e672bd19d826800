#include "level/CollisionDetection.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "level/GUIManager.h"
#include "level/KnockedOver.h"
#include "level/course/CourseData.h"

namespace kerbside
{

engine::GameObject& CollisionDetection::HitObject(const engine::Collision& collision)
{
    // The body that was hit: its rigid body's object when it has one, else the collider's own.
    if (collision.rigidbody)
        return collision.rigidbody->gameObject();
    return *collision.gameObject;
}

void CollisionDetection::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.rigidbody || collision.gameObject)
        Touched(HitObject(collision));
}

void CollisionDetection::OnCollisionStay(const engine::Collision& collision)
{
    if (!collision.rigidbody && !collision.gameObject)
        return;
    auto contact = m_lastContact.find(&HitObject(collision));
    if (contact != m_lastContact.end())
        contact->second = GetTime().time;
}

void CollisionDetection::OnCollisionExit(const engine::Collision& collision)
{
    // Letting go is the last moment of contact: the moment apart is counted from here.
    OnCollisionStay(collision);
}

void CollisionDetection::OnTriggerEnter(engine::Collider& other)
{
    Touched(other.gameObject());
}

void CollisionDetection::Touched(engine::GameObject& object)
{
    if (!object.CompareTag(kObstacleTag))
        return;
    const double now = GetTime().time;
    auto [contact, first] = m_lastContact.try_emplace(&object, now);
    const bool sameTouch = !first && now - contact->second < kSameTouchSeconds;
    contact->second = now;
    if (sameTouch)
        return;
    if (auto* animator = object.GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    if (auto* knocked = object.GetComponent<KnockedOver>())
        knocked->KnockDown();
    lastTouched = &object;
    // Two obstacles met in the same step are one bump.
    if (now == m_lastCounted)
        return;
    m_lastCounted = now;
    if (GUIManager::Instance)
        GUIManager::Instance->GameOver();
}

} // namespace kerbside
