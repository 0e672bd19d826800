#pragma once
// Anything a canvas draws. A graphic's colour (with alpha) is multiplied by the tint its control
// gives it (pressed, disabled) and by the alpha of every CanvasGroup above it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine::ui
{

class RectTransform;

/// A soft shadow drawn under a graphic, offset in canvas units (negative y is below).
struct DropShadow
{
    bool enabled = false;
    Color color{0.0f, 0.0f, 0.0f, 0.35f};
    Vec2 offset{0.0f, -6.0f}; ///< canvas units
    float softness = 16.0f;   ///< canvas units of blur
};

class Graphic : public Component
{
public:
    Color color = Color::White();
    bool raycastTarget = true; ///< whether touches stop on this graphic

    RectTransform& rectTransform() const;

    /// Set by the control driving this graphic (pressed or disabled looks); multiplies color.
    Color tint = Color::White();
    /// color * tint, before CanvasGroup alpha.
    Color DrawColor() const;

    /// Alpha of color, as tweens and fades use it.
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

protected:
    void OnAttach() override;
};

} // namespace engine::ui
