#pragma once
// RGBA8 textures made in code (the game's ground, kerbs and paint), and render targets that a camera
// draws into (the rear-view mirror). Pixels live on the CPU; the renderer uploads again whenever the
// version changes.
#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

enum class TextureWrap : uint8_t
{
    Repeat,
    Clamp
};

class Texture
{
public:
    std::string name;
    int width = 0, height = 0; ///< pixels
    std::vector<uint8_t> rgba; ///< width * height * 4 bytes, row 0 first (v = 0); empty for a render target
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;       ///< trilinear filtering; off for UI-like textures and render targets
    bool renderTarget = false; ///< drawn into by a camera, no CPU pixels

    uint32_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }
    /// The pixel at (x, y), wrapping; white for an empty texture.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);

    /// A blank texture of the given size filled with one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, const Color& c, std::string name = "Solid");
    /// A target for a camera to render into (width x height pixels).
    static std::shared_ptr<Texture> RenderTarget(int width, int height, std::string name = "RenderTarget");

    // Procedural surfaces; the seed varies the pattern so three floor textures differ.
    static std::shared_ptr<Texture> Asphalt(int size = 256, uint32_t seed = 1,
                                            const Color& tint = Color{0.22f, 0.22f, 0.23f, 1});
    static std::shared_ptr<Texture> Concrete(int size = 256, uint32_t seed = 2);
    static std::shared_ptr<Texture> Grass(int size = 256, uint32_t seed = 3);
    /// Worn road paint: white with a rough alpha, tinted by the material colour; for decals.
    static std::shared_ptr<Texture> PaintedLines(int size = 128, uint32_t seed = 4);
    /// Squares of two colours, `cells` across.
    static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
    /// Diagonal stripes of two colours, `stripes` across (barrier and kerb markings).
    static std::shared_ptr<Texture> Stripes(int size, int stripes, const Color& a, const Color& b);

private:
    uint32_t m_version = 1;
};

/// Smooth value noise in 0..1 that tiles every `period` units (for seamless textures).
float TileableNoise(float x, float y, int period, uint32_t seed);

} // namespace engine
