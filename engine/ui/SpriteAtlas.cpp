#include "engine/ui/SpriteAtlas.h"

#include "engine/ui/FontAtlas.h"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine::ui
{

namespace
{

constexpr int kCell = SpriteAtlas::kCellSize;
constexpr int kColumns = 8;
constexpr int kAtlas = kCell * kColumns; // 64 cells

// ---- signed distances, in cell units (0..1, y up); negative inside ----

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f)
{
    Vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth)
{
    Vec2 pa = p - a, ba = b - a;
    float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - halfWidth;
}

float Ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }

/// A ring between two angles (degrees, anticlockwise from +x), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float fromDeg, float toDeg)
{
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) * math::kRadToDeg;
    float span = toDeg - fromDeg;
    float rel = std::fmod(a - fromDeg + 720.0f, 360.0f);
    if (rel <= span)
        return Ring(p, c, r, halfWidth);
    Vec2 e0 = c + r * Vec2(std::cos(fromDeg * math::kDegToRad), std::sin(fromDeg * math::kDegToRad));
    Vec2 e1 = c + r * Vec2(std::cos(toDeg * math::kDegToRad), std::sin(toDeg * math::kDegToRad));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

/// Any simple polygon.
float Polygon(Vec2 p, std::initializer_list<Vec2> pts)
{
    const Vec2* v = pts.begin();
    size_t n = pts.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i)
    {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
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

Vec2 Rotate(Vec2 p, Vec2 c, float deg)
{
    float a = deg * math::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    Vec2 d = p - c;
    return c + Vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
}

using Sdf = std::function<float(Vec2)>;

// ---- painting into one cell ----

class Cell
{
public:
    Cell(UITexture& t, int index) : m_tex(t), m_x0((index % kColumns) * kCell), m_y0((index / kColumns) * kCell) {}

    /// Fills a shape with a colour, source over.
    void Fill(const Sdf& sdf, Color c)
    {
        ForEach(sdf, [&](uint8_t* px, float cov) { Over(px, c, cov); });
    }
    /// Cuts a shape out of what is there.
    void Erase(const Sdf& sdf)
    {
        ForEach(sdf, [&](uint8_t* px, float cov) { px[3] = static_cast<uint8_t>(px[3] * (1.0f - cov) + 0.5f); });
    }
    /// Draws a letter from the fonts centred at c (cell units), height in cell units.
    void Letter(const FontAtlas* fonts, uint32_t cp, Vec2 c, float height, Color col)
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
                if (cx < 0 || cy < 0 || cx >= kCell || cy >= kCell)
                    continue;
                Over(Pixel(cx, cy), col, bmp[static_cast<size_t>(y) * w + x] / 255.0f);
            }
    }

    void Solid()
    {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
            {
                uint8_t* p = Pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    }

private:
    uint8_t* Pixel(int x, int y) { return &m_tex.rgba[(static_cast<size_t>(m_y0 + y) * kAtlas + m_x0 + x) * 4]; }

    template <typename F>
    void ForEach(const Sdf& sdf, F&& f)
    {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
            {
                // Rows run down the texture; shapes are written y up.
                Vec2 p((x + 0.5f) / kCell, 1.0f - (y + 0.5f) / kCell);
                float cov = math::Clamp01(0.5f - sdf(p) * kCell);
                if (cov > 0.0f)
                    f(Pixel(x, y), cov);
            }
    }

    static void Over(uint8_t* px, Color c, float cov)
    {
        float sa = c.a * cov, da = px[3] / 255.0f;
        float oa = sa + da * (1.0f - sa);
        if (oa <= 0.0f)
            return;
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
        {
            float d = px[k] / 255.0f;
            float v = (src[k] * sa + d * da * (1.0f - sa)) / oa;
            px[k] = static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f);
        }
        px[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
    }

    UITexture& m_tex;
    int m_x0, m_y0;
};

const Color kWhite = Color::White();
const Color kGold = Color::FromBytes(255, 200, 40);
const Color kGoldDeep = Color::FromBytes(225, 140, 10);
const Color kGoldLight = Color::FromBytes(255, 236, 140);

void DrawPedal(Cell& c, Vec2 centre, Vec2 half)
{
    c.Fill([=](Vec2 p) { return Box(p, centre, half, 0.08f); }, kWhite);
    int grooves = half.y > 0.3f ? 5 : 3;
    for (int i = 0; i < grooves; ++i)
    {
        float y = centre.y - half.y + 2.0f * half.y * (i + 1) / (grooves + 1);
        c.Erase([=](Vec2 p) { return Box(p, {centre.x, y}, {half.x * 0.7f, 0.018f}, 0.018f); });
    }
}

