#pragma once
// The UI's sprite atlas (UI texture 2): one square cell per sprite, each painted by the game's recipe
// for it (SpriteCell.h) once, when the atlas is made. Cell 0 is solid white, so plain shapes can share
// a batch with sprites; a sprite without a recipe is a clear cell.
#include "engine/ui/Sprites.h"
#include "engine/ui/UIDrawList.h"

#include <array>
#include <span>

namespace engine::ui
{

class FontAtlas;
class SpriteCell;

/// Paints one sprite into its cell; letters come from the fonts when there are any.
using SpriteRecipe = void (*)(SpriteCell& cell, const FontAtlas* fonts);

struct SpriteRegion
{
    Vec2 uvMin{0.0f};    ///< top-left
    Vec2 uvMax{0.0f};    ///< bottom-right
    float aspect = 1.0f; ///< width / height of the drawn shape
};

class SpriteAtlas
{
public:
    /// Paints each sprite with its recipe, indexed by sprite id (at most kCells); letters use the
    /// fonts when given.
    explicit SpriteAtlas(std::span<const SpriteRecipe> recipes = {}, const FontAtlas* fonts = nullptr);

    const SpriteRegion& Region(SpriteId sprite) const;
    const UITexture& Texture() const { return m_texture; }
    Vec2 WhiteUV() const;
    static constexpr int kCellSize = 128; ///< pixels per sprite cell
    static constexpr int kColumns = 8;    ///< cells per row; the atlas is square
    static constexpr int kCells = kColumns * kColumns;

private:
    void DrawAll(std::span<const SpriteRecipe> recipes, const FontAtlas* fonts);

    UITexture m_texture;
    std::array<SpriteRegion, kCells> m_regions{};
};

} // namespace engine::ui
