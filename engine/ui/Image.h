#pragma once
// A coloured rectangle or a sprite, optionally rounded (panels), shadowed and partly filled (progress
// bars, countdown rings).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprites.h"

namespace engine::ui
{

enum class ImageType : uint8_t
{
    Simple,
    Filled
};

enum class FillMethod : uint8_t
{
    Horizontal,
    Vertical,
    Radial360
};

/// Where a fill starts. Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: Bottom, Right,
/// Top or Left, as the numbers 0..3 designers use.
enum FillOrigin : int
{
    kFillOriginLeft = 0,
    kFillOriginRight = 1,
    kFillOriginBottom = 0,
    kFillOriginTop = 1,
    kRadialOriginBottom = 0,
    kRadialOriginRight = 1,
    kRadialOriginTop = 2,
    kRadialOriginLeft = 3
};

class Image : public Graphic
{
public:
    SpriteId sprite = kNoSprite; ///< none draws a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;          ///< see FillOrigin
    bool fillClockwise = true;   ///< radial fills only
    bool preserveAspect = false; ///< fit the sprite's shape inside the rect
    float cornerRadius = 0.0f;   ///< canvas units; rounded panels (plain colour only)
    DropShadow shadow;

    float fillAmount() const { return m_fillAmount; }
    /// 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine::ui
