/*
 * Paints small UI scenes into a draw list and checks the resulting vertices, indices and commands
 * against geometry worked out by hand. Each test gets its own scene and list, sets properties,
 * rebuilds and measures the list with the helpers for bounds, area and alpha. The painter and its
 * atlases are shared between the tests, so atlas state carries over from one to the next. The
 * global allocation functions are replaced as well, which affects the whole program this is linked
 * into.
 */
#include "UIFixture.h"

#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIPainter.h"
#include "look/Style.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>

// Counts allocations so a test can prove a steady frame makes none.
namespace
{
std::atomic<long> g_allocations{0};
}
// The standard array and nothrow forms forward here by default, so they are counted too; the
// over-aligned forms are not.
void* operator new(std::size_t n)
{
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken for running out of memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// Both forms must release with free, because the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using namespace uitest;

struct Bounds
{
    // Starts inside out, so the first vertex replaces both corners. An empty list leaves min above
    // max.
    Vec2 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const UIDrawList& list)
{
    Bounds b;
    for (const UIVertex& v : list.vertices)
    {
        b.min = glm::min(b.min, v.pos);
        b.max = glm::max(b.max, v.pos);
    }
    return b;
}

// Sums half the cross product of two edges per triangle: (0,0), (4,0), (0,2) gives 0.5 * |4 * 2 -
// 0 * 0| = 4. The absolute value makes winding irrelevant, and overlapping triangles count twice.
float Area(const UIDrawList& list)
{
    float area = 0.0f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3)
    {
        Vec2 a = list.vertices[list.indices[i]].pos, b = list.vertices[list.indices[i + 1]].pos,
             c = list.vertices[list.indices[i + 2]].pos;
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

// Alpha sits in the top byte, so 0x80ffffff gives 128. A list without vertices gives 0.
uint32_t MaxAlpha(const UIDrawList& list)
{
    uint32_t a = 0;
    for (const UIVertex& v : list.vertices)
        a = std::max(a, v.rgba >> 24);
    return a;
}

class DrawTest : public ::testing::Test
{
protected:
    static UIPainter& Painter()
    {
        static UIPainter painter; // atlases are costly to draw: one for the whole suite
        return painter;
    }
    // Tests call this repeatedly on one list and count on each build replacing the previous
    // contents, not adding to them.
    void Build() { Painter().Build(f.e, list); }

    // With the pivot in the lower-left corner, min is that corner on screen: {100, 100} with size
    // {400, 200} covers 100..500 by 100..300.
    Image& Panel(Vec2 min, Vec2 size)
    {
        GameObject& o = f.Widget("img", {0, 0}, min, size);
        o.GetComponent<RectTransform>()->pivot = {0, 0};
        return o.AddComponent<Image>();
    }

    UIFixture f;
    UIDrawList list;
};

TEST_F(DrawTest, ImageFillAndAlphaReachTheVertices)
{
    Image& img = Panel({100, 100}, {400, 200});
    img.color = Color{1, 0, 0, 0.5f};
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_NEAR(Area(list), 400 * 200, 1.0f);
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(MaxAlpha(list), 128u);
    EXPECT_EQ(list.vertices[0].rgba & 0xffu, 255u); // red in the lowest byte

    // A panel's CanvasGroup fades everything in it.
    img.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    // Group and image alpha multiply: 0.5 * 0.5 * 255 = 63.75, packed as 64.
    Build();
    EXPECT_EQ(MaxAlpha(list), 64u);
    img.gameObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
    Build();
    EXPECT_TRUE(list.indices.empty());
    // The fill cases below reuse this image, and at alpha 0 they would have no triangles to
    // measure.
    img.gameObject().GetComponent<CanvasGroup>()->alpha = 1.0f;

    struct Case
    {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 min, max;
    };
    // The rect's centre is (300, 200). A quarter clockwise from the top therefore fills the upper
    // right, 300..500 by 200..300, and half a turn clockwise from the bottom fills the left side.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {100, 100}, {200, 300}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {400, 100}, {500, 300}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {100, 100}, {500, 200}},
        {"radial from the top, clockwise",
         FillMethod::Radial360,
         kRadialOriginTop,
         true,
         0.25f,
         {300, 200},
         {500, 300}},
        {"radial from the top, anticlockwise",
         FillMethod::Radial360,
         kRadialOriginTop,
         false,
         0.25f,
         {100, 200},
         {300, 300}},
        {"radial from the bottom, half",
         FillMethod::Radial360,
         kRadialOriginBottom,
         true,
         0.5f,
         {100, 100},
         {300, 300}},
    };
    img.type = ImageType::Filled;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.SetFillAmount(c.amount);
        Build();
        Bounds b = BoundsOf(list);
        EXPECT_NEAR(b.min.x, c.min.x, 0.5f);
        EXPECT_NEAR(b.min.y, c.min.y, 0.5f);
        EXPECT_NEAR(b.max.x, c.max.x, 0.5f);
        EXPECT_NEAR(b.max.y, c.max.y, 0.5f);
        // Bounds alone would accept a wrong shape that touches the same edges; the area must also
        // match the filled share, such as 80000 * 0.25 = 20000.
        EXPECT_NEAR(Area(list), 400 * 200 * c.amount, 2.0f);
    }
    img.SetFillAmount(0.0f);
    Build();
    EXPECT_TRUE(list.indices.empty());
    img.SetFillAmount(std::nanf(""));
    EXPECT_EQ(img.fillAmount(), 0.0f);
}

