#include "level/KnockedOver.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"

namespace kerbside
{

void KnockedOver::Update()
{
    if (m_down)
        return;
    engine::Animator* animator = fall ? fall : gameObject().GetComponent<engine::Animator>();
    if (!animator || !animator->IsEnabled())
        return;
    m_down = true;
    m_colliders.clear();
    gameObject().GetComponentsInChildren<engine::Collider>(m_colliders);
    for (engine::Collider* collider : m_colliders)
        collider->SetEnabled(false);
}

} // namespace kerbside
