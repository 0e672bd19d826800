#pragma once
// What the UI hands the renderer each frame: triangles in screen pixels, batched by texture and clip
// rectangle. Draw the commands in order with straight (not premultiplied) alpha blending, src-alpha /
// one-minus-src-alpha, vertex colour times texel, and a scissor of clipRect (which is y up from the
// bottom left, as glScissor takes it). Textures are found by id through IUITextureSource; upload
// again whenever a texture's version changes. Linear filtering suits every UI texture.
#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine::ui
{

struct UIVertex
{
    Vec2 pos;      ///< screen pixels, y up, origin bottom-left
    Vec2 uv;       ///< 0..1, v down the texture's rows (row 0 is v = 0)
    uint32_t rgba; ///< straight alpha, r in the lowest byte
};

struct UIDrawCommand
{
    uint32_t texture;                 ///< UI texture id (0 is a white pixel)
    uint32_t indexOffset, indexCount; ///< into UIDrawList::indices
    Vec4 clipRect;                    ///< x, y, w, h pixels, y up from the bottom left
};

struct UIDrawList
{
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    /// Empties the lists but keeps their memory, so a steady frame allocates nothing.
    void Clear()
    {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

/// An RGBA8 texture, rows from v = 0 upwards in memory order, width * height * 4 bytes.
struct UITexture
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t version = 0; ///< bumped whenever the pixels change
};

/// Texture ids the UI uses.
inline constexpr uint32_t kUITextureWhite = 0;
inline constexpr uint32_t kUITextureFont = 1;
inline constexpr uint32_t kUITextureSprites = 2;

class IUITextureSource
{
public:
    virtual ~IUITextureSource() = default;
    /// The texture with this id, or null for an unknown id. Main thread.
    virtual const UITexture* GetUITexture(uint32_t id) const = 0;
};

/// Packs a colour as UIVertex::rgba.
uint32_t PackColor(const Color& c);

} // namespace engine::ui
