/*
 * Checks how a string becomes positioned glyphs: line breaking, clipping by height, the nine
 * alignments, best-fit sizing, kerning, UTF-8 decoding and a font that fails to load. Most tests
 * call LayOutText, which fills a TextLayout the caller owns, and then read its lines, glyphs and
 * truncated flag. Expected positions come from the atlas's own metrics and from measured widths
 * rather than from fixed pixel values. Y grows upwards, so a block's top edge has the larger y.
 */
#include "engine/ui/TextLayout.h"
#include "engine/base/Log.h"
#include "engine/ui/FontAtlas.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace engine;
using namespace engine::ui;

// The atlas is constructed on the first call, and later calls return the same one, so tests can
// run alone or in any order.
FontAtlas& Fonts()
{
    static FontAtlas fonts;
    return fonts;
}

// Rebuilds a line's text from the glyphs tagged with its index. Codepoints are cut to one byte, so
// it suits ASCII text only; a line without glyphs gives an empty string.
std::string LineText(const TextLayout& t, int line)
{
    std::string s;
    for (const LaidGlyph& g : t.glyphs)
    {
        if (g.line == line)
            s += static_cast<char>(g.codepoint);
    }
    return s;
}

TextStyle Style(TextAnchor a = TextAnchor::UpperLeft, HorizontalWrap h = HorizontalWrap::Wrap,
                VerticalWrap v = VerticalWrap::Truncate)
{
    TextStyle s;
    s.alignment = a;
    s.horizontalOverflow = h;
    s.verticalOverflow = v;
    return s;
}

TEST(TextLayoutWrap, BreaksAtSpacesKeepsWordsAndFitsTheWidth)
{
    ASSERT_TRUE(Fonts().IsLoaded(false));
    TextLayout t;
    // Narrow enough to force several lines, and tall enough that height never drops one.
    const Rect rect{{0, 0}, {260, 1000}};
    LayOutText(Fonts(), "The quick brown fox jumps over the lazy dog", 30, Style(), rect, t);
    ASSERT_GE(t.lines.size(), 3u);
    std::string joined;
    for (size_t l = 0; l < t.lines.size(); ++l)
    {
        std::string s = LineText(t, static_cast<int>(l));
        EXPECT_LE(t.lines[l].width, rect.size.x) << s;
        EXPECT_NE(s.front(), ' ');
        EXPECT_NE(s.back(), ' ');
        // The space at a break belongs to neither line, so putting one back between lines must
        // restore the sentence exactly; a lost or doubled word would show.
        joined += (l ? " " : "") + s;
    }
    EXPECT_EQ(joined, "The quick brown fox jumps over the lazy dog");
    EXPECT_FALSE(t.truncated);

    // A word longer than the line is cut where it overflows; explicit breaks always break.
    LayOutText(Fonts(), "Supercalifragilistic\nend", 30, Style(), {{0, 0}, {120, 1000}}, t);
    // The long word is cut at least once, giving two pieces, and "end" adds a third line.
    ASSERT_GE(t.lines.size(), 3u);
    for (const LaidLine& line : t.lines)
        EXPECT_LE(line.width, 120.0f);
    EXPECT_EQ(LineText(t, static_cast<int>(t.lines.size()) - 1), "end");

    // Without wrapping a line runs past the rect, and only '\n' breaks.
    LayOutText(Fonts(), "The quick brown fox\njumps", 30,
               Style(TextAnchor::UpperLeft, HorizontalWrap::Overflow), rect, t);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_GT(t.lines[0].width, rect.size.x);
}

TEST(TextLayoutClip, LinesThatDoNotFitTheHeightAreDropped)
{
    TextLayout t;
    const float lineHeight = Fonts().Metrics(false, 30).lineHeight;
    // Two and a half line heights hold two whole lines; the third would need 3.0, so "three" and
    // "four" go.
    const Rect twoLines{{0, 0}, {2000, lineHeight * 2.5f}};
    LayOutText(Fonts(), "one\ntwo\nthree\nfour", 30, Style(), twoLines, t);
    EXPECT_EQ(t.lines.size(), 2u);
    EXPECT_TRUE(t.truncated);
    EXPECT_EQ(LineText(t, 1), "two");
    LayOutText(Fonts(), "one\ntwo\nthree\nfour", 30,
               Style(TextAnchor::UpperLeft, HorizontalWrap::Wrap, VerticalWrap::Overflow), twoLines, t);
    EXPECT_EQ(t.lines.size(), 4u);
    EXPECT_FALSE(t.truncated);
    // A title in a box as tall as its font size (a little less than its line height) still shows.
    LayOutText(Fonts(), "Day Mode", 30, Style(), {{0, 0}, {2000, 30}}, t);
    EXPECT_EQ(t.lines.size(), 1u);
    // Too short for even one line: nothing is drawn rather than half a line.
    LayOutText(Fonts(), "one", 30, Style(), {{0, 0}, {2000, lineHeight * 0.5f}}, t);
    EXPECT_TRUE(t.glyphs.empty());
}

