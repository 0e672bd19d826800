#pragma once
// Builds the frame's UIDrawList from every active Canvas of the engine's scenes, lowest sort order
// first, and owns the textures the list refers to: the white pixel, the glyph atlas (text baked at
// the pixel size the canvas scale gives, re-rasterised when that changes) and the sprite atlas.
// One per window; the app hands it to the renderer as the texture source.
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIDrawList.h"

#include <memory>
#include <span>

namespace engine
{
class Engine;
}

namespace engine::ui
{

class FontAtlas;

class UIPainter final : public IUITextureSource
{
public:
    /// The sprite atlas is painted with the game's recipes, one per sprite id (none: clear sprites).
    explicit UIPainter(std::span<const SpriteRecipe> recipes = {});
    ~UIPainter() override;
    UIPainter(const UIPainter&) = delete;
    UIPainter& operator=(const UIPainter&) = delete;

    /// Clears the list and fills it with this frame's UI (main thread, after LateUpdate).
    void Build(Engine& engine, UIDrawList& list);
    const UITexture* GetUITexture(uint32_t id) const override;

    FontAtlas& Fonts() { return *m_fonts; }
    SpriteAtlas& Sprites() { return *m_sprites; }

private:
    struct Impl;
    std::unique_ptr<FontAtlas> m_fonts;
    std::unique_ptr<SpriteAtlas> m_sprites;
    std::unique_ptr<Impl> m_impl;
    UITexture m_white;
};

} // namespace engine::ui
