// The CPU-drawn patch of a shadow map: the texels GL would cover, the depths it would write, nearer
// wins, back faces and what lies past the far plane left out.
#include "engine/render/DepthPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using engine::DepthPatch;
using engine::Mat4;
using engine::Vec3;

constexpr int kMap = 64;

// Map texels to clip space for a kMap-texel map, so positions can be written in texels and depth.
Mat4 TexelsToClip()
{
    Mat4 m(1.0f);
    m[0][0] = 2.0f / kMap;
    m[1][1] = 2.0f / kMap;
    m[2][2] = 2.0f;
    m[3] = engine::Vec4(-1.0f, -1.0f, -1.0f, 1.0f);
    return m;
}

// A quad over texels [x0, x1) x [y0, y1) at window depths z00 (bottom left) and rising by dzdx a
// texel; counter-clockwise unless flipped.
struct Quad
{
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    Quad(float x0, float y0, float x1, float y1, float z, float dzdx = 0.0f, bool clockwise = false)
    {
        auto at = [&](float x, float y) { return Vec3(x, y, z + dzdx * (x - x0)); };
        positions = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
        indices =
            clockwise ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    }
};

DepthPatch Patch(float prior = 1.0f)
{
    DepthPatch p;
    p.Resize(kMap, 8, 8, 24, 24);
    std::fill(p.depth.begin(), p.depth.end(), prior);
    return p;
}

float At(const DepthPatch& p, int x, int y)
{
    return p.depth[static_cast<size_t>(y - p.y0) * p.width + (x - p.x0)];
}

TEST(DepthPatch, CoversTheTexelsWhoseCentresAreInsideAtTheTrianglesDepth)
{
    DepthPatch p = Patch();
    p.constantOffset = 0.001f;
    const Quad q(10.0f, 10.0f, 20.0f, 30.0f, 0.25f); // runs off the patch's top edge
    p.DrawTriangles(TexelsToClip(), q.positions, q.indices);
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.depth.size(), 16u * 16u);
    int covered = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
        {
            const bool inside = x >= 10 && x < 20 && y >= 10;
            EXPECT_FLOAT_EQ(At(p, x, y), inside ? 0.251f : 1.0f) << x << "," << y;
            covered += inside;
        }
    EXPECT_EQ(covered, 10 * 14);
}

TEST(DepthPatch, KeepsTheNearerDepthAndLeavesOutBackFacesAndWhatIsPastTheFarPlane)
{
    struct Case
    {
        const char* what;
        Quad quad;
        float prior, expected;
    };
    const Case cases[] = {
        {"nearer than what was there", Quad(8, 8, 24, 24, 0.3f), 0.5f, 0.3f},
        {"behind what was there", Quad(8, 8, 24, 24, 0.7f), 0.5f, 0.5f},
        {"a back face", Quad(8, 8, 24, 24, 0.3f, 0.0f, true), 0.5f, 0.5f},
        {"past the far plane", Quad(8, 8, 24, 24, 1.2f), 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DepthPatch p = Patch(c.prior);
        p.DrawTriangles(TexelsToClip(), c.quad.positions, c.quad.indices);
        EXPECT_FLOAT_EQ(At(p, 12, 12), c.expected);
        EXPECT_FLOAT_EQ(At(p, 23, 23), c.expected);
    }
}

TEST(DepthPatch, SlopedFacesArePushedBackByTheirSlopeAsGLsPolygonOffsetDoes)
{
    DepthPatch p = Patch();
    p.slopeFactor = 1.5f;
    p.constantOffset = 0.0f;
    const float slope = 0.01f; // depth a texel, along x
    const Quad q(8.0f, 8.0f, 24.0f, 24.0f, 0.2f, slope);
    p.DrawTriangles(TexelsToClip(), q.positions, q.indices);
    for (int x : {8, 15, 23})
        EXPECT_NEAR(At(p, x, 16), 0.2f + slope * (x + 0.5f - 8.0f) + 1.5f * slope, 1e-5f) << x;
}

TEST(DepthPatch, IndicesPastTheMeshAndAnEmptyPatchDrawNothing)
{
    DepthPatch p = Patch();
    const Quad q(8.0f, 8.0f, 24.0f, 24.0f, 0.3f);
    const std::vector<uint32_t> broken = {0, 1, 9};
    p.DrawTriangles(TexelsToClip(), q.positions, broken);
    EXPECT_FLOAT_EQ(At(p, 12, 12), 1.0f);

    DepthPatch empty;
    empty.Resize(kMap, 20, 20, 20, 30);
    empty.DrawTriangles(TexelsToClip(), q.positions, q.indices);
    EXPECT_TRUE(empty.depth.empty());
}

} // namespace
