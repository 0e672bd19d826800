/*
 * Builds textures in memory as rows of four-byte RGBA texels, mostly from procedural patterns. The
 * pattern factories pass a shading function to Make, which calls it at each texel centre and
 * stores the result through SetPixel. Broad variation comes from Fractal, which sums
 * TileableNoise, and fine grain from hashing the texel's own coordinates. Nothing random is kept
 * between calls, so equal arguments give the same image.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so overflow in these products is harmless and the
    // result is repeatable.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Hash01(uint32_t x, uint32_t y, uint32_t seed)
{
    // The low 24 bits fit a float exactly, and dividing by the largest such value makes both 0 and
    // 1 reachable.
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}

uint8_t ToByte(float v)
{
    // Clamping first lets shaders overshoot 1 without wrapping to dark; rounding sends 0.5 to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Octaves of tileable noise; each octave's period doubles with its frequency so the sum still tiles.
float Fractal(float u, float v, int basePeriod, int octaves, uint32_t seed)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o)
    {
        // u from 0 to 1 spans exactly one period, so opposite edges meet. A basePeriod of 3 with
        // three octaves uses periods 3, 6 and 12, each with its own seed.
        sum += amp * TileableNoise(u * period, v * period, period, seed + o * 31u);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the summed weights (0.875 for three octaves) keeps the result within 0 to 1
    // whatever the octave count.
    return sum / norm;
}

template <typename F> std::shared_ptr<Texture> Make(int size, std::string name, F&& shade)
{
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = t->height = std::max(size, 1);
    // Must come before the loop, since SetPixel ignores writes while rgba is empty. The cast makes
    // the product size_t, not int.
    t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x)
            t->SetPixel(x, y, shade(x, y, (x + 0.5f) / t->width, (y + 0.5f) / t->height));
    return t;
}
} // namespace

float TileableNoise(float x, float y, int period, uint32_t seed)
{
    period = std::max(period, 1);
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto cell = [&](int cx, int cy)
    {
        // The second modulo handles negative cells, as % keeps the sign: with period 4, cell -1
        // becomes 3.
        const int wx = ((cx % period) + period) % period, wy = ((cy % period) + period) % period;
        return Hash01(static_cast<uint32_t>(wx), static_cast<uint32_t>(wy), seed);
    };
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // Smoothstep weights flatten the slope at cell borders, hiding the grid that plain linear
    // blending would show; 0.25 becomes about 0.156.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = cell(ix, iy), b = cell(ix + 1, iy), c = cell(ix, iy + 1), d = cell(ix + 1, iy + 1);
    return math::Lerp(math::Lerp(a, b, sx), math::Lerp(c, d, sx), sy);
}

Color Texture::Pixel(int x, int y) const
{
    if (rgba.empty() || width <= 0 || height <= 0)
        return Color{1, 1, 1, 1};
    // Reads wrap round in both directions, whereas SetPixel drops coordinates outside the image.
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c)
{
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty())
        return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, const Color& c, std::string name)
{
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = std::max(width, 1);
    t->height = std::max(height, 1);
    t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x)
            t->SetPixel(x, y, c);
    return t;
}

// Leaves rgba empty, so on the CPU side Pixel returns white and SetPixel does nothing.
std::shared_ptr<Texture> Texture::RenderTarget(int width, int height, std::string name)
{
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = std::max(width, 1);
    t->height = std::max(height, 1);
    t->renderTarget = true;
    t->mipmaps = false;
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::Asphalt(int size, uint32_t seed, const Color& tint)
{
    return Make(size, "Asphalt",
                [&](int x, int y, float u, float v)
                {
                    // Broad patches of wear, then aggregate grain, then the odd light stone.
                    const float patches = Fractal(u, v, 3, 3, seed);
                    const float grain = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 7u);
                    const float stone = grain > 0.93f ? 0.10f : (grain < 0.05f ? -0.05f : 0.0f);
                    // With patches 0.5 and grain 0.95 this gives 0.82 + 0.15 + 0.045 + 0.10 =
                    // 1.115, a light stone brighter than the tint.
                    const float k = 0.82f + 0.30f * patches + 0.10f * (grain - 0.5f) + stone;
                    return Color{tint.r * k, tint.g * k, tint.b * k * 1.02f, 1.0f};
                });
}

std::shared_ptr<Texture> Texture::Concrete(int size, uint32_t seed)
{
    return Make(size, "Concrete",
                [&](int x, int y, float u, float v)
                {
                    const float cloud = Fractal(u, v, 4, 4, seed);
                    const float grain = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 3u);
                    // A slab joint on the texture's edges, so tiled slabs read as paving.
                    const float edge = std::min({u, v, 1.0f - u, 1.0f - v});
                    // The width scales with the texture: at size 256 the three outermost texels on
                    // each side darken, making a six-texel joint between tiles. At 41 or below no
                    // texel centre is close enough, so no joint appears.
                    const float joint = edge < 0.012f ? 0.72f : 1.0f;
                    const float k = (0.64f + 0.16f * cloud + 0.05f * (grain - 0.5f)) * joint;
                    return Color{k, k * 0.99f, k * 0.96f, 1.0f};
                });
}

std::shared_ptr<Texture> Texture::Grass(int size, uint32_t seed)
{
    return Make(size, "Grass",
                [&](int x, int y, float u, float v)
                {
                    const float clumps = Fractal(u, v, 4, 4, seed);
                    const float blade = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 5u);
                    // Clumps and blade both at 0.5 give k = 0.925, a green byte of 99.
                    const float k = 0.75f + 0.35f * clumps + 0.12f * (blade - 0.5f);
                    return Color{0.23f * k, 0.42f * k, 0.14f * k, 1.0f};
                });
}

std::shared_ptr<Texture> Texture::PaintedLines(int size, uint32_t seed)
{
    auto t = Make(size, "PaintedLines",
                  [&](int x, int y, float u, float v)
                  {
                      const float wear = Fractal(u, v, 4, 3, seed);
                      const float speck =
                          Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 9u);
                      // Wear below about 0.27 stays fully opaque unless a speck hits. At wear 0.5
                      // alpha is 0.875, or 0.375 in the roughly 4% of texels that are specks.
                      const float alpha =
                          std::clamp(1.15f - 0.55f * wear - (speck > 0.96f ? 0.5f : 0.0f), 0.0f, 1.0f);
                      const float k = 0.92f + 0.08f * speck;
                      return Color{k, k, k, alpha};
                  });
    return t;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b)
{
    cells = std::max(cells, 1);
    return Make(size, "Checker",
                [&](int, int, float u, float v)
                {
                    // Texel centres keep u and v below 1, so the last index is cells - 1; 8 cells
                    // at size 256 are 32 texels each.
                    const int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
                    return ((cx + cy) % 2 == 0) ? a : b;
                });
}

std::shared_ptr<Texture> Texture::Stripes(int size, int stripes, const Color& a, const Color& b)
{
    stripes = std::max(stripes, 1);
    auto t = Make(size, "Stripes",
                  [&](int, int, float u, float v)
                  {
                      // u + v is constant along a diagonal, which slants the bands. With stripes
                      // at 4, s runs from 0 to 8 corner to corner, and each edge crosses four
                      // bands.
                      const float s = (u + v) * stripes;
                      return (static_cast<int>(std::floor(s)) % 2 == 0) ? a : b;
                  });
    return t;
}

} // namespace engine