void DrawGear(Cell& c, const FontAtlas* fonts, bool drive)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.4f, 0.46f}, 0.1f); }, Color{1, 1, 1, 0.25f});
    c.Fill([](Vec2 p) { return Box(p, {0.38f, 0.5f}, {0.04f, 0.32f}, 0.04f); }, Color{0, 0, 0, 0.45f});
    float knobY = drive ? 0.76f : 0.24f;
    c.Fill([=](Vec2 p) { return Segment(p, {0.38f, 0.5f}, {0.38f, knobY}, 0.035f); }, kWhite);
    c.Fill([=](Vec2 p) { return Circle(p, {0.38f, knobY}, 0.11f); }, kWhite);
    c.Letter(fonts, 'D', {0.72f, 0.76f}, 0.2f, drive ? kWhite : Color{1, 1, 1, 0.45f});
    c.Letter(fonts, 'R', {0.72f, 0.24f}, 0.2f, drive ? Color{1, 1, 1, 0.45f} : kWhite);
}

void DrawWheel(Cell& c)
{
    Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Ring(p, o, 0.4f, 0.06f); }, kWhite);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.12f); }, kWhite);
    for (float a : {180.0f, 0.0f, 270.0f})
    {
        Vec2 end = o + 0.38f * Vec2(std::cos(a * math::kDegToRad), std::sin(a * math::kDegToRad));
        c.Fill([=](Vec2 p) { return Segment(p, o, end, 0.045f); }, kWhite);
    }
    c.Erase([=](Vec2 p) { return Circle(p, o, 0.05f); });
    // The top mark shows how far the wheel is turned.
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.9f}, {0.035f, 0.05f}, 0.015f); }, Color::FromBytes(255, 138, 20));
}

void DrawSpeaker(Cell& c)
{
    c.Fill([](Vec2 p) { return Box(p, {0.22f, 0.5f}, {0.08f, 0.11f}, 0.02f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.24f, 0.39f}, {0.46f, 0.2f}, {0.46f, 0.8f}, {0.24f, 0.61f}}); }, kWhite);
}

void DrawNote(Cell& c)
{
    c.Fill([](Vec2 p) { return Circle(Rotate(p, {0.3f, 0.25f}, 20), {0.3f, 0.25f}, 0.1f); }, kWhite);
    c.Fill([](Vec2 p) { return Circle(Rotate(p, {0.7f, 0.35f}, 20), {0.7f, 0.35f}, 0.1f); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.385f, 0.52f}, {0.03f, 0.27f}); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.785f, 0.62f}, {0.03f, 0.27f}); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.355f, 0.7f}, {0.815f, 0.8f}, {0.815f, 0.92f}, {0.355f, 0.82f}}); }, kWhite);
}

void DrawArrow(Cell& c, bool right)
{
    auto flip = [right](Vec2 p) { return right ? p : Vec2(1.0f - p.x, p.y); };
    c.Fill([=](Vec2 p) { return Segment(flip(p), {0.18f, 0.5f}, {0.62f, 0.5f}, 0.07f); }, kWhite);
    c.Fill([=](Vec2 p) { return Polygon(flip(p), {{0.5f, 0.22f}, {0.86f, 0.5f}, {0.5f, 0.78f}}) - 0.03f; }, kWhite);
}

void DrawSlash(Cell& c)
{
    c.Erase([](Vec2 p) { return Segment(p, {0.12f, 0.12f}, {0.88f, 0.88f}, 0.1f); });
    c.Fill([](Vec2 p) { return Segment(p, {0.14f, 0.14f}, {0.86f, 0.86f}, 0.045f); }, kWhite);
}

// ---- the recipes, one per sprite, in the order of the Sprite enum ----

void DrawNone(Cell& c, const FontAtlas*)
{
    c.Solid();
}

void DrawCircle(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.48f); }, kWhite);
}

void DrawRing(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Ring(p, o, 0.42f, 0.06f); }, kWhite);
}

void DrawPedalAccelerator(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    DrawPedal(c, o, {0.2f, 0.44f});
}

void DrawPedalBrake(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    DrawPedal(c, o, {0.36f, 0.26f});
}

void DrawGearLeverDrive(Cell& c, const FontAtlas* fonts)
{
    DrawGear(c, fonts, true);
}

void DrawGearLeverReverse(Cell& c, const FontAtlas* fonts)
{
    DrawGear(c, fonts, false);
}

void DrawSteeringWheel(Cell& c, const FontAtlas*)
{
    DrawWheel(c);
}

