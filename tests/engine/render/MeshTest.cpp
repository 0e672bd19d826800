// Procedural meshes and textures: well-formed, closed shapes facing outwards, sizes as asked,
// textures that tile.
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using engine::Mesh;
using engine::Vec3;

// Volume by the divergence theorem: positive only when every triangle winds counter-clockwise seen
// from outside, which the renderer's back-face culling relies on.
float SignedVolume(const Mesh& m)
{
    float v = 0.0f;
    for (size_t i = 0; i < m.indices.size(); i += 3)
    {
        const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                   &c = m.positions[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a . (b x c) /
        // 6. On a closed mesh the parts outside the shape cancel, so the sum does not depend on
        // where the mesh sits; a 2 by 1 by 3 box gives 6.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// The sign of volume picks the check: positive is compared with the measured volume, zero skips
// the check, and negative only asks that the measured volume be positive. The tolerance is a
// fraction of the volume, not an absolute amount.
struct ShapeCase
{
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;    // expected bounding box
    float volume; // expected enclosed volume, 0 for open shapes
    float tolerance;
};

TEST(MeshTest, ShapesAreWellFormedClosedAndFaceOutwards)
{
    const float pi = 3.14159265f;
    // Curved shapes are built from flat facets and enclose slightly less than the formula, so they
    // get a looser tolerance than the box. A radius of 5 on a unit box has to be limited to half
    // the side, 0.5, which turns the box into a sphere of volume 4/3 * pi * 0.125, about 0.52. The
    // wheel's size shows its axle along x: 0.25 wide and 2 * 0.35 = 0.7 across in y and z.
    const std::vector<ShapeCase> cases = {
        {"box", [] { return Mesh::Box(Vec3(2, 1, 3)); }, Vec3(2, 1, 3), 6.0f, 1e-4f},
        {"rounded box", [] { return Mesh::RoundedBox(Vec3(2, 1, 3), 0.2f, 4); }, Vec3(2, 1, 3), 6.0f, 0.12f},
        {"rounded box, radius too big", [] { return Mesh::RoundedBox(Vec3(1, 1, 1), 5.0f, 6); },
         Vec3(1, 1, 1), 4.0f / 3.0f * pi * 0.125f, 0.05f},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 64); }, Vec3(1, 2, 1), pi * 0.25f * 2.0f, 0.01f},
        {"cone", [] { return Mesh::Cone(0.5f, 1.5f, 64); }, Vec3(1, 1.5f, 1), pi * 0.25f * 1.5f / 3.0f,
         0.01f},
        {"sphere", [] { return Mesh::Sphere(1.0f, 24, 48); }, Vec3(2, 2, 2), 4.0f / 3.0f * pi, 0.06f},
        {"wheel", [] { return Mesh::Wheel(0.35f, 0.25f, 24); }, Vec3(0.25f, 0.7f, 0.7f), -1.0f, 0.0f},
        {"plane", [] { return Mesh::Plane(4.0f, 6.0f, 1.0f, 3); }, Vec3(4, 0, 6), 0.0f, 0.0f},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        // This must be an ASSERT: SignedVolume indexes positions without bounds checks, so a mesh
        // with stray indices has to stop the test here.
        ASSERT_TRUE(mesh->IsValid());
        ASSERT_GT(mesh->TriangleCount(), 0u);
        Vec3 lo, hi;
        mesh->Bounds(lo, hi);
        EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-3f);
        EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-3f);
        for (const Vec3& n : mesh->normals)
        {
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        }
        if (c.volume > 0.0f)
        {
            // For the sphere this allows 0.06 * 4.19, about 0.25 either way. A mesh wound inside
            // out gives a negative volume and fails by far more.
            EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance);
        }
        else if (c.volume < 0.0f)
        {
            EXPECT_GT(SignedVolume(*mesh), 0.0f); // closed, outward, volume not worked out by hand
        }
    }
}

TEST(MeshTest, PlaneFacesUpAndTilesItsUvsByMetre)
{
    const auto plane = Mesh::Plane(8.0f, 4.0f, 0.5f);
    const Vec3 a = plane->positions[plane->indices[0]], b = plane->positions[plane->indices[1]],
               c = plane->positions[plane->indices[2]];
    // The cross product follows the winding of the first triangle; a positive y means it is
    // counter-clockwise seen from above.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    float maxU = 0.0f, maxV = 0.0f;
    for (const auto& uv : plane->uvs)
    {
        maxU = std::max(maxU, uv.x);
        maxV = std::max(maxV, uv.y);
    }
    EXPECT_FLOAT_EQ(maxU, 4.0f); // 8 m at one repeat per 2 m
    // The depth of 4 m at 0.5 repeats per metre gives 2, so each axis scales with its own length
    // and the texture is not stretched.
    EXPECT_FLOAT_EQ(maxV, 2.0f);
}

