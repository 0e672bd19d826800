/*
 * Works out whether a control may be used and tints its graphics to suit. The tint is recomputed
 * on each Update, so a change to a CanvasGroup higher up shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

bool Selectable::IsInteractable() const
{
    if (!interactable)
        return false;
    // Starts at the control's own object, so a CanvasGroup there counts too.
    for (const Transform* t = &transform(); t; t = t->Parent())
    {
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    }
    return true;
}

RectTransform& Selectable::rectTransform() const
{
    return *gameObject().GetComponent<RectTransform>();
}

void Selectable::OnAttach()
{
    // rectTransform() dereferences the component unchecked and relies on this.
    if (!gameObject().GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Selectable::ApplyTint()
{
    bool enabled = IsInteractable();
    // Disabled wins over pressed.
    if (Graphic* g = targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>())
        g->tint = !enabled ? colors.disabled : m_pressCount > 0 ? colors.pressed : colors.normal;
    Color content{1.0f, 1.0f, 1.0f, enabled ? 1.0f : colors.disabled.a};
    for (Graphic* g : contentGraphics)
        g->tint = content;
}

void Selectable::Update()
{
    ApplyTint();
}

void Selectable::OnDisable()
{
    // Released before tinting, so the tint uses the press count left afterwards.
    EventSystem::ReleaseControl(*this);
    ApplyTint();
}

} // namespace engine::ui