void DrawCoin(Cell& c, const FontAtlas* fonts)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.46f); }, kGoldDeep);
    c.Fill([=](Vec2 p) { return Circle(p, o + Vec2(0, 0.02f), 0.4f); }, kGold);
    c.Fill([=](Vec2 p) { return Ring(p, o + Vec2(0, 0.02f), 0.31f, 0.025f); }, kGoldLight);
    c.Letter(fonts, '$', o + Vec2(0, 0.02f), 0.34f, kGoldDeep);
}

void DrawGem(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.1f, 0.62f}, {0.28f, 0.84f}, {0.72f, 0.84f}, {0.9f, 0.62f}, {0.5f, 0.12f}}); },
           Color::FromBytes(40, 150, 235));
    c.Fill([](Vec2 p) { return Polygon(p, {{0.1f, 0.62f}, {0.9f, 0.62f}, {0.5f, 0.12f}}); }, Color::FromBytes(30, 110, 210));
    c.Fill([](Vec2 p) { return Polygon(p, {{0.3f, 0.62f}, {0.4f, 0.84f}, {0.6f, 0.84f}, {0.7f, 0.62f}}); },
           Color::FromBytes(140, 220, 255));
    c.Fill([](Vec2 p) { return Polygon(p, {{0.3f, 0.62f}, {0.7f, 0.62f}, {0.5f, 0.12f}}); }, Color::FromBytes(70, 180, 250));
}

void DrawHeart(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p) {
            float lobes = std::min(Circle(p, {0.31f, 0.64f}, 0.21f), Circle(p, {0.69f, 0.64f}, 0.21f));
            return std::min(lobes, Polygon(p, {{0.12f, 0.58f}, {0.5f, 0.6f}, {0.88f, 0.58f}, {0.5f, 0.1f}}));
        },
        Color::FromBytes(240, 60, 80));
    c.Fill([](Vec2 p) { return Circle(p, {0.3f, 0.68f}, 0.07f); }, Color{1, 1, 1, 0.5f});
}

void DrawLock(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Arc(p, {0.5f, 0.58f}, 0.19f, 0.055f, 0.0f, 180.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.32f}, {0.3f, 0.24f}, 0.06f); }, kWhite);
    c.Erase([](Vec2 p) { return std::min(Circle(p, {0.5f, 0.36f}, 0.06f), Box(p, {0.5f, 0.26f}, {0.025f, 0.08f})); });
}

void DrawStar(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Star(p, o - Vec2(0, 0.03f), 0.48f, 0.2f) + 0.0f; }, kGold);
}

void DrawStarEmpty(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Star(p, o - Vec2(0, 0.03f), 0.48f, 0.2f); }, Color{1, 1, 1, 0.35f});
}

void DrawPause(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return std::min(Box(p, {0.34f, 0.5f}, {0.09f, 0.32f}, 0.04f), Box(p, {0.66f, 0.5f}, {0.09f, 0.32f}, 0.04f)); },
           kWhite);
}

void DrawHome(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.08f, 0.5f}, {0.5f, 0.9f}, {0.92f, 0.5f}}) - 0.02f; }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.32f}, {0.28f, 0.24f}, 0.03f); }, kWhite);
    c.Erase([](Vec2 p) { return Box(p, {0.5f, 0.2f}, {0.08f, 0.13f}, 0.03f); });
}

void DrawRestart(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Arc(p, o, 0.32f, 0.065f, 60.0f, 330.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.56f, 0.92f}, {0.8f, 0.72f}, {0.52f, 0.6f}}); }, kWhite);
}

void DrawNext(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.16f, 0.2f}, {0.64f, 0.5f}, {0.16f, 0.8f}}) - 0.03f; }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.77f, 0.5f}, {0.06f, 0.3f}, 0.03f); }, kWhite);
}

void DrawPlay(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.26f, 0.16f}, {0.84f, 0.5f}, {0.26f, 0.84f}}) - 0.04f; }, kWhite);
}

void DrawSettings(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill(
        [=](Vec2 p) {
            float d = Circle(p, o, 0.3f);
            for (int i = 0; i < 8; ++i)
                d = std::min(d, Box(Rotate(p, o, 45.0f * i), {0.5f, 0.84f}, {0.08f, 0.1f}, 0.02f));
            return d;
        },
        kWhite);
    c.Erase([=](Vec2 p) { return Circle(p, o, 0.13f); });
}

