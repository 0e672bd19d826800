#pragma once
// Painting one cell of the sprite atlas. Shapes are signed distances in cell units (0..1 across, y
// up, negative inside); a cell fills them with a pixel of anti-aliasing, cuts them out, or draws a
// letter from the fonts. A game's icons are recipes written with these (SpriteAtlas.h).
#include "engine/base/Math.h"
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace engine::ui
{

class FontAtlas;

namespace sdf
{
float Circle(Vec2 p, Vec2 c, float r);
float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f);
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float Ring(Vec2 p, Vec2 c, float r, float halfWidth);
/// A ring between two angles (degrees, anticlockwise from +x), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float fromDeg, float toDeg);
/// Any simple polygon.
float Polygon(Vec2 p, std::initializer_list<Vec2> pts);
/// A five-pointed star, a point up.
float Star(Vec2 p, Vec2 c, float outer, float inner);
/// p turned deg degrees anticlockwise about c.
Vec2 Rotate(Vec2 p, Vec2 c, float deg);
} // namespace sdf

using Sdf = std::function<float(Vec2)>;

class SpriteCell
{
public:
    /// Cell index of the atlas texture, row by row from the top left.
    SpriteCell(UITexture& t, int index);

    /// Fills a shape with a colour, source over.
    void Fill(const Sdf& sdf, Color c);
    /// Cuts a shape out of what is there.
    void Erase(const Sdf& sdf);
    /// Draws a letter from the fonts centred at c (cell units), height in cell units.
    void Letter(const FontAtlas* fonts, uint32_t cp, Vec2 c, float height, Color col);
    /// Opaque white all over.
    void Solid();

private:
    uint8_t* Pixel(int x, int y);
    template <typename F> void ForEach(const Sdf& sdf, F&& f);
    static void Over(uint8_t* px, Color c, float cov);

    UITexture& m_tex;
    int m_x0, m_y0;
};

} // namespace engine::ui
