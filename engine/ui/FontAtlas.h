#pragma once
// DejaVu Sans and DejaVu Sans Bold rasterised on demand into one glyph atlas (UI texture 1): each
// glyph is baked at the exact pixel size it is drawn at, so text stays crisp at any canvas scale.
// Metrics (advances, kerning) come straight from the font without touching the atlas, so measuring
// text for wrapping and best fit costs no atlas space.
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui
{

/// One glyph in the atlas. Pixel offsets are from the pen on the baseline, y up.
struct Glyph
{
    Vec2 uvMin{0.0f};  ///< top-left texel of the bitmap
    Vec2 uvMax{0.0f};  ///< bottom-right
    Vec2 offset{0.0f}; ///< pixels from the pen to the bitmap's bottom-left corner
    Vec2 size{0.0f};   ///< pixels; zero for blanks
    bool valid = false;
};

struct FontMetrics
{
    float ascent = 0.0f;     ///< pixels above the baseline
    float descent = 0.0f;    ///< pixels below (negative)
    float lineHeight = 0.0f; ///< baseline to baseline, pixels
};

class FontAtlas
{
public:
    /// Loads both faces from the given files; a missing file is logged and its text draws nothing.
    FontAtlas(const std::string& regularPath, const std::string& boldPath);
    FontAtlas();
    ~FontAtlas();

    bool IsLoaded(bool bold) const;
    FontMetrics Metrics(bool bold, float pixelSize) const;
    /// Advance of a codepoint in pixels, and the font's glyph index for kerning.
    float Advance(bool bold, float pixelSize, uint32_t codepoint, int& glyphIndex) const;
    /// Kerning between two glyph indices in pixels (usually negative or zero).
    float Kerning(bool bold, float pixelSize, int leftGlyph, int rightGlyph) const;

    /// The baked glyph at a whole pixel size, baked now if need be. Invalid when the atlas is full.
    const Glyph& GetGlyph(bool bold, int pixelSize, uint32_t codepoint);
    /// Set when a glyph did not fit; the painter resets the atlas and draws again.
    bool Overflowed() const { return m_overflowed; }
    /// Empties the atlas (keeping its white block) and bumps the texture version.
    void Reset();

    const UITexture& Texture() const { return m_texture; }
    /// Texture coordinate of a white texel, for solid shapes drawn in the same batch as text.
    Vec2 WhiteUV() const;

    /// Rasterises one codepoint at a pixel size into an 8-bit coverage bitmap (rows top down).
    /// For drawing letters into other atlases. False when the font is missing.
    bool Rasterize(bool bold, uint32_t codepoint, float pixelSize, std::vector<uint8_t>& out, int& width,
                   int& height, int& xOffset, int& yOffset) const;

private:
    struct Face;
    struct Metric
    {
        int glyphIndex;
        int advance; ///< font units
    };
    const Metric& MetricOf(bool bold, uint32_t codepoint) const;
    bool Allocate(int w, int h, int& x, int& y);

    std::unique_ptr<Face> m_faces[2];
    mutable std::unordered_map<uint64_t, Metric> m_metrics;
    mutable std::unordered_map<uint64_t, int> m_kerning; ///< font units per glyph pair
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    UITexture m_texture;
    std::vector<uint8_t> m_scratch;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_overflowed = false;
    Glyph m_invalid;
};

} // namespace engine::ui