TEST(MeshTest, AppendMovesPartsAndBumpsTheVersion)
{
    Mesh car;
    const uint32_t before = car.Version();
    // The first unit box is lifted to y 1.5..2.5. The second is stretched to x -1..1 and stays
    // around the origin, so the two do not overlap.
    car.Append(*Mesh::Box(Vec3(1.0f)), glm::translate(engine::Mat4(1.0f), Vec3(0, 2, 0)));
    car.Append(*Mesh::Box(Vec3(1.0f)), glm::scale(engine::Mat4(1.0f), Vec3(2, 1, 1)));
    // Only a change is required, not a particular number, so Append may raise the version by any
    // step.
    EXPECT_NE(car.Version(), before);
    ASSERT_TRUE(car.IsValid());
    // Two boxes of 12 triangles each.
    EXPECT_EQ(car.TriangleCount(), 24u);
    Vec3 lo, hi;
    car.Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 2.5f);
    EXPECT_FLOAT_EQ(lo.x, -1.0f);
    // The volumes add up as 1 for the lifted box and 2 for the stretched one. A wrongly offset
    // index in the second part would spoil this sum.
    EXPECT_NEAR(SignedVolume(car), 3.0f, 1e-4f);
}

TEST(MeshTest, IsValidCatchesMismatchedArraysAndStrayIndices)
{
    auto m = Mesh::Box(Vec3(1.0f));
    // The value pushed is one past the last vertex. Two valid indices follow to complete the
    // triangle, so the count stays a multiple of three and only the stray index can make the mesh
    // invalid.
    m->indices.push_back(static_cast<uint32_t>(m->positions.size()));
    m->indices.push_back(0);
    m->indices.push_back(1);
    EXPECT_FALSE(m->IsValid());
    auto n = Mesh::Box(Vec3(1.0f));
    // One uv fewer than there are positions, with the indices untouched.
    n->uvs.pop_back();
    EXPECT_FALSE(n->IsValid());
}

TEST(TextureTest, ProceduralSurfacesTileSeamlessly)
{
    using engine::Texture;
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures = {
        {"asphalt", Texture::Asphalt(128, 3)},
        {"grass", Texture::Grass(128, 3)},
        {"paint", Texture::PaintedLines(128, 3)}};
    for (const auto& [name, t] : textures)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(t->rgba.size(), 128u * 128u * 4u);
        // Across the wrap the step must be no bigger than a typical step inside the texture.
        float inside = 0.0f, across = 0.0f;
        for (int y = 0; y < 128; ++y)
        {
            // Columns 63 and 64 are ordinary neighbours, while 127 and 0 meet only when the
            // texture repeats sideways. Both differences are summed over 128 rows, in green and
            // alpha.
            inside += std::abs(t->Pixel(64, y).g - t->Pixel(63, y).g) +
                      std::abs(t->Pixel(64, y).a - t->Pixel(63, y).a);
            across += std::abs(t->Pixel(0, y).g - t->Pixel(127, y).g) +
                      std::abs(t->Pixel(0, y).a - t->Pixel(127, y).a);
        }
        // The factor of two allows for chance variation, and the added 1 keeps a nearly flat
        // middle from making the limit close to zero.
        EXPECT_LT(across, inside * 2.0f + 1.0f);
    }
    // With a period of 4, moving x by one period and y by two must give the same noise. The 5.5
    // starts beyond the first period, so wrapping is tested there too.
    for (float x : {0.3f, 2.7f, 5.5f})
        EXPECT_FLOAT_EQ(engine::TileableNoise(x, 1.25f, 4, 9),
                        engine::TileableNoise(x + 4.0f, 1.25f + 8.0f, 4, 9));
}

TEST(TextureTest, PixelsWrapAndDifferentSeedsDiffer)
{
    auto a = engine::Texture::Asphalt(64, 1), b = engine::Texture::Asphalt(64, 2);
    // On a 64 pixel texture -1 wraps to 63 and 70 wraps to 70 - 64 = 6, so negative coordinates
    // need more than a plain remainder.
    EXPECT_EQ(a->Pixel(-1, 70), a->Pixel(63, 6));
    EXPECT_NE(a->rgba, b->rgba);
    // Two cells across 8 pixels make each cell 4 wide: pixel (4, 0) is in the next cell and white,
    // (4, 4) is one over and one up and black again.
    auto checker = engine::Texture::Checker(8, 2, engine::Color::Black(), engine::Color::White());
    EXPECT_EQ(checker->Pixel(0, 0), engine::Color::Black());
    EXPECT_EQ(checker->Pixel(4, 0), engine::Color::White());
    EXPECT_EQ(checker->Pixel(4, 4), engine::Color::Black());
    auto target = engine::Texture::RenderTarget(256, 128);
    EXPECT_TRUE(target->renderTarget);
    // A render target is filled by drawing, so it holds no pixel bytes of its own.
    EXPECT_TRUE(target->rgba.empty());
}

} // namespace
