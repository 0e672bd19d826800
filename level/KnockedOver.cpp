/*
 * Turns off an obstacle's colliders once, on the first KnockDown; the m_down flag makes repeat
 * calls return at once.
 */
#include "level/KnockedOver.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace kerbside
{

void KnockedOver::KnockDown()
{
    if (m_down)
        return;
    m_down = true;
    m_colliders.clear();
    gameObject().GetComponentsInChildren<engine::Collider>(m_colliders);
    for (engine::Collider* collider : m_colliders)
        collider->SetEnabled(false);
}

} // namespace kerbside
