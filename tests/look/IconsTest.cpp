#include "look/Icons.h"

#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace engine::ui;
using kerbside::look::Sprite;

TEST(Icons, EveryIconIsNamedAndDrawnInsideItsCell)
{
    FontAtlas fonts;
    const SpriteAtlas atlas(kerbside::IconRecipes(), &fonts);
    const UITexture& t = atlas.Texture();
    ASSERT_EQ(kerbside::IconRecipes().size(), static_cast<size_t>(Sprite::Count));
    for (int i = 1; i < static_cast<int>(Sprite::Count); ++i)
    {
        auto s = static_cast<Sprite>(i);
        SCOPED_TRACE(std::string(kerbside::look::SpriteName(s)));
        EXPECT_EQ(kerbside::look::SpriteFromName(kerbside::look::SpriteName(s)), s);
        // Every icon covers some of its cell and leaves its corners clear.
        const SpriteRegion& r = atlas.Region(s);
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

} // namespace
