/*
 * Turns physics contacts on the car into failures. Collisions and triggers both lead to Touched,
 * which ignores untagged objects and repeats of one touch, starts the obstacle's animator and
 * calls GUIManager::GameOver to count the failure.
 */
#include "level/CollisionDetection.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "level/GUIManager.h"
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
    // Keeps the contact time fresh while the car rests on the obstacle, so the gap is measured
    // from the end of contact.
    if ((collision.rigidbody || collision.gameObject) && &HitObject(collision) == m_lastObstacle)
        m_lastContact = GetTime().time;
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
    const bool sameTouch = &object == m_lastObstacle && now - m_lastContact < kSameTouchSeconds;
    // Updated even for a repeat, so chatter extends the touch: hits at 10.0, 10.4 and 10.8 s count
    // once.
    m_lastObstacle = &object;
    m_lastContact = now;
    if (sameTouch)
        return;
    if (auto* animator = object.GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    if (GUIManager::Instance)
        GUIManager::Instance->GameOver();
}

} // namespace kerbside
