/*
 * Checks the icon atlas through the pixels it paints and the version number on its texture. Asking
 * for a sprite's region paints its cell on the first request and hands back the same region later.
 * The tests read the shared texture after such requests, first to see that each icon fills its
 * cell sensibly, then to compare two atlases filled in opposite orders.
 */
#include "look/Icons.h"

#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace engine::ui;
using kerbside::look::Sprite;

TEST(Icons, EveryIconIsNamedAndDrawnInsideItsCell)
{
    FontAtlas fonts;
    const SpriteAtlas atlas(kerbside::IconRecipes(), &fonts);
    const UITexture& t = atlas.Texture();
    // The recipes include a place for Sprite::None at 0, so their number equals Count, while the
    // loop starts at 1.
    ASSERT_EQ(kerbside::IconRecipes().size(), static_cast<size_t>(Sprite::Count));
    for (int i = 1; i < static_cast<int>(Sprite::Count); ++i)
    {
        auto s = static_cast<Sprite>(i);
        SCOPED_TRACE(std::string(kerbside::look::SpriteName(s)));
        EXPECT_EQ(kerbside::look::SpriteFromName(kerbside::look::SpriteName(s)), s);
        // Every icon covers some of its cell and leaves its corners clear.
        const SpriteRegion& r = atlas.Region(s);
        // The region's corner is scaled from texture coordinates to pixels. Each pixel has four
        // bytes and the last is its alpha, hence the + 3 below.
        int x0 = static_cast<int>(r.uvMin.x * t.width), y0 = static_cast<int>(r.uvMin.y * t.height);
        int covered = 0;
        for (int y = 0; y < SpriteAtlas::kCellSize; ++y)
            for (int x = 0; x < SpriteAtlas::kCellSize; ++x)
                covered += t.rgba[(static_cast<size_t>(y0 + y) * t.width + x0 + x) * 4 + 3] > 32;
        EXPECT_GT(covered, 600);
        EXPECT_LT(covered, SpriteAtlas::kCellSize * SpriteAtlas::kCellSize * 9 / 10);
        EXPECT_EQ(t.rgba[(static_cast<size_t>(y0) * t.width + x0) * 4 + 3], 0);
    }
    EXPECT_EQ(kerbside::look::SpriteFromName("no such icon"), Sprite::None);
}

// Icons are painted when first asked for. The renderer uploads the atlas again only when its version
// moves, and the stills must not depend on which screen asked first.
TEST(Icons, AnIconIsPaintedWhenFirstAskedForAndTheOrderChangesNoPixel)
{
    FontAtlas fonts;
    const SpriteAtlas forward(kerbside::IconRecipes(), &fonts);
    const SpriteAtlas backward(kerbside::IconRecipes(), &fonts);
    const UITexture& t = forward.Texture();
    // The pixels and version are copied, while t is a reference and shows what Region paints
    // later.
    const std::vector<uint8_t> blank = t.rgba;
    const uint32_t version = t.version;
    const SpriteRegion& coin = forward.Region(Sprite::Coin);
    EXPECT_GT(t.version, version) << "a newly painted icon is uploaded again";
    EXPECT_NE(t.rgba, blank);
    const uint32_t painted = t.version;
    forward.Region(Sprite::Coin);
    EXPECT_EQ(t.version, painted) << "an icon is painted once";
    EXPECT_EQ(&forward.Region(Sprite::Coin), &coin);

    for (int i = 1; i < static_cast<int>(Sprite::Count); ++i)
        forward.Region(static_cast<Sprite>(i));
    for (int i = static_cast<int>(Sprite::Count) - 1; i >= 1; --i)
        backward.Region(static_cast<Sprite>(i));
    EXPECT_TRUE(forward.Texture().rgba == backward.Texture().rgba);
}

} // namespace
