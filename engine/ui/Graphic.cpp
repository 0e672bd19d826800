/*
 * Multiplies a graphic's colour by its tint, and gives its object a RectTransform on attach, which
 * rectTransform relies on when it dereferences the lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui
{

RectTransform& Graphic::rectTransform() const
{
    return *gameObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const
{
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void Graphic::OnAttach()
{
    if (!gameObject().GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Image::SetFillAmount(float amount)
{
    // Infinity also becomes 0, not a full bar.
    m_fillAmount = std::isfinite(amount) ? math::Clamp01(amount) : 0.0f;
}

} // namespace engine::ui
