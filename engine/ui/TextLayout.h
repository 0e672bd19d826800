#pragma once
// Lays a Text's string out in a rectangle, in pixels: line breaking (explicit '\n' and word wrap),
// kerning, alignment, vertical truncation and best fit. Pure apart from the glyph cache, so tests
// can check layouts without drawing.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::ui
{

class FontAtlas;

struct TextStyle
{
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1.0f;
};

struct LaidGlyph
{
    uint32_t codepoint;
    Vec2 pen; ///< pixels: the glyph's pen position on its baseline
    int line; ///< 0 is the first (top) line
};

struct LaidLine
{
    float width = 0.0f;    ///< pixels
    float left = 0.0f;     ///< pixels, x of the first pen position
    float baseline = 0.0f; ///< pixels
};

struct TextLayout
{
    int pixelSize = 0; ///< the size laid out (best fit picks it)
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines; ///< only the lines kept
    bool truncated = false;      ///< lines were dropped for want of height
    float height = 0.0f;         ///< pixels of the kept lines

    void Clear()
    {
        glyphs.clear();
        lines.clear();
        truncated = false;
        height = 0.0f;
    }
};

/// Lays out text at pixelSize inside rect (pixels). Keeps out's capacity.
void LayOutText(FontAtlas& fonts, std::string_view text, int pixelSize, const TextStyle& style,
                const Rect& rect, TextLayout& out);

/// Best fit: the largest whole pixel size in [minPixels, maxPixels] at which the text fits rect
/// without truncation or lines wider than the rect; minPixels when none fits.
int BestFitPixelSize(FontAtlas& fonts, std::string_view text, int minPixels, int maxPixels,
                     const TextStyle& style, const Rect& rect, TextLayout& scratch);

/// Decodes UTF-8 into codepoints (bad bytes become U+FFFD). Keeps out's capacity.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

} // namespace engine::ui