TEST(TextLayoutAlign, NineAnchorsPlaceTheBlock)
{
    const Rect rect{{100, 50}, {600, 300}};
    FontMetrics m = Fonts().Metrics(true, 40);
    TextStyle s = Style();
    s.bold = true;
    TextLayout t;
    LayOutText(Fonts(), "Garage", 40, s, rect, t);
    // Alignment moves the block but does not change its width, so one layout supplies the width
    // for all nine expectations.
    const float w = t.lines[0].width;
    const float h = m.lineHeight;
    for (int a = 0; a < 9; ++a)
    {
        SCOPED_TRACE(a);
        // The cast relies on the enum running row by row from the upper left: a % 3 picks the
        // column and a / 3 the row. For example, 5 is column 2, row 1: right edge, middle height.
        s.alignment = static_cast<TextAnchor>(a);
        LayOutText(Fonts(), "Garage", 40, s, rect, t);
        ASSERT_EQ(t.lines.size(), 1u);
        float left[3] = {100, 100 + (600 - w) / 2, 700 - w};
        // Y of the block's top edge for the upper, middle and lower rows. The rect spans y 50 to
        // 350 with its centre at 200, and the baseline lies one ascent below that edge.
        float top[3] = {350, 200 + h / 2, 50 + h};
        EXPECT_NEAR(t.lines[0].left, left[a % 3], 1e-3f);
        EXPECT_NEAR(t.lines[0].baseline, top[a / 3] - m.ascent, 1e-3f);
        EXPECT_NEAR(t.glyphs[0].pen.x, t.lines[0].left, 1e-3f);
    }
}

TEST(TextLayoutFit, BestFitPicksTheLargestSizeThatFits)
{
    TextLayout scratch, t;
    const Rect rect{{0, 0}, {300, 60}};
    TextStyle s = Style(TextAnchor::MiddleCenter);
    int px = BestFitPixelSize(Fonts(), "Not Enough Coins", 10, 60, s, rect, scratch);
    // Strictly between the limits, so the result comes from the search and not from clamping to
    // either end.
    EXPECT_GT(px, 10);
    EXPECT_LT(px, 60);
    auto fits = [&](int size)
    {
        LayOutText(Fonts(), "Not Enough Coins", size, s, rect, t);
        return !t.truncated && t.lines[0].width <= rect.size.x;
    };
    EXPECT_TRUE(fits(px));
    // One pixel larger must fail, which proves the size is the largest that fits and not merely
    // one that fits.
    EXPECT_FALSE(fits(px + 1));
    // Short text grows to the largest size; nothing fits: the smallest.
    EXPECT_EQ(BestFitPixelSize(Fonts(), "Go", 10, 40, s, rect, scratch), 40);
    EXPECT_EQ(BestFitPixelSize(Fonts(), "Go", 10, 40, s, {{0, 0}, {2, 2}}, scratch), 10);
}

TEST(TextLayoutGlyphs, KerningUtf8AndAMissingFont)
{
    TextLayout t;
    LayOutText(Fonts(), "AV", 60, Style(), {{0, 0}, {1000, 200}}, t);
    int g;
    // The two advances added up give the width without kerning.
    float plain = Fonts().Advance(false, 60, 'A', g) + Fonts().Advance(false, 60, 'V', g);
    EXPECT_LT(t.lines[0].width, plain - 1.0f) << "A and V tuck together";

    std::vector<uint32_t> cps;
    // Two bytes make 0xE9 and three make 0x20AC. The stray 0xFF becomes one replacement character,
    // and decoding carries on with '!'.
    DecodeUtf8("Caf\xc3\xa9 \xe2\x82\xac\xff!", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'C', 'a', 'f', 0xE9, ' ', 0x20AC, 0xFFFD, '!'}));
    DecodeUtf8("\xe2\x82", cps); // cut short
    // Each byte of the unfinished sequence gets its own replacement, and the previous contents of
    // cps are gone.
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFFFD, 0xFFFD}));

    // Capturing has to start before the atlas is built, or the load message could be missed.
    LogCapture log;
    FontAtlas missing("/nonexistent/a.ttf", "/nonexistent/b.ttf");
    EXPECT_FALSE(missing.IsLoaded(false));
    EXPECT_TRUE(log.Contains("Font not loaded: /nonexistent/a.ttf"));
    LayOutText(missing, "Hello", 30, Style(), {{0, 0}, {1000, 200}}, t);
    // The layout still held the glyphs of "AV", so this also shows that a missing font clears old
    // output.
    EXPECT_TRUE(t.glyphs.empty());
    EXPECT_FALSE(missing.GetGlyph(false, 30, 'H').valid);
}

} // namespace