void DrawCamera(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.44f}, {0.4f, 0.27f}, 0.07f); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.74f}, {0.14f, 0.07f}, 0.03f); }, kWhite);
    c.Erase([](Vec2 p) { return Ring(p, {0.5f, 0.44f}, 0.16f, 0.035f); });
    c.Erase([](Vec2 p) { return Circle(p, {0.78f, 0.62f}, 0.035f); });
}

void DrawSoundOn(Cell& c, const FontAtlas*)
{
    DrawSpeaker(c);
    c.Fill([=](Vec2 p) { return Arc(p, {0.46f, 0.5f}, 0.16f, 0.04f, -45.0f, 45.0f); }, kWhite);
    c.Fill([=](Vec2 p) { return Arc(p, {0.46f, 0.5f}, 0.32f, 0.04f, -45.0f, 45.0f); }, kWhite);
}

void DrawSoundOff(Cell& c, const FontAtlas*)
{
    DrawSpeaker(c);
    c.Fill([](Vec2 p) { return std::min(Segment(p, {0.6f, 0.36f}, {0.88f, 0.64f}, 0.045f), Segment(p, {0.6f, 0.64f}, {0.88f, 0.36f}, 0.045f)); },
           kWhite);
}

void DrawMusicOn(Cell& c, const FontAtlas*)
{
    DrawNote(c);
}

void DrawMusicOff(Cell& c, const FontAtlas*)
{
    DrawNote(c);
    DrawSlash(c);
}

void DrawCar(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.4f}, {0.44f, 0.12f}, 0.07f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.22f, 0.5f}, {0.34f, 0.7f}, {0.64f, 0.7f}, {0.8f, 0.5f}}) - 0.02f; }, kWhite);
    c.Erase([](Vec2 p) { return Polygon(p, {{0.31f, 0.53f}, {0.38f, 0.65f}, {0.49f, 0.65f}, {0.49f, 0.53f}}); });
    c.Erase([](Vec2 p) { return Polygon(p, {{0.53f, 0.53f}, {0.53f, 0.65f}, {0.62f, 0.65f}, {0.71f, 0.53f}}); });
    c.Erase([](Vec2 p) { return std::min(Circle(p, {0.27f, 0.28f}, 0.12f), Circle(p, {0.73f, 0.28f}, 0.12f)); });
    c.Fill([](Vec2 p) { return std::min(Circle(p, {0.27f, 0.28f}, 0.09f), Circle(p, {0.73f, 0.28f}, 0.09f)); }, kWhite);
}

void DrawArrowLeft(Cell& c, const FontAtlas*)
{
    DrawArrow(c, false);
}

void DrawArrowRight(Cell& c, const FontAtlas*)
{
    DrawArrow(c, true);
}

void DrawCheck(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return std::min(Segment(p, {0.16f, 0.5f}, {0.4f, 0.26f}, 0.075f), Segment(p, {0.4f, 0.26f}, {0.84f, 0.74f}, 0.075f)); },
           kWhite);
}

void DrawClose(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return std::min(Segment(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.075f), Segment(p, {0.22f, 0.78f}, {0.78f, 0.22f}, 0.075f)); },
           kWhite);
}

void DrawVideo(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.4f, 0.5f}, {0.3f, 0.24f}, 0.06f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.72f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f}}) - 0.02f; }, kWhite);
    c.Erase([](Vec2 p) { return Polygon(p, {{0.32f, 0.36f}, {0.52f, 0.5f}, {0.32f, 0.64f}}); });
}

void DrawTrophy(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return std::min(Arc(p, {0.26f, 0.68f}, 0.12f, 0.035f, 90.0f, 270.0f), Arc(p, {0.74f, 0.68f}, 0.12f, 0.035f, -90.0f, 90.0f)); },
           kGoldDeep);
    c.Fill([](Vec2 p) { return std::max(Circle(p, {0.5f, 0.62f}, 0.27f), p.y - 0.86f); }, kGold);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.8f}, {0.27f, 0.06f}); }, kGold);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.27f}, {0.05f, 0.1f}); }, kGoldDeep);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.12f}, {0.22f, 0.06f}, 0.02f); }, kGoldDeep);
    c.Fill([](Vec2 p) { return Star(p, {0.5f, 0.62f}, 0.12f, 0.05f); }, kGoldLight);
}

void DrawGift(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.34f}, {0.34f, 0.26f}, 0.03f); }, Color::FromBytes(232, 64, 60));
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.64f}, {0.4f, 0.08f}, 0.03f); }, Color::FromBytes(250, 90, 80));
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.42f}, {0.06f, 0.34f}); }, kGold);
    c.Fill([](Vec2 p) { return std::min(Ring(p, {0.39f, 0.8f}, 0.08f, 0.03f), Ring(p, {0.61f, 0.8f}, 0.08f, 0.03f)); }, kGold);
}