TEST_F(DrawTest, RoundedShadowedPanelsAndSprites)
{
    Image& panel = Panel({100, 100}, {400, 200});
    panel.cornerRadius = 30;
    panel.shadow.enabled = true;
    panel.shadow.offset = {0, -10};
    panel.shadow.softness = 20;
    Build();
    Bounds b = BoundsOf(list);
    // The shadow's soft edge runs half its softness either side of the offset rect; the panel's own
    // edge is soft for one pixel.
    EXPECT_NEAR(b.min.y, 100 - 10 - 10, 0.01f);
    EXPECT_NEAR(b.min.x, 100 - 10, 0.01f);
    EXPECT_NEAR(b.max.y, 300 + 0.5f, 0.01f);
    // A soft edge needs vertices that fade out completely, so at least one must have alpha 0.
    bool clearEdge = false;
    for (const UIVertex& v : list.vertices)
        clearEdge |= (v.rgba >> 24) == 0;
    EXPECT_TRUE(clearEdge);
    // Rounded corners cut 4 * (1 - pi/4) * r^2 off the rectangle; the anti-aliased rim adds half a
    // pixel all round.
    panel.shadow.enabled = false;
    Build();
    // The straight sides lose two radii per corner, 1200 - 240 = 960, and the four arcs add one
    // full circle, about 188.5. Half a pixel along that adds about 574 to the area, while the
    // corners take off about 773.
    float perimeter = 2 * (400 + 200) - 8 * 30 + 2 * math::kPi * 30;
    EXPECT_NEAR(Area(list), 400 * 200 - 4 * (1 - math::kPi / 4) * 30 * 30 + perimeter * 0.5f, 20.0f);

    panel.sprite = Sprite::Coin;
    panel.cornerRadius = 0;
    panel.preserveAspect = true;
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, kUITextureSprites);
    // The rect is 200 high, so the square sprite is 200 wide with 100 left over on each side: x
    // runs 200..400.
    b = BoundsOf(list);
    EXPECT_NEAR(b.min.x, 200, 0.5f) << "a square sprite fits centred in a wide rect";
    EXPECT_NEAR(b.max.x - b.min.x, 200, 0.5f);
    // Texture coordinates outside the sprite's own region would sample its neighbours in the
    // atlas.
    const SpriteRegion& region = Painter().Sprites().Region(Sprite::Coin);
    for (const UIVertex& v : list.vertices)
    {
        EXPECT_GE(v.uv.x, region.uvMin.x - 1e-6f);
        EXPECT_LE(v.uv.x, region.uvMax.x + 1e-6f);
    }
    const UITexture* sprites = Painter().GetUITexture(kUITextureSprites);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->rgba.size(), static_cast<size_t>(sprites->width) * sprites->height * 4);
    EXPECT_NE(Painter().GetUITexture(kUITextureWhite), nullptr);
    EXPECT_EQ(Painter().GetUITexture(99), nullptr);
}

