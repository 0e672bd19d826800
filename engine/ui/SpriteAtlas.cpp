#include "engine/ui/SpriteAtlas.h"

#include "engine/ui/SpriteCell.h"

namespace engine::ui
{

namespace
{
constexpr int kCell = SpriteAtlas::kCellSize;
constexpr int kColumns = SpriteAtlas::kColumns;
constexpr int kAtlas = kCell * kColumns; // 64 cells
} // namespace

SpriteAtlas::SpriteAtlas(std::span<const SpriteRecipe> recipes, const FontAtlas* fonts)
    : m_recipes(recipes.begin(), recipes.end()), m_fonts(fonts)
{
    m_texture.width = m_texture.height = kAtlas;
    m_texture.rgba.assign(static_cast<size_t>(kAtlas) * kAtlas * 4, 0);
    // Transparent texels keep a white colour so filtering at shape edges does not darken them.
    for (size_t p = 0; p < m_texture.rgba.size(); p += 4)
        m_texture.rgba[p] = m_texture.rgba[p + 1] = m_texture.rgba[p + 2] = 255;
    for (int i = 0; i < kCells; ++i)
    {
        // Half a texel in from the cell's edge so neighbours never bleed in.
        float x0 = static_cast<float>((i % kColumns) * kCell),
              y0 = static_cast<float>((i / kColumns) * kCell);
        m_regions[static_cast<size_t>(i)].uvMin = Vec2(x0 + 0.5f, y0 + 0.5f) / static_cast<float>(kAtlas);
        m_regions[static_cast<size_t>(i)].uvMax =
            Vec2(x0 + kCell - 0.5f, y0 + kCell - 0.5f) / static_cast<float>(kAtlas);
        m_regions[static_cast<size_t>(i)].aspect = 1.0f;
    }
    Paint(0);
    m_texture.version = 1;
}

// A cell is painted only inside its own square, so the order sprites are first asked for never
// changes a pixel.
void SpriteAtlas::Paint(int i) const
{
    m_painted[static_cast<size_t>(i)] = true;
    SpriteCell cell(m_texture, i);
    if (i == 0)
        cell.Solid();
    else if (static_cast<size_t>(i) < m_recipes.size() && m_recipes[static_cast<size_t>(i)])
        m_recipes[static_cast<size_t>(i)](cell, m_fonts);
    else
        return; // clear, as the atlas started
    ++m_texture.version;
}

const SpriteRegion& SpriteAtlas::Region(SpriteId sprite) const
{
    const int cell = sprite < kCells ? static_cast<int>(sprite) : 0;
    if (!m_painted[static_cast<size_t>(cell)])
        Paint(cell);
    return m_regions[static_cast<size_t>(cell)];
}

Vec2 SpriteAtlas::WhiteUV() const
{
    return (m_regions[0].uvMin + m_regions[0].uvMax) * 0.5f;
}

} // namespace engine::ui
