/*
 * Turns a UTF-8 string into positioned glyphs, in pixels with y up. LayOutText decodes the text,
 * measures advances and kerning, splits it into line spans, decides how many lines to keep, then
 * walks a pen along each one. These steps pass data through one per-thread scratch, so they must
 * run in that order. BestFitPixelSize repeats the whole layout at different sizes to search for
 * the largest that fits.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/FontAtlas.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::ui
{

// The lead byte gives the number of continuation bytes and the top bits, and each continuation
// byte adds six more. E2 82 AC has extra 2 and goes 0x2, 0x82, 0x20AC.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size())
    {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k)
        {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok)
        {
            // Only one byte is skipped after a failure, so a good character behind a broken lead
            // byte survives: C3 41 gives U+FFFD and then 'A'.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

namespace
{

struct LineSpan
{
    size_t begin, end; ///< codepoint indices, end exclusive
    float width;
};

// Scratch kept between calls so a steady frame does not allocate.
struct Scratch
{
    std::vector<uint32_t> codepoints;
    std::vector<float> advances;   ///< pixels, each codepoint's own advance
    std::vector<float> kernBefore; ///< pixels, kerning between the codepoint before and this one
    std::vector<LineSpan> spans;
};
thread_local Scratch t_scratch;

float SpanWidth(const Scratch& s, size_t begin, size_t end)
{
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i)
        w += s.advances[i] + (i > begin ? s.kernBefore[i] : 0.0f); // no kerning across a line break
    return w;
}

void MeasureAdvances(FontAtlas& fonts, bool bold, float px, Scratch& s)
{
    s.advances.resize(s.codepoints.size());
    s.kernBefore.resize(s.codepoints.size());
    int previous = 0;
    for (size_t i = 0; i < s.codepoints.size(); ++i)
    {
        int glyph = 0;
        float a = fonts.Advance(bold, px, s.codepoints[i], glyph);
        if (s.codepoints[i] == '\n')
        {
            a = 0.0f;
            glyph = 0;
        }
        s.advances[i] = a;
        s.kernBefore[i] = fonts.Kerning(bold, px, previous, glyph);
        previous = glyph;
    }
}

// width is the running width from start up to i. At 10 px per codepoint, no kerning and maxWidth
// 50, "abc defg" overflows at 'e', breaks at the space and gives spans of 30 and 40 px. The tail
// is pushed even when empty, so there is at least one span.
void BreakLines(bool wrap, float maxWidth, Scratch& s)
{
    s.spans.clear();
    const auto& cps = s.codepoints;
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;
    float width = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i)
    {
        if (cps[i] == '\n')
        {
            s.spans.push_back({start, i, width});
            start = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        float step = s.advances[i] + (i > start ? s.kernBefore[i] : 0.0f);
        // Spaces may hang past the edge, and i > start puts at least one codepoint on a line
        // before it can break, so a very narrow rect still makes progress. The 0.01 absorbs float
        // rounding.
        if (wrap && i > start && cps[i] != ' ' && width + step > maxWidth + 0.01f)
        {
            if (lastSpace != SIZE_MAX && lastSpace >= start)
            {
                // Break at the last space; the space itself is dropped.
                size_t end = lastSpace;
                while (end > start && cps[end - 1] == ' ')
                    --end;
                s.spans.push_back({start, end, SpanWidth(s, start, end)});
                start = lastSpace + 1;
            }
            else
            {
                // A word longer than the line is cut where it overflows.
                s.spans.push_back({start, i, width});
                start = i;
            }
            lastSpace = SIZE_MAX;
            width = SpanWidth(s, start, i);
            step = s.advances[i] + (i > start ? s.kernBefore[i] : 0.0f);
        }
        if (cps[i] == ' ')
            lastSpace = i;
        width += step;
    }
    size_t end = cps.size();
    if (wrap)
    {
        while (end > start && cps[end - 1] == ' ')
            --end;
    }
    s.spans.push_back({start, end, SpanWidth(s, start, end)});
}

// Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so 7 % 3 = 1 picks
// the centre here and 7 / 3 = 2 picks the bottom row in LayOutText.
float AlignX(TextAnchor a, const Rect& r, float lineWidth)
{
    int column = static_cast<int>(a) % 3;
    if (column == 0)
        return r.min.x;
    if (column == 1)
        return r.min.x + (r.size.x - lineWidth) * 0.5f;
    return r.min.x + r.size.x - lineWidth;
}

} // namespace

void LayOutText(FontAtlas& fonts, std::string_view text, int pixelSize, const TextStyle& style,
                const Rect& rect, TextLayout& out)
{
    out.Clear();
    out.pixelSize = pixelSize;
    if (pixelSize <= 0 || !fonts.IsLoaded(style.bold))
        return;
    Scratch& s = t_scratch;
    DecodeUtf8(text, s.codepoints);
    float px = static_cast<float>(pixelSize);
    MeasureAdvances(fonts, style.bold, px, s);
    BreakLines(style.horizontalOverflow == HorizontalWrap::Wrap, rect.size.x, s);

    FontMetrics m = fonts.Metrics(style.bold, px);
    float lineHeight = m.lineHeight * style.lineSpacing;
    size_t keep = s.spans.size();
    // With a 40 px line height a 72 px box keeps two lines, as (72 + 8) / 40 = 2, while a 71 px
    // box keeps one. The lineHeight test avoids a division by zero.
    if (style.verticalOverflow == VerticalWrap::Truncate && lineHeight > 0.0f)
    {
        // A line is kept when all but the bottom fifth of its height fits: that much is mostly the
        // descenders' room, and a title in a box exactly its font size tall should still show.
        auto fit = static_cast<size_t>(std::floor((rect.size.y + 0.2f * lineHeight) / lineHeight));
        if (fit < keep)
        {
            keep = fit;
            out.truncated = true;
        }
    }
    out.height = lineHeight * static_cast<float>(keep);
    int row = static_cast<int>(style.alignment) / 3;
    // top is the upper edge of the block of kept lines. In a rect from 0 to 100 with 60 px of
    // lines, the middle row starts at 80 and leaves 20 free at each end.
    float top = row == 0   ? rect.Max().y
                : row == 1 ? rect.min.y + (rect.size.y + out.height) * 0.5f
                           : rect.min.y + out.height;
    for (size_t l = 0; l < keep; ++l)
    {
        const LineSpan& span = s.spans[l];
        LaidLine line;
        line.width = span.width;
        line.left = AlignX(style.alignment, rect, span.width);
        line.baseline = top - m.ascent - lineHeight * static_cast<float>(l);
        out.lines.push_back(line);
        float pen = line.left;
        for (size_t i = span.begin; i < span.end; ++i)
        {
            if (i > span.begin)
                pen += s.kernBefore[i];
            out.glyphs.push_back({s.codepoints[i], {pen, line.baseline}, static_cast<int>(l)});
            pen += s.advances[i];
        }
    }
}

// A binary search, which relies on text that fits at one size also fitting at smaller ones. From
// 10 to 40, with 27 the largest fit, it tries 25, 33, 29, 27 and 28. scratch ends up holding the
// last size tried, which need not be the one returned.
int BestFitPixelSize(FontAtlas& fonts, std::string_view text, int minPixels, int maxPixels,
                     const TextStyle& style, const Rect& rect, TextLayout& scratch)
{
    if (maxPixels < minPixels)
        std::swap(minPixels, maxPixels);
    minPixels = std::max(minPixels, 1);
    auto fits = [&](int px)
    {
        TextStyle st = style;
        // Truncation is forced so that excess height shows up as truncated even for labels set to
        // overflow vertically.
        st.verticalOverflow = VerticalWrap::Truncate;
        LayOutText(fonts, text, px, st, rect, scratch);
        if (scratch.truncated)
            return false;
        for (const LaidLine& l : scratch.lines)
        {
            if (l.width > rect.size.x + 0.01f)
                return false;
        }
        return true;
    };
    int lo = minPixels, hi = maxPixels, best = minPixels;
    while (lo <= hi)
    {
        int mid = (lo + hi) / 2;
        if (fits(mid))
        {
            best = mid;
            lo = mid + 1;
        }
        else
            hi = mid - 1;
    }
    return best;
}

} // namespace engine::ui