TEST_F(DrawTest, NonsenseValuesDrawSanelyOrNotAtAll)
{
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Image& panel = Panel({100, 100}, {400, 200});
    panel.shadow.enabled = true;
    GameObject& o = f.Widget("label", {0.5f, 0.5f}, {0, 0}, {400, 100});
    Text& text = o.AddComponent<Text>();
    text.text = "Coins";
    struct Case
    {
        const char* what;
        std::function<void()> set;
    };
    // Cases run in order and nothing is reset between them, so later ones build with the earlier
    // nonsense still set. A failure may come from a combination and not just from the traced case.
    const Case cases[] = {
        {"NaN corner radius", [&] { panel.cornerRadius = nan; }},
        {"infinite corner radius", [&] { panel.cornerRadius = inf; }},
        {"negative shadow softness", [&] { panel.shadow.softness = -5; }},
        {"NaN shadow offset",
         [&] {
             panel.shadow.offset = {nan, 0};
         }},
        {"NaN font size", [&] { text.fontSize = nan; }},
        {"negative font size", [&] { text.fontSize = -20; }},
        {"huge font size", [&] { text.fontSize = 1e9f; }},
        {"best fit with nonsense bounds",
         [&]
         {
             text.bestFit = true;
             text.minSize = nan;
             text.maxSize = -1;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.set();
        Build();
        for (const UIVertex& v : list.vertices)
            ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
        // Each command's index range must end within the index buffer, even when parts of the
        // scene draw nothing.
        for (const UIDrawCommand& cmd : list.commands)
            EXPECT_LE(cmd.indexOffset + cmd.indexCount, list.indices.size());
    }
}

TEST_F(DrawTest, MasksClipAndCanvasesDrawInSortOrder)
{
    GameObject& view = f.Widget("view", {0, 0}, {100, 100}, {300, 300});
    view.GetComponent<RectTransform>()->pivot = {0, 0};
    view.AddComponent<RectMask>();
    // The row is twice as high as its masked parent, so it would spill out without the clip.
    f.Widget("row", {0, 0}, {0, 0}, {300, 600}, &view).AddComponent<Image>();

    Canvas& over = CreateCanvas(*f.scene, "Over", 3);
    GameObject& top = CreateUIObject(*f.scene, "top", over.gameObject());
    top.AddComponent<Image>().color = Color::Red();
    over.sortOrder = 3;
    Build();
    ASSERT_EQ(list.commands.size(), 2u);
    // The last two numbers are width and height, not the far corner: the view spans 100..400. The
    // unmasked canvas gets the whole screen.
    EXPECT_EQ(list.commands[0].clipRect, Vec4(100, 100, 300, 300));
    EXPECT_EQ(list.commands[1].clipRect, Vec4(0, 0, 1920, 1080));
    // The red square of the higher canvas comes last, so it is drawn on top.
    EXPECT_EQ(list.vertices[list.indices[list.commands[1].indexOffset]].rgba, PackColor(Color::Red()));
}

TEST_F(DrawTest, TextIsBakedAtThePixelSizeOfTheCanvasScale)
{
    UIFixture small(1280, 720);
    GameObject& o = CreateUIObject(*small.scene, "label", small.canvas->gameObject());
    o.GetComponent<RectTransform>()->sizeDelta = {600, 100};
    Text& text = o.AddComponent<Text>();
    text.text = "Level 12";
    text.fontSize = 36;
    UIDrawList l;
    Painter().Build(small.e, l);
    ASSERT_FALSE(l.commands.empty());
    EXPECT_EQ(l.commands[0].texture, kUITextureFont);
    // "Level 12" has eight characters, but the space gets no quad; two triangles for each of the
    // other seven make 42 indices.
    EXPECT_EQ(l.indices.size(), 7u * 6u) << "one quad per visible glyph";
    // Glyph quads sit on whole pixels and match the glyph bitmaps baked at 36 * 2/3 = 24 px.
    const Glyph& L = Painter().Fonts().GetGlyph(false, 24, 'L');
    ASSERT_TRUE(L.valid);
    const UIVertex& v0 = l.vertices[0];
    EXPECT_EQ(v0.pos.x, std::round(v0.pos.x));
    EXPECT_EQ(v0.pos.y, std::round(v0.pos.y));
    // Relies on the quad's vertex order: vertex 1 differs from vertex 0 in x, and vertex 2 differs
    // in y.
    EXPECT_EQ(l.vertices[1].pos.x - v0.pos.x, L.size.x);
    EXPECT_EQ(l.vertices[2].pos.y - v0.pos.y, L.size.y);

    // A different screen rebakes for the new scale (and bumps the atlas version for the renderer).
    uint32_t version = Painter().Fonts().Texture().version;
    // At 1920 wide the canvas scale is 1, so the same text is now baked at 36 px.
    small.e.screen = {1920, 1080};
    Painter().Build(small.e, l);
    EXPECT_GT(Painter().Fonts().Texture().version, version);
    EXPECT_EQ(l.vertices[1].pos.x - l.vertices[0].pos.x, Painter().Fonts().GetGlyph(false, 36, 'L').size.x);
}

TEST_F(DrawTest, ASteadyFrameAllocatesNothing)
{
    StyledButton b = MakeButton(f.canvas->gameObject(), "play", "Play", ButtonKind::Primary,
                                style::kButtonSize, Sprite::Play);
    MakeLabel(f.canvas->gameObject(), "title", "Kerbside", TextRole::Title).rectTransform().anchoredPosition =
        {0, 300};
    MakeSlider(f.canvas->gameObject(), "slider", {400, 60}, 0, 1, 0.5f);
    MakeProgressBar(f.canvas->gameObject(), "bar", {600, 40}).fill.SetFillAmount(0.4f);
    // Brings the best-fit sizing under the allocation check as well.
    b.label->bestFit = true;
    // Warm-up builds: what they allocate, such as room for the list's vertices, falls before the
    // counter is read.
    Build();
    Build();
    long before = g_allocations.load();
    for (int i = 0; i < 5; ++i)
        Build();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Guards against passing because nothing was drawn.
    EXPECT_GT(list.commands.size(), 0u);
}

} // namespace
