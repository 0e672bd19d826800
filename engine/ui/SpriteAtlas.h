#pragma once
// The game's icons drawn in code into one atlas (UI texture 2): each sprite is a set of shapes given
// as signed distances, filled with a pixel of anti-aliasing. Cell 0 is solid white, so plain shapes
// can share a batch with sprites.
#include "engine/ui/Sprites.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui
{

class FontAtlas;

struct SpriteRegion
{
    Vec2 uvMin{0.0f}; ///< top-left
    Vec2 uvMax{0.0f}; ///< bottom-right
    float aspect = 1.0f; ///< width / height of the drawn shape
};

class SpriteAtlas
{
public:
    /// Draws every sprite; letters (the gear's D and R, the coin's mark) use the fonts when given.
    explicit SpriteAtlas(const FontAtlas* fonts = nullptr);

    const SpriteRegion& Region(Sprite sprite) const;
    const UITexture& Texture() const { return m_texture; }
    Vec2 WhiteUV() const;
    static constexpr int kCellSize = 128; ///< pixels per sprite cell

private:
    void DrawAll(const FontAtlas* fonts);

    UITexture m_texture;
    SpriteRegion m_regions[static_cast<size_t>(Sprite::Count)];
};

} // namespace engine::ui
