/*
 * Loads a regular and a bold font, measures text from them, and bakes glyph bitmaps into one
 * square RGBA texture as they are first asked for. Advances and kerning are cached in font units,
 * so an entry serves any pixel size, while baked glyphs are cached per size. A new glyph gets its
 * place from a shelf allocator that only moves forward, so space comes back only through Reset,
 * which clears the glyph cache and the alpha together. Once a glyph finds no room, the overflow
 * flag stays set until then.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/base/Log.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

// Static so the font code stays private to this file and no other library's copy can clash.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef KERBSIDE_FONT_REGULAR
#define KERBSIDE_FONT_REGULAR "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef KERBSIDE_FONT_BOLD
#define KERBSIDE_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace engine::ui
{

namespace
{
constexpr int kAtlasSize = 1024;
constexpr int kWhiteBlock = 4; ///< a white square in the corner for solid shapes
// Empty texels between neighbours, so filtering at a glyph's edge does not pick up the next one's
// coverage.
constexpr int kPad = 1;
constexpr const char* kTag = "UI";
} // namespace

struct FontAtlas::Face
{
    // The whole font file; info points into this buffer, so it must stay unchanged as long as info
    // is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f; ///< pixels per font unit at pixel size 1
    int ascent = 0, descent = 0, lineGap = 0;
};

FontAtlas::FontAtlas() : FontAtlas(KERBSIDE_FONT_REGULAR, KERBSIDE_FONT_BOLD) {}

FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath)
{
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i)
    {
        std::ifstream file(*paths[i], std::ios::binary);
        auto face = std::make_unique<Face>();
        // A file that cannot be opened reads as empty, which ends the check below before stb sees
        // the data and leaves this slot null.
        face->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(),
                                                  stbtt_GetFontOffsetForIndex(face->data.data(), 0)))
        {
            Log::Error(kTag, "Font not loaded: " + *paths[i]);
            continue;
        }
        face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        m_faces[i] = std::move(face);
    }
    m_texture.width = m_texture.height = kAtlasSize;
    m_texture.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    for (size_t p = 0; p < m_texture.rgba.size(); p += 4)
        m_texture.rgba[p] = m_texture.rgba[p + 1] = m_texture.rgba[p + 2] = 255; // white, coverage in alpha
    m_metrics.reserve(512);
    m_kerning.reserve(2048);
    m_glyphs.reserve(1024);
    Reset();
}

// Defined here because unique_ptr needs the complete Face to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::IsLoaded(bool bold) const
{
    return m_faces[bold ? 1 : 0] != nullptr;
}

FontMetrics FontAtlas::Metrics(bool bold, float pixelSize) const
{
    const Face* f = m_faces[bold ? 1 : 0].get();
    if (!f)
        return {};
    float s = f->emScale * pixelSize;
    // descent is negative, so subtracting it adds height: 1900, -500 and a gap of 100 at scale
    // 0.01 give 19, -5 and 25.
    return {f->ascent * s, f->descent * s, (f->ascent - f->descent + f->lineGap) * s};
}

// Looks a glyph up in the font once and keeps the result unscaled. The face must be loaded;
// callers test that first. The returned reference survives later inserts, since unordered_map does
// not move its elements.
const FontAtlas::Metric& FontAtlas::MetricOf(bool bold, uint32_t codepoint) const
{
    uint64_t key = (static_cast<uint64_t>(bold) << 32) | codepoint;
    auto it = m_metrics.find(key);
    if (it != m_metrics.end())
        return it->second;
    const Face& f = *m_faces[bold ? 1 : 0];
    Metric m{stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint)), 0};
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, m.glyphIndex, &m.advance, &lsb);
    return m_metrics.emplace(key, m).first->second;
}

float FontAtlas::Advance(bool bold, float pixelSize, uint32_t codepoint, int& glyphIndex) const
{
    const Face* f = m_faces[bold ? 1 : 0].get();
    glyphIndex = 0;
    if (!f)
        return 0.0f;
    const Metric& m = MetricOf(bold, codepoint);
    glyphIndex = m.glyphIndex;
    return m.advance * f->emScale * pixelSize;
}

float FontAtlas::Kerning(bool bold, float pixelSize, int leftGlyph, int rightGlyph) const
{
    const Face* f = m_faces[bold ? 1 : 0].get();
    // Index 0 is the font's missing glyph, and what Advance reports without a font; neither is
    // kerned.
    if (!f || leftGlyph <= 0 || rightGlyph <= 0)
        return 0.0f;
    uint64_t key = (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(leftGlyph) << 24) |
                   static_cast<uint64_t>(rightGlyph);
    auto it = m_kerning.find(key);
    int units;
    if (it != m_kerning.end())
        units = it->second;
    else
        units =
            m_kerning.emplace(key, stbtt_GetGlyphKernAdvance(&f->info, leftGlyph, rightGlyph)).first->second;
    return units * f->emScale * pixelSize;
}

// Finds room for a w by h bitmap, opening a new row when the current one is too short. After Reset
// a 10 by 12 glyph lands at (5, 1) and moves m_shelfX to 15. If 12 stays the tallest, the next row
// starts at 0 + 12 + 1 = 13 and its glyphs at y 14.
bool FontAtlas::Allocate(int w, int h, int& x, int& y)
{
    // Shelf packing: glyphs of one size come in runs, so rows waste little.
    if (m_shelfX + w + kPad > kAtlasSize)
    {
        m_shelfY += m_shelfHeight + kPad;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (w + kPad > kAtlasSize || m_shelfY + h + kPad > kAtlasSize)
        return false;
    x = m_shelfX + kPad;
    y = m_shelfY + kPad;
    m_shelfX += w + kPad;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

const Glyph& FontAtlas::GetGlyph(bool bold, int pixelSize, uint32_t codepoint)
{
    uint64_t key =
        (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixelSize & 0x7fff) << 32) | codepoint;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;
    const Face* f = m_faces[bold ? 1 : 0].get();
    if (!f || pixelSize <= 0)
        return m_invalid;
    float s = f->emScale * static_cast<float>(pixelSize);
    int gi = MetricOf(bold, codepoint).glyphIndex;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f->info, gi, s, s, &x0, &y0, &x1, &y1);
    Glyph g;
    // Blanks such as a space skip the block below but are still valid and cached, taking no atlas
    // space.
    g.valid = true;
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0)
    {
        int ax, ay;
        if (!Allocate(w, h, ax, ay))
        {
            // The failure is not cached, so the same request can succeed after Reset.
            m_overflowed = true;
            return m_invalid;
        }
        m_scratch.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&f->info, m_scratch.data(), w, h, w, s, s, gi);
        // Only alpha is written; the constructor already made the colour white.
        for (int row = 0; row < h; ++row)
        {
            uint8_t* dst = &m_texture.rgba[(static_cast<size_t>(ay + row) * kAtlasSize + ax) * 4];
            for (int col = 0; col < w; ++col)
                dst[col * 4 + 3] = m_scratch[static_cast<size_t>(row) * w + col];
        }
        ++m_texture.version;
        g.uvMin = Vec2(ax, ay) / static_cast<float>(kAtlasSize);
        g.uvMax = Vec2(ax + w, ay + h) / static_cast<float>(kAtlasSize);
        // A box from y0 = -10 to y1 = 2 reaches 2 pixels below the baseline, so the offset is -2.
        g.offset = Vec2(static_cast<float>(x0), static_cast<float>(-y1)); // stb's y runs down
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    return m_glyphs.emplace(key, g).first->second;
}

// References and UVs from GetGlyph are stale after this, so glyphs must be fetched again before
// drawing.
void FontAtlas::Reset()
{
    m_glyphs.clear();
    for (size_t p = 3; p < m_texture.rgba.size(); p += 4)
        m_texture.rgba[p] = 0;
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            m_texture.rgba[(static_cast<size_t>(y) * kAtlasSize + x) * 4 + 3] = 255;
    m_shelfX = kWhiteBlock;
    m_shelfY = 0;
    m_shelfHeight = kWhiteBlock;
    m_overflowed = false;
    ++m_texture.version;
}

Vec2 FontAtlas::WhiteUV() const
{
    // The block's centre, 2/1024 on both axes, so linear filtering blends only white texels.
    return Vec2(kWhiteBlock * 0.5f / kAtlasSize);
}

// Bypasses the atlas and caches. A blank glyph also returns false, with its size and offsets set
// but out untouched. yOffset runs down from the baseline to the top row, so it is negative for
// rows above it.
bool FontAtlas::Rasterize(bool bold, uint32_t codepoint, float pixelSize, std::vector<uint8_t>& out,
                          int& width, int& height, int& xOffset, int& yOffset) const
{
    const Face* f = m_faces[bold ? 1 : 0].get();
    if (!f)
        return false;
    float s = f->emScale * pixelSize;
    int gi = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f->info, gi, s, s, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    xOffset = x0;
    yOffset = y0;
    if (width <= 0 || height <= 0)
        return false;
    out.assign(static_cast<size_t>(width) * height, 0);
    stbtt_MakeGlyphBitmap(&f->info, out.data(), width, height, width, s, s, gi);
    return true;
}

} // namespace engine::ui
