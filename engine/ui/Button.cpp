#include "engine/ui/Button.h"

namespace engine::ui
{

void Button::OnPointerDown(const PointerEventData&)
{
    // A second finger on a held button changes nothing: the pedal is already down.
    if (PressCount() == 1)
        onPress.Invoke();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&, bool inside)
{
    if (PressCount() == 0)
        onRelease.Invoke();
    if (inside && IsInteractable() && IsActiveAndEnabled())
        onClick.Invoke();
    ApplyTint();
}

void Button::OnPointerCancel(const PointerEventData&)
{
    if (PressCount() == 0)
        onRelease.Invoke();
    ApplyTint();
}

void Button::Click()
{
    if (IsInteractable() && IsActiveAndEnabled())
        onClick.Invoke();
}

} // namespace engine::ui
