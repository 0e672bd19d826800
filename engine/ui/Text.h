#pragma once
// A text label: a string in DejaVu Sans (or its bold), sized in canvas units, laid out inside the
// element's rect with alignment, word wrap and clipping, or shrunk to fit with best fit.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui
{

enum class TextAnchor : uint8_t
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalWrap : uint8_t
{
    Wrap,    ///< break lines at spaces (or inside a word longer than the width)
    Overflow ///< one line per '\n', running past the rect
};

enum class VerticalWrap : uint8_t
{
    Truncate, ///< lines that do not fit the rect's height are dropped
    Overflow  ///< all lines drawn, past the rect if need be
};

class Text : public Graphic
{
public:
    std::string text;       ///< UTF-8
    float fontSize = 36.0f; ///< canvas units (line height is about 1.16 of it)
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1.0f;           ///< multiple of the font's line height
    bool bestFit = false;               ///< shrink (or grow) between the sizes below to fit the rect
    float minSize = 10.0f;              ///< canvas units, best fit only
    float maxSize = 40.0f;              ///< canvas units, best fit only
    Color shadowColor = Color::Clear(); ///< alpha 0: no shadow
    Vec2 shadowOffset{0.0f, -2.0f};     ///< canvas units

    /// Labels let touches through by default: a finger on a button's label is the button's, and
    /// a score over the 3D view should not stop the camera turning.
    Text() { raycastTarget = false; }
};

} // namespace engine::ui
