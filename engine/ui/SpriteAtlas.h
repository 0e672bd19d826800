#pragma once
// The UI's sprite atlas (UI texture 2): one square cell per sprite, each painted by the game's recipe
// for it (SpriteCell.h) once, the first time the sprite is asked for: painting all of them up front
// took most of a windowed start, for a splash that shows two. Cell 0 is solid white, so plain shapes
// can share a batch with sprites; a sprite without a recipe is a clear cell.
#include "engine/ui/Sprites.h"
#include "engine/ui/UIDrawList.h"

#include <array>
#include <span>
#include <vector>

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
    /// Keeps each sprite's recipe, indexed by sprite id (at most kCells), to paint it when first
    /// asked for; letters use the fonts when given, which must outlive the atlas.
    explicit SpriteAtlas(std::span<const SpriteRecipe> recipes = {}, const FontAtlas* fonts = nullptr);

    /// Where the sprite sits in the texture, painting it there first if it is not yet (the texture's
    /// version then moves on, so the renderer uploads it again). Main thread only.
    const SpriteRegion& Region(SpriteId sprite) const;
    /// The cells painted so far; the others are clear.
    const UITexture& Texture() const { return m_texture; }
    Vec2 WhiteUV() const;
    static constexpr int kCellSize = 128; ///< pixels per sprite cell
    static constexpr int kColumns = 8;    ///< cells per row; the atlas is square
    static constexpr int kCells = kColumns * kColumns;

private:
    void Paint(int cell) const;

    std::vector<SpriteRecipe> m_recipes;
    const FontAtlas* m_fonts = nullptr;
    // Painting on first use changes only what the texture holds, not what the atlas is.
    mutable UITexture m_texture;
    mutable std::array<bool, kCells> m_painted{};
    std::array<SpriteRegion, kCells> m_regions{};
};

} // namespace engine::ui
