/*
 * Rasterises shapes and letters into one square of the shared atlas texture. Fill and Erase hand a
 * distance function to ForEach, which samples it at each pixel centre and passes on the coverage;
 * Fill and Letter then blend through Over. Pixel adds the cell's origin, so the drawing code works
 * in cell-local pixels. Later calls paint over earlier ones, so a recipe's order matters.
 */
#include "engine/ui/SpriteCell.h"

#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui
{

namespace
{
constexpr int kCell = SpriteAtlas::kCellSize;
constexpr int kColumns = SpriteAtlas::kColumns;
constexpr int kAtlas = kCell * kColumns;
} // namespace

namespace sdf
{

float Circle(Vec2 p, Vec2 c, float r)
{
    return glm::length(p - c) - r;
}

float Box(Vec2 p, Vec2 c, Vec2 half, float radius)
{
    // The box is shrunk by radius, then the distance is grown back by it, which rounds the
    // corners. The length term measures outside, the min term inside: at the centre of a box with
    // half 0.3 and radius 0.1, q is -0.2 and the result -0.3.
    Vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth)
{
    Vec2 pa = p - a, ba = b - a;
    // Clamping the projection gives round ends; a and b must differ, as this divides by their
    // squared distance.
    float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - halfWidth;
}

float Ring(Vec2 p, Vec2 c, float r, float halfWidth)
{
    return std::fabs(glm::length(p - c) - r) - halfWidth;
}

float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float fromDeg, float toDeg)
{
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) * math::kRadToDeg;
    float span = toDeg - fromDeg;
    // Degrees past fromDeg, wrapped to 0..360; the 720 keeps fmod's input positive for the usual
    // angles. For an arc from -45 to 45, a point at -30 gives 15, within the span of 90, while one
    // at 100 gives 145 and is measured to the nearer end.
    float rel = std::fmod(a - fromDeg + 720.0f, 360.0f);
    if (rel <= span)
        return Ring(p, c, r, halfWidth);
    Vec2 e0 = c + r * Vec2(std::cos(fromDeg * math::kDegToRad), std::sin(fromDeg * math::kDegToRad));
    Vec2 e1 = c + r * Vec2(std::cos(toDeg * math::kDegToRad), std::sin(toDeg * math::kDegToRad));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

float Polygon(Vec2 p, std::initializer_list<Vec2> pts)
{
    // Needs at least one point, and neighbouring points must differ. Distances stay squared until
    // the return.
    const Vec2* v = pts.begin();
    size_t n = pts.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i)
    {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
        // inside, whichever way the points wind. Pairing >= with < stops a shared vertex from
        // counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

float Star(Vec2 p, Vec2 c, float outer, float inner)
{
    Vec2 v[10];
    for (int i = 0; i < 10; ++i)
    {
        float a = (90.0f + 36.0f * static_cast<float>(i)) * math::kDegToRad;
        v[i] = c + (i % 2 == 0 ? outer : inner) * Vec2(std::cos(a), std::sin(a));
    }
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

// Turning the sample point turns the drawn shape the other way, so a recipe passes a negative
// angle to turn a shape anticlockwise.
Vec2 Rotate(Vec2 p, Vec2 c, float deg)
{
    float a = deg * math::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    Vec2 d = p - c;
    return c + Vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
}

} // namespace sdf

// Painting into one cell.

SpriteCell::SpriteCell(UITexture& t, int index)
    : m_tex(t), m_x0((index % kColumns) * kCell), m_y0((index / kColumns) * kCell)
{
}

void SpriteCell::Fill(const Sdf& sdf, Color c)
{
    ForEach(sdf, [&](uint8_t* px, float cov) { Over(px, c, cov); });
}

void SpriteCell::Erase(const Sdf& sdf)
{
    // Only alpha drops; the colour stays under the cut.
    ForEach(sdf, [&](uint8_t* px, float cov) { px[3] = static_cast<uint8_t>(px[3] * (1.0f - cov) + 0.5f); });
}

void SpriteCell::Letter(const FontAtlas* fonts, uint32_t cp, Vec2 c, float height, Color col)
{
    if (!fonts)
        return;
    std::vector<uint8_t> bmp;
    int w, h, xo, yo;
    if (!fonts->Rasterize(true, cp, height * kCell * 1.35f, bmp, w, h, xo, yo))
        return;
    int left = static_cast<int>(c.x * kCell - w * 0.5f);
    int top = static_cast<int>((1.0f - c.y) * kCell - h * 0.5f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int cx = left + x, cy = top + y;
            // Clips the glyph, which would otherwise run into neighbouring cells.
            if (cx < 0 || cy < 0 || cx >= kCell || cy >= kCell)
                continue;
            Over(Pixel(cx, cy), col, bmp[static_cast<size_t>(y) * w + x] / 255.0f);
        }
}

void SpriteCell::Solid()
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
        {
            uint8_t* p = Pixel(x, y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
}

uint8_t* SpriteCell::Pixel(int x, int y)
{
    // No bounds check: x and y must be within 0..kCell - 1.
    return &m_tex.rgba[(static_cast<size_t>(m_y0 + y) * kAtlas + m_x0 + x) * 4];
}

template <typename F> void SpriteCell::ForEach(const Sdf& sdf, F&& f)
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
        {
            // Rows run down the texture; shapes are written y up.
            Vec2 p((x + 0.5f) / kCell, 1.0f - (y + 0.5f) / kCell);
            // Distance in pixels becomes coverage: half on the outline, full half a pixel inside,
            // none half a pixel outside. This needs sdf to return true distances in cell units.
            float cov = math::Clamp01(0.5f - sdf(p) * kCell);
            if (cov > 0.0f)
                f(Pixel(x, y), cov);
        }
}

void SpriteCell::Over(uint8_t* px, Color c, float cov)
{
    float sa = c.a * cov, da = px[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f)
        return;
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
    {
        float d = px[k] / 255.0f;
        // Colour is stored unmultiplied, hence the division by oa. Half-covered opaque red over a
        // clear white texel stays pure red with alpha 128; the white adds nothing.
        float v = (src[k] * sa + d * da * (1.0f - sa)) / oa;
        px[k] = static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f);
    }
    px[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
}

} // namespace engine::ui