void DrawShare(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return std::min(Segment(p, {0.3f, 0.5f}, {0.7f, 0.76f}, 0.04f), Segment(p, {0.3f, 0.5f}, {0.7f, 0.24f}, 0.04f)); },
           kWhite);
    c.Fill([](Vec2 p) { return std::min({Circle(p, {0.28f, 0.5f}, 0.13f), Circle(p, {0.72f, 0.78f}, 0.13f), Circle(p, {0.72f, 0.22f}, 0.13f)}); },
           kWhite);
}

void DrawGrid(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) {
        return std::min({Box(p, {0.3f, 0.7f}, {0.16f, 0.16f}, 0.05f), Box(p, {0.7f, 0.7f}, {0.16f, 0.16f}, 0.05f),
                         Box(p, {0.3f, 0.3f}, {0.16f, 0.16f}, 0.05f), Box(p, {0.7f, 0.3f}, {0.16f, 0.16f}, 0.05f)});
    },
           kWhite);
}

void DrawUser(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Circle(p, {0.5f, 0.66f}, 0.18f); }, kWhite);
    c.Fill([](Vec2 p) { return std::max(Circle(p, {0.5f, 0.12f}, 0.36f), 0.1f - p.y); }, kWhite);
}

void DrawPower(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Arc(p, o - Vec2(0.0f, 0.03f), 0.3f, 0.065f, 120.0f, 420.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Segment(p, {0.5f, 0.5f}, {0.5f, 0.86f}, 0.065f); }, kWhite);
}

using Recipe = void (*)(Cell&, const FontAtlas*);

constexpr std::array<Recipe, static_cast<size_t>(Sprite::Count)> kRecipes = {
    DrawNone,
    DrawCircle,
    DrawRing,
    DrawPedalAccelerator,
    DrawPedalBrake,
    DrawGearLeverDrive,
    DrawGearLeverReverse,
    DrawSteeringWheel,
    DrawCoin,
    DrawGem,
    DrawHeart,
    DrawLock,
    DrawStar,
    DrawStarEmpty,
    DrawPause,
    DrawHome,
    DrawRestart,
    DrawNext,
    DrawPlay,
    DrawSettings,
    DrawCamera,
    DrawSoundOn,
    DrawSoundOff,
    DrawMusicOn,
    DrawMusicOff,
    DrawCar,
    DrawArrowLeft,
    DrawArrowRight,
    DrawCheck,
    DrawClose,
    DrawVideo,
    DrawTrophy,
    DrawGift,
    DrawShare,
    DrawGrid,
    DrawUser,
    DrawPower,
};

} // namespace

SpriteAtlas::SpriteAtlas(const FontAtlas* fonts)
{
    m_texture.width = m_texture.height = kAtlas;
    m_texture.rgba.assign(static_cast<size_t>(kAtlas) * kAtlas * 4, 0);
    // Transparent texels keep a white colour so filtering at shape edges does not darken them.
    for (size_t p = 0; p < m_texture.rgba.size(); p += 4)
        m_texture.rgba[p] = m_texture.rgba[p + 1] = m_texture.rgba[p + 2] = 255;
    DrawAll(fonts);
    m_texture.version = 1;
}

void SpriteAtlas::DrawAll(const FontAtlas* fonts)
{
    for (int i = 0; i < static_cast<int>(Sprite::Count); ++i)
    {
        Cell cell(m_texture, i);
        kRecipes[static_cast<size_t>(i)](cell, fonts);
        // Half a texel in from the cell's edge so neighbours never bleed in.
        float x0 = static_cast<float>((i % kColumns) * kCell), y0 = static_cast<float>((i / kColumns) * kCell);
        m_regions[i].uvMin = Vec2(x0 + 0.5f, y0 + 0.5f) / static_cast<float>(kAtlas);
        m_regions[i].uvMax = Vec2(x0 + kCell - 0.5f, y0 + kCell - 0.5f) / static_cast<float>(kAtlas);
        m_regions[i].aspect = 1.0f;
    }
}

const SpriteRegion& SpriteAtlas::Region(Sprite sprite) const
{
    size_t i = static_cast<size_t>(sprite);
    return m_regions[i < static_cast<size_t>(Sprite::Count) ? i : 0];
}

Vec2 SpriteAtlas::WhiteUV() const { return (m_regions[0].uvMin + m_regions[0].uvMax) * 0.5f; }

} // namespace engine::ui
