/*
 * Turns the active root canvases into one list of triangles, batched by texture and clip. Build
 * runs BuildOnce, which walks each canvas depth first through Visit and Node, carrying the matrix
 * and alpha down as arguments; a parent is drawn before its children, so they cover it. Images and
 * labels end up as quads, fans and sectors written through Vertex and Triangle. The walk shares
 * the current list, the clip rectangle and the last text layout, and Use must select a batch
 * before triangles are added.
 */
#include "engine/ui/UIPainter.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayout.h"

#include <cmath>

namespace engine::ui
{

// Non-finite channels become 0, infinity included, and the rest are clamped and rounded: 0.5 gives
// 127.5 + 0.5 = 128.
uint32_t PackColor(const Color& c)
{
    auto byte = [](float v)
    { return static_cast<uint32_t>(math::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// =====================================================================================================
// [SECTION] geometry writer
// =====================================================================================================

struct UIPainter::Impl
{
    UIPainter& owner;
    // Set only while BuildOnce runs; the geometry methods dereference it without a check.
    UIDrawList* list = nullptr;
    // The clip in force at this point of the walk, as x, y, w, h in screen pixels. Visit narrows
    // it for a mask's children and puts it back afterwards.
    Vec4 clip{0.0f};
    std::vector<Canvas*> canvases;
    std::vector<Vec2> inner, outer, contour; ///< scratch contours, kept for their capacity
    // layout holds the label being drawn, and EmitGlyphs reads it. fitScratch takes the trial
    // layouts of best fit.
    TextLayout layout, fitScratch;
    // -1 means nothing has been built yet, so the first Build does not reset the glyph atlas.
    int lastWidth = -1, lastHeight = -1;

    explicit Impl(UIPainter& o) : owner(o)
    {
        // The largest contour asked for has 16 segments per corner, 4 * 17 = 68 points, so 80
        // avoids regrowth.
        inner.reserve(80);
        outer.reserve(80);
        contour.reserve(80);
    }

    // Returns the command that the next triangles belong to. A last command that is still empty is
    // retargeted instead of followed by a new one, so only the last command can ever be empty; its
    // indexOffset still holds because no indices were added. The reference is good only until
    // another command is pushed.
    UIDrawCommand& Use(uint32_t texture)
    {
        auto& cmds = list->commands;
        if (!cmds.empty())
        {
            UIDrawCommand& back = cmds.back();
            if (back.texture == texture && back.clipRect == clip)
                return back;
            if (back.indexCount == 0)
            {
                back.texture = texture;
                back.clipRect = clip;
                return back;
            }
        }
        cmds.push_back({texture, static_cast<uint32_t>(list->indices.size()), 0, clip});
        return cmds.back();
    }

    /// Solid shapes reuse the current batch's texture through its white texel.
    Vec2 UseSolid()
    {
        // Anything but the sprite atlas falls back to the font atlas. A panel between two icons
        // with the same clip therefore stays in one sprite command, and one between two labels
        // stays in the font command.
        uint32_t tex = list->commands.empty() ? kUITextureFont : list->commands.back().texture;
        if (tex != kUITextureSprites)
            tex = kUITextureFont;
        Use(tex);
        return tex == kUITextureSprites ? owner.m_sprites->WhiteUV() : owner.m_fonts->WhiteUV();
    }

    uint32_t Vertex(Vec2 pos, Vec2 uv, uint32_t rgba)
    {
        list->vertices.push_back({pos, uv, rgba});
        return static_cast<uint32_t>(list->vertices.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        list->indices.push_back(a);
        list->indices.push_back(b);
        list->indices.push_back(c);
        // Counts towards the last command, so the matching Use call must come first and no other
        // may come between.
        list->commands.back().indexCount += 3;
    }

    /// A quad of a local rect; uv0 is the top-left texel, uv1 the bottom-right.
    void Quad(const Affine2& m, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t rgba, bool snap = false)
    {
        Vec2 p00 = m.Apply(r.min), p11 = m.Apply(r.Max());
        Vec2 p10 = m.Apply({r.Max().x, r.min.y}), p01 = m.Apply({r.min.x, r.Max().y});
        if (snap && m.IsAxisAligned())
        {
            // Glyphs land on whole pixels so text baked at the drawn size stays sharp.
            Vec2 size = p11 - p00;
            // The corner and the size are rounded separately so that a glyph keeps its width
            // wherever it lands. From 10.4 to 17.6 the size 7.2 becomes 7 and the quad spans 10 to
            // 17; rounding both ends would give 10 to 18.
            p00 = glm::round(p00);
            p11 = p00 + glm::round(size);
            p10 = {p11.x, p00.y};
            p01 = {p00.x, p11.y};
        }
        // The corners run anticlockwise from the bottom left. Positions go up while v goes down
        // the texture, so the lower corners take uv1.y.
        uint32_t a = Vertex(p00, {uv0.x, uv1.y}, rgba);
        uint32_t b = Vertex(p10, {uv1.x, uv1.y}, rgba);
        uint32_t c = Vertex(p11, {uv1.x, uv0.y}, rgba);
        uint32_t d = Vertex(p01, {uv0.x, uv0.y}, rgba);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Writes the outline anticlockwise, starting at the bottom right corner, with segments + 1
    // points per corner. The radius is held to half the shorter side: 30 on a 100 by 40 rect
    // becomes 20. At radius 0 each corner is a single point, and the 45 degree angle has no effect
    // because it is multiplied by 0.
    static void RoundedContour(const Rect& r, float radius, int segments, std::vector<Vec2>& out)
    {
        out.clear();
        radius = std::max(0.0f, std::min(radius, 0.5f * std::min(r.size.x, r.size.y)));
        Vec2 lo = r.min + radius, hi = r.Max() - radius;
        const Vec2 centres[4] = {{hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}};
        int n = radius > 0.0f ? segments : 0;
        for (int corner = 0; corner < 4; ++corner)
        {
            for (int i = 0; i <= n; ++i)
            {
                float a = (-90.0f + 90.0f * corner + (n > 0 ? 90.0f * i / n : 45.0f)) * math::kDegToRad;
                out.push_back(centres[corner] + radius * Vec2(std::cos(a), std::sin(a)));
            }
        }
    }

    /// A rounded rect in local units; feather > 0 fades its edge over that many local units
    /// (one pixel for anti-aliasing, the softness for shadows).
    void RoundedRect(const Affine2& m, const Rect& r, float radius, Color color, float feather,
                     float pxPerUnit)
    {
        // Written as a negated test so that a NaN size is rejected too. Adding the four values
        // checks them together, since one NaN or infinity makes the sum non-finite.
        if (!(r.size.x > 0.0f && r.size.y > 0.0f) || !std::isfinite(r.size.x + r.size.y + r.min.x + r.min.y))
            return;
        radius = NonNegative(radius);
        feather = NonNegative(feather);
        Vec2 uv = UseSolid();
        float radiusPx = radius * pxPerUnit;
        // One segment per 2.5 screen pixels of radius, between 2 and 16: a 10 px corner gets 4,
        // and 40 px or more gets 16.
        int segments =
            std::isfinite(radiusPx) ? static_cast<int>(math::Clamp(radiusPx / 2.5f, 2.0f, 16.0f)) : 2;
        // Half the feather goes inside the edge and half outside, so a rect 100 wide with feather
        // 4 has a core 96 wide and an outer rect 104 wide.
        float h = feather * 0.5f;
        Rect in{r.min + h, glm::max(r.size - 2.0f * h, Vec2(0.0f))};
        Rect out{r.min - h, r.size + 2.0f * h};
        RoundedContour(in, radius - h, segments, inner);
        uint32_t rgba = PackColor(color);
        uint32_t first = static_cast<uint32_t>(list->vertices.size());
        uint32_t centre = Vertex(m.Apply(r.Center()), uv, rgba);
        for (Vec2 p : inner)
            Vertex(m.Apply(p), uv, rgba);
        auto n = static_cast<uint32_t>(inner.size());
        for (uint32_t i = 0; i < n; ++i)
            Triangle(centre, first + 1 + i, first + 1 + (i + 1) % n);
        if (feather <= 0.0f)
            return;
        RoundedContour(out, radius + h, segments, outer);
        Color clear = color;
        // Only alpha goes to zero. With straight alpha blending, a black or white outer vertex
        // would tint the fade.
        clear.a = 0.0f;
        uint32_t clearRgba = PackColor(clear);
        uint32_t ring = static_cast<uint32_t>(list->vertices.size());
        for (Vec2 p : outer)
            Vertex(m.Apply(p), uv, clearRgba);
        for (uint32_t i = 0; i < n; ++i)
        {
            uint32_t j = (i + 1) % n;
            Triangle(first + 1 + i, ring + i, ring + j);
            Triangle(first + 1 + i, ring + j, first + 1 + j);
        }
    }

    /// Fills the part of a convex contour (local, anticlockwise) swept from startDeg by sweepDeg
    /// about centre; uvOf maps a local point to a texel.
    template <typename UvOf>
    void RadialFill(const Affine2& m, const std::vector<Vec2>& pts, Vec2 centre, float startDeg,
                    float sweepDeg, uint32_t rgba, UvOf&& uvOf)
    {
        if (std::fabs(sweepDeg) <= 0.0f || pts.size() < 3)
            return;
        // The sector as an anticlockwise interval [lo, lo + span].
        float span = std::min(std::fabs(sweepDeg), 360.0f);
        // A clockwise sweep is turned into the same sector read anticlockwise: start 90 with sweep
        // -90 becomes 0 to 90.
        float lo = sweepDeg > 0.0f ? startDeg : startDeg - span;
        uint32_t c = Vertex(m.Apply(centre), uvOf(centre), rgba);
        for (size_t i = 0; i < pts.size(); ++i)
        {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            float aa = std::atan2(a.y - centre.y, a.x - centre.x) * math::kRadToDeg;
            float ab = std::atan2(b.y - centre.y, b.x - centre.x) * math::kRadToDeg;
            // atan2 jumps from 180 to -180 on the left side. An edge from 135 to -135 degrees is
            // read as 135 to 225, so its end stays ahead of its start.
            while (ab < aa)
                ab += 360.0f;
            if (ab - aa <= 1e-4f)
                continue;
            // The sector is tried at several full turns because its angles and the edge's may
            // differ by 360. A clockwise quarter from the bottom is -180 to -90, which misses the
            // edge from 135 to 225; one turn on it is 180 to 270 and overlaps from 180 to 225.
            for (int k = -2; k <= 1; ++k)
            {
                float s0 = lo + 360.0f * k, s1 = s0 + span;
                float from = std::max(aa, s0), to = std::min(ab, s1);
                if (to - from <= 1e-4f)
                    continue;
                Vec2 p0 = OnEdge(a, b, centre, from), p1 = OnEdge(a, b, centre, to);
                uint32_t v0 = Vertex(m.Apply(p0), uvOf(p0), rgba);
                uint32_t v1 = Vertex(m.Apply(p1), uvOf(p1), rgba);
                Triangle(c, v0, v1);
            }
        }
    }

    // Finds where the ray from centre at angle deg meets the edge a to b, by solving for the t at
    // which a + d * t is parallel to u. With the centre at 0, a (10, -10), b (10, 10) and deg 0,
    // den is -20 and t is 0.5, giving (10, 0). A ray parallel to the edge has no single crossing
    // and returns a; the clamp keeps rounding from leaving the edge.
    static Vec2 OnEdge(Vec2 a, Vec2 b, Vec2 centre, float deg)
    {
        Vec2 u(std::cos(deg * math::kDegToRad), std::sin(deg * math::kDegToRad));
        Vec2 d = b - a, w = a - centre;
        float den = d.x * u.y - d.y * u.x;
        if (std::fabs(den) < 1e-9f)
            return a;
        float t = math::Clamp01(-(w.x * u.y - w.y * u.x) / den);
        return a + d * t;
    }

    // =================================================================================================
    // [SECTION] graphics
    // =================================================================================================

    static bool Finite(float v) { return std::isfinite(v); }
    /// Designer values that make no sense (NaN, negative, infinite) draw as 0 rather than as garbage.
    static float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

    // Angles are in degrees anticlockwise from the right. The mask limits origin to four values,
    // and one that matches no case starts at the bottom.
    static float RadialStart(int origin)
    {
        switch (origin & 3)
        {
        case kRadialOriginRight:
            return 0.0f;
        case kRadialOriginTop:
            return 90.0f;
        case kRadialOriginLeft:
            return 180.0f;
        default:
            return -90.0f; // bottom
        }
    }

    // Shrinks the rect along one axis, and with fillOrigin 1 keeps the far end in place instead of
    // the near one. A 200 wide bar at x 0 with fill 0.25 becomes 50 wide, at x 0 or at x 150.
    static Rect FillRect(const Image& img, Rect r)
    {
        float f = img.fillAmount();
        int axis = img.fillMethod == FillMethod::Vertical ? 1 : 0;
        float full = r.size[axis];
        r.size[axis] = full * f;
        if (img.fillOrigin == 1)
            r.min[axis] += full * (1.0f - f);
        return r;
    }

    // The largest centred rect of the given aspect: 200 by 100 with aspect 1 becomes 100 by 100,
    // moved in by 50. A non-positive aspect or height leaves the rect alone, which also avoids
    // dividing by zero.
    static Rect Fit(const Rect& r, float aspect)
    {
        if (aspect <= 0.0f || r.size.y <= 0.0f)
            return r;
        Vec2 size = r.size;
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        return {r.Center() - size * 0.5f, size};
    }

    void DrawImage(const Image& img, const Affine2& m, const Rect& rect, float alpha, float pxPerUnit)
    {
        Color c = img.DrawColor();
        c.a *= alpha;
        if (c.a <= 0.001f)
            return;
        bool filled = img.type == ImageType::Filled;
        // An empty fill returns before the shadow, so it draws nothing at all. A partly filled
        // image still casts the shadow of its whole rect.
        if (filled && img.fillAmount() <= 0.0f)
            return;
        if (img.shadow.enabled)
        {
            Color sc = img.shadow.color;
            // Takes in the image's own alpha and the inherited one, so a fading group fades its
            // shadows with it.
            sc.a *= c.a;
            Vec2 offset =
                Finite(img.shadow.offset.x) && Finite(img.shadow.offset.y) ? img.shadow.offset : Vec2(0.0f);
            float softness = NonNegative(img.shadow.softness);
            Rect sr{rect.min + offset, rect.size};
            RoundedRect(m, sr, NonNegative(img.cornerRadius) + softness * 0.5f, sc, softness, pxPerUnit);
        }
        uint32_t rgba = PackColor(c);
        // One screen pixel in local units: 0.5 when a unit covers 2 pixels.
        float aa = pxPerUnit > 0.0f ? 1.0f / pxPerUnit : 0.0f;
        if (img.sprite == kNoSprite)
            DrawPlain(img, m, rect, c, rgba, aa, pxPerUnit);
        else
            DrawSprite(img, m, rect, rgba);
    }

    void DrawPlain(const Image& img, const Affine2& m, const Rect& rect, Color c, uint32_t rgba, float aa,
                   float pxPerUnit)
    {
        bool filled = img.type == ImageType::Filled;
        if (filled && img.fillMethod == FillMethod::Radial360)
        {
            Vec2 uv = UseSolid();
            RoundedContour(rect, NonNegative(img.cornerRadius), 8, contour);
            float sweep = 360.0f * img.fillAmount() * (img.fillClockwise ? -1.0f : 1.0f);
            RadialFill(m, contour, rect.Center(), RadialStart(img.fillOrigin), sweep, rgba,
                       [uv](Vec2) { return uv; });
            return;
        }
        Rect r = filled ? FillRect(img, rect) : rect;
        // Square, axis-aligned rects need only two triangles. Rounded or turned ones go through
        // RoundedRect with a feather of one pixel.
        if (img.cornerRadius <= 0.0f && m.IsAxisAligned())
        {
            Vec2 uv = UseSolid();
            Quad(m, r, uv, uv, rgba);
            return;
        }
        RoundedRect(m, r, img.cornerRadius, c, aa, pxPerUnit);
    }

    void DrawSprite(const Image& img, const Affine2& m, const Rect& rect, uint32_t rgba)
    {
        const SpriteRegion& region = owner.m_sprites->Region(img.sprite);
        Use(kUITextureSprites);
        Rect r = img.preserveAspect ? Fit(rect, region.aspect) : rect;
        // Maps against the whole sprite rect r, not the filled part, so a partial fill reveals the
        // picture instead of squeezing it. Filled halfway from the left, a region with u from 0.2
        // to 0.6 ends at 0.4. The minimum size avoids dividing by zero on an empty rect.
        auto uvOf = [&](Vec2 p)
        {
            Vec2 t = (p - r.min) / glm::max(r.size, Vec2(1e-6f));
            return Vec2(region.uvMin.x + t.x * (region.uvMax.x - region.uvMin.x),
                        region.uvMin.y + (1.0f - t.y) * (region.uvMax.y - region.uvMin.y));
        };
        if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360)
        {
            contour.clear();
            contour.push_back(r.min);
            contour.push_back({r.Max().x, r.min.y});
            contour.push_back(r.Max());
            contour.push_back({r.min.x, r.Max().y});
            float sweep = 360.0f * img.fillAmount() * (img.fillClockwise ? -1.0f : 1.0f);
            RadialFill(m, contour, r.Center(), RadialStart(img.fillOrigin), sweep, rgba, uvOf);
            return;
        }
        Rect q = img.type == ImageType::Filled ? FillRect(img, r) : r;
        Vec2 topLeft = uvOf({q.min.x, q.Max().y}), bottomRight = uvOf({q.Max().x, q.min.y});
        Quad(m, q, topLeft, bottomRight, rgba);
    }

    /// Canvas units to a whole pixel size; nonsense sizes give 0 and huge ones stop at 512 px, so a
    /// typo in a size cannot ask the rasteriser for a screen-sized glyph.
    static int PixelSize(float units, float canvasScale)
    {
        float px = units * canvasScale;
        if (!std::isfinite(px) || px < 1.0f)
            return 0;
        return static_cast<int>(std::lround(std::min(px, 512.0f)));
    }

    void DrawText(const Text& text, const Affine2& m, const Rect& rect, float alpha, float canvasScale)
    {
        Color c = text.DrawColor();
        c.a *= alpha;
        if (c.a <= 0.001f || text.text.empty() || canvasScale <= 0.0f)
            return;
        FontAtlas& fonts = *owner.m_fonts;
        TextStyle style{text.bold, text.alignment, text.horizontalOverflow, text.verticalOverflow,
                        text.lineSpacing};
        // Text is laid out in pixels at the canvas scale, so that line breaks match the glyph
        // sizes drawn. EmitGlyphs divides by the same scale before the matrix is applied.
        Rect px{rect.min * canvasScale, rect.size * canvasScale};
        int size = PixelSize(text.fontSize, canvasScale);
        if (text.bestFit)
            size = BestFitPixelSize(fonts, text.text, PixelSize(text.minSize, canvasScale),
                                    PixelSize(text.maxSize, canvasScale), style, px, fitScratch);
        if (size <= 0)
            return;
        // Needed after best fit as well, because fitScratch holds the last size tried, not the
        // chosen one.
        LayOutText(fonts, text.text, size, style, px, layout);
        if (layout.glyphs.empty())
            return;
        Use(kUITextureFont);
        // The shadow's glyphs are written first so the label covers them; both passes use the same
        // layout.
        if (text.shadowColor.a > 0.0f)
        {
            Color sc = text.shadowColor;
            sc.a *= c.a;
            EmitGlyphs(m, text.bold, size, canvasScale, text.shadowOffset, PackColor(sc));
        }
        EmitGlyphs(m, text.bold, size, canvasScale, Vec2(0.0f), PackColor(c));
    }

    void EmitGlyphs(const Affine2& m, bool bold, int size, float canvasScale, Vec2 offset, uint32_t rgba)
    {
        FontAtlas& fonts = *owner.m_fonts;
        for (const LaidGlyph& lg : layout.glyphs)
        {
            const Glyph& g = fonts.GetGlyph(bold, size, lg.codepoint);
            // Glyphs without a picture are skipped here; LayOutText has already moved the pen past
            // them.
            if (!g.valid || g.size.x <= 0.0f)
                continue;
            Rect q{(lg.pen + g.offset) / canvasScale + offset, g.size / canvasScale};
            Quad(m, q, g.uvMin, g.uvMax, rgba, true);
        }
    }

    // =================================================================================================
    // [SECTION] tree walk
    // =================================================================================================

    struct Parts
    {
        const RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const Image* image = nullptr;
        const Text* text = nullptr;
        bool mask = false;
    };

    // Sorts the components in one pass so the walk need not search for each kind. If an object has
    // two of a kind, the later one wins.
    static Parts Classify(const GameObject& object)
    {
        Parts p;
        for (const auto& comp : object.Components())
        {
            Component* c = comp.get();
            if (auto* rt = dynamic_cast<RectTransform*>(c))
                p.rect = rt;
            else if (auto* img = dynamic_cast<Image*>(c))
                p.image = img;
            else if (auto* txt = dynamic_cast<Text*>(c))
                p.text = txt;
            else if (auto* g = dynamic_cast<CanvasGroup*>(c))
                p.group = g;
            else if (dynamic_cast<RectMask*>(c))
                p.mask = true;
        }
        return p;
    }

    static bool Overlaps(const Rect& a, const Vec4& clip)
    {
        return a.min.x < clip.x + clip.z && a.Max().x > clip.x && a.min.y < clip.y + clip.w &&
               a.Max().y > clip.y;
    }

    void Visit(const GameObject& object, const Parts& parts, const Rect& rect, const Affine2& m, float alpha,
               float canvasScale)
    {
        // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole
        // subtree is skipped.
        if (parts.group)
            alpha *= parts.group->alpha;
        if (alpha <= 0.0f)
            return;
        float pxPerUnit = m.ScaleX();
        Rect bounds = BoundsOf(m, rect);
        // Shadows reach past the rect, so culling allows a margin.
        Rect margin{bounds.min - 64.0f, bounds.size + 128.0f};
        // Culls only this object's own graphics. Children are still visited, since they may lie
        // outside their parent's rect.
        if (Overlaps(margin, clip))
        {
            if (parts.image)
                DrawImage(*parts.image, m, rect, alpha, pxPerUnit);
            if (parts.text)
                DrawText(*parts.text, m, rect, alpha, canvasScale);
        }
        Vec4 saved = clip;
        // Applied after the object's own image and text, so a mask clips its children but not
        // itself. It intersects with the clip in force, so nested masks only narrow it, and it
        // uses the screen bounding box even when the mask is turned.
        if (parts.mask)
        {
            Rect c = Intersect({{clip.x, clip.y}, {clip.z, clip.w}}, bounds);
            clip = {c.min.x, c.min.y, c.size.x, c.size.y};
            if (c.size.x <= 0.0f || c.size.y <= 0.0f)
            {
                clip = saved;
                return;
            }
        }
        for (const Transform* child : object.transform().Children())
            Node(child->gameObject(), rect, m, alpha, canvasScale);
        clip = saved;
    }

    void Node(const GameObject& object, const Rect& parentRect, const Affine2& parentM, float alpha,
              float canvasScale)
    {
        if (!object.activeInHierarchy() || object.IsDestroyed())
            return;
        Parts parts = Classify(object);
        // Without a RectTransform there is no rect to lay children out in, so the whole subtree is
        // skipped.
        if (!parts.rect)
            return;
        Rect rect;
        Affine2 toParent;
        ComputeLayout(*parts.rect, parentRect, rect, toParent);
        Visit(object, parts, rect, parentM * toParent, alpha, canvasScale);
    }

    void DrawCanvas(const Canvas& canvas)
    {
        const GameObject& object = canvas.gameObject();
        Parts parts = Classify(object);
        if (!parts.rect)
            return;
        float s = canvas.ScaleFactor();
        Vec2 size = canvas.Size();
        // The origin sits at the pivot, and the matrix moves it so the bottom left lands on pixel
        // (0, 0). At size 800 by 600, pivot 0.5 and scale 2, x runs from -400 to 400 locally and
        // from 0 to 1600 on screen.
        Rect rect{-parts.rect->pivot * size, size};
        Affine2 m{{s, 0.0f}, {0.0f, s}, parts.rect->pivot * size * s};
        Visit(object, parts, rect, m, 1.0f, s);
    }

    void BuildOnce(Engine& engine, UIDrawList& out)
    {
        out.Clear();
        list = &out;
        clip = {0.0f, 0.0f, static_cast<float>(engine.screen.width),
                static_cast<float>(engine.screen.height)};
        CollectRootCanvases(engine, canvases);
        for (const Canvas* canvas : canvases)
            DrawCanvas(*canvas);
        // A label or fill may select a batch and then draw nothing, leaving an empty command at
        // the end.
        if (!out.commands.empty() && out.commands.back().indexCount == 0)
            out.commands.pop_back();
        list = nullptr;
    }
};

// =====================================================================================================
// [SECTION] painter
// =====================================================================================================

UIPainter::UIPainter(std::span<const SpriteRecipe> recipes)
    : m_fonts(std::make_unique<FontAtlas>()),
      m_sprites(std::make_unique<SpriteAtlas>(recipes, m_fonts.get())), m_impl(std::make_unique<Impl>(*this))
{
    // One opaque white texel, so a vertex colour multiplied by it is unchanged.
    m_white.width = m_white.height = 1;
    m_white.rgba = {255, 255, 255, 255};
    m_white.version = 1;
}

// Defined here, where Impl is complete, because destroying a unique_ptr needs the full type.
UIPainter::~UIPainter() = default;

void UIPainter::Build(Engine& engine, UIDrawList& list)
{
    // A new screen size means new pixel sizes for every label: start the glyph atlas afresh rather
    // than let sizes no longer drawn fill it.
    if (engine.screen.width != m_impl->lastWidth || engine.screen.height != m_impl->lastHeight)
    {
        if (m_impl->lastWidth >= 0)
            m_fonts->Reset();
        m_impl->lastWidth = engine.screen.width;
        m_impl->lastHeight = engine.screen.height;
    }
    m_impl->BuildOnce(engine, list);
    if (m_fonts->Overflowed())
    {
        // The atlas filled mid-frame: empty it and draw again, now baking only this frame's glyphs.
        m_fonts->Reset();
        // The first pass may hold coordinates into the old atlas, so the list is rebuilt from the
        // start. This happens once per Build and not in a loop, so a frame too large for the atlas
        // still ends.
        m_impl->BuildOnce(engine, list);
    }
}

const UITexture* UIPainter::GetUITexture(uint32_t id) const
{
    switch (id)
    {
    case kUITextureWhite:
        return &m_white;
    case kUITextureFont:
        return &m_fonts->Texture();
    case kUITextureSprites:
        return &m_sprites->Texture();
    default:
        return nullptr;
    }
}

} // namespace engine::ui
