/*
 * Builds simple solids as indexed triangles, and measures, checks and merges meshes. The builders
 * add vertices with their outward normals first and then join them by index; the triangle helper
 * takes the winding from those normals, so they must be right beforehand. Cylinder, cone and wheel
 * hand a profile to one lathe routine, while the other shapes lay out their own grids or corners.
 * Positions, normals and uvs grow together, one entry of each per vertex.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv)
{
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    // The index of the new vertex is its place in all three arrays.
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// I let every triangle orient itself against its vertices' normals, so the shape builders below can
// list corners in whatever order is natural and still come out counter-clockwise from outside.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c)
{
    const Vec3 faceNormal = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product's length is twice the area, so this drops triangles of less than about
    // 5e-8 square units, whose direction would be unreliable.
    if (glm::dot(faceNormal, faceNormal) < 1e-14f)
        return; // degenerate (a cone's tip): nothing to draw
    const Vec3 vertexNormal = m.normals[a] + m.normals[b] + m.normals[c];
    // Corners (0,0,0), (1,0,0), (0,1,0) have a face normal of +Z. With vertex normals along +Z the
    // order stays; along -Z the last two corners are swapped.
    if (glm::dot(faceNormal, vertexNormal) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // The corners must follow the outline, either way round, since the split runs from a to c.
    // Where two corners coincide, as at a pole, one half vanishes and the other remains.
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

struct ProfilePoint
{
    float axial;
    float radius;
};

// Revolves a profile around an axis. Each profile segment gets its own ring of vertices, so the
// silhouette stays crisp (low-poly) while the circumference is smooth-shaded.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments, bool aroundX)
{
    // Fewer than three sides enclose no volume.
    segments = std::max(segments, 3);
    float total = 0.0f, walked = 0.0f;
    // The whole profile length is needed first, so that v can run from 0 to 1 in proportion to the
    // distance along it.
    for (size_t i = 1; i < profile.size(); ++i)
        total +=
            std::hypot(profile[i].axial - profile[i - 1].axial, profile[i].radius - profile[i - 1].radius);
    const Vec3 axis = aroundX ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    auto radial = [aroundX](float angle) {
        return aroundX ? Vec3(0, std::cos(angle), std::sin(angle))
                       : Vec3(std::sin(angle), 0, std::cos(angle));
    };
    for (size_t i = 1; i < profile.size(); ++i)
    {
        const ProfilePoint p0 = profile[i - 1], p1 = profile[i];
        const float da = p1.axial - p0.axial, dr = p1.radius - p0.radius;
        const float len = std::hypot(da, dr);
        // Repeated profile points have no direction, and dividing by their length would fail.
        if (len < 1e-7f)
            continue;
        // The normal is the segment's direction turned a quarter, so profiles must run from the
        // low end of the axis to the high end to face outwards. A cylinder's side has dr = 0 and
        // gives (0, 1), straight out; its lower cap has da = 0 and gives (-1, 0), down the axis.
        const float na = -dr / len, nr = da / len;
        const float v0 = total > 0 ? walked / total : 0, v1 = total > 0 ? (walked + len) / total : 1;
        walked += len;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        // One column more than there are sides: the last repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j)
        {
            const float angle = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 e = radial(angle);
            const Vec3 n = glm::normalize(axis * na + e * nr);
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            AddVertex(m, axis * p0.axial + e * p0.radius, n, {u, v0});
            AddVertex(m, axis * p1.axial + e * p1.radius, n, {u, v1});
        }
        for (int j = 0; j < segments; ++j)
        {
            // Vertices alternate between the segment's start and end, so each column takes two: a
            // and a + 1 are this column, a + 2 and a + 3 the next.
            const uint32_t a = base + 2 * j;
            AddQuad(m, a, a + 1, a + 3, a + 2);
        }
    }
}

// Grid coordinates along one axis of a rounded box: dense inside the rounded zones, two in the flat.
std::vector<float> RoundedAxis(float half, float radius, int segments)
{
    std::vector<float> coords;
    const float inner = half - radius;
    for (int i = 0; i <= segments; ++i)
        coords.push_back(-half + radius * (1.0f - std::cos(0.5f * kPi * i / segments)));
    for (int i = segments; i >= 0; --i)
        coords.push_back(half - radius * (1.0f - std::cos(0.5f * kPi * i / segments)));
    if (inner <= 1e-6f) // fully round along this axis: the two middle coordinates coincide
        coords.erase(coords.begin() + segments + 1);
    return coords;
}
} // namespace

void Mesh::Bounds(Vec3& min, Vec3& max) const
{
    // An empty mesh gets a zero box at the origin, not leftover values from the caller.
    min = max = Vec3(0.0f);
    if (positions.empty())
        return;
    min = max = positions[0];
    for (const Vec3& p : positions)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

bool Mesh::IsValid() const
{
    // The sizes are compared first so that the index check below speaks for all three arrays. An
    // empty mesh passes.
    if (normals.size() != positions.size() || uvs.size() != positions.size() || indices.size() % 3 != 0)
        return false;
    return std::all_of(indices.begin(), indices.end(), [this](uint32_t i) { return i < positions.size(); });
}

void Mesh::Append(const Mesh& other, const Mat4& placement)
{
    // Taken before anything is added: with 24 vertices already here, the other mesh's index 3
    // becomes 27.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // Normals need the inverse transpose to stay at right angles to the surface under uneven
    // scaling. The placement must therefore be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (size_t i = 0; i < other.positions.size(); ++i)
    {
        positions.push_back(Vec3(placement * Vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        uvs.push_back(other.uvs[i]);
    }
    for (uint32_t index : other.indices)
        indices.push_back(base + index);
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size, float uvScale)
{
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float sign : {-1.0f, 1.0f})
        {
            Vec3 n(0.0f);
            n[axis] = sign;
            // The two axes that span the face follow cyclically: for Y (1) they are Z (2) and X
            // (0).
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            // Each face has four vertices of its own, 24 in all, because the faces meeting at a
            // corner need different normals there.
            const uint32_t base = static_cast<uint32_t>(m->positions.size());
            for (int k = 0; k < 4; ++k)
            {
                // The corners go round the face as (-,-), (+,-), (+,+), (-,+), which is the
                // outline order a quad needs.
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = (k >= 2) ? 1.0f : -1.0f;
                Vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[ua] = su * h[ua];
                p[va] = sv * h[va];
                // Uvs grow with the real size, so a side of 4 at scale 0.5 spans two texture
                // repeats and texels keep their size on boxes of different sizes.
                const Vec2 uv((su * 0.5f + 0.5f) * size[ua] * uvScale,
                              (sv * 0.5f + 0.5f) * size[va] * uvScale);
                AddVertex(*m, p, n, uv);
            }
            AddQuad(*m, base, base + 1, base + 2, base + 3);
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vec3& size, float radius, int segments)
{
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // A radius above half the shortest side would turn the inner box inside out.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    // The rounded surface is the set of points one radius away from this smaller box.
    const Vec3 inner = h - Vec3(radius);
    const std::vector<float> axes[3] = {RoundedAxis(h.x, radius, segments),
                                        RoundedAxis(h.y, radius, segments),
                                        RoundedAxis(h.z, radius, segments)};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float sign : {-1.0f, 1.0f})
        {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float>& us = axes[ua];
            const std::vector<float>& vs = axes[va];
            const uint32_t base = static_cast<uint32_t>(m->positions.size());
            for (float v : vs)
            {
                for (float u : us)
                {
                    Vec3 p(0.0f);
                    p[axis] = sign * h[axis];
                    p[ua] = u;
                    p[va] = v;
                    // Pull the grid point onto the rounded surface around the inner box.
                    const Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 offset = p - core;
                    Vec3 n(0.0f);
                    n[axis] = sign;
                    // On a flat part the offset points straight out along the face. It vanishes
                    // when the radius is zero, and the face's own normal then stands in, giving a
                    // sharp box.
                    if (glm::dot(offset, offset) > 1e-12f)
                        n = glm::normalize(offset);
                    const Vec3 q = core + n * radius;
                    // The uv comes from the flat grid position before rounding, so each face
                    // covers 0 to 1 once.
                    AddVertex(*m, q, n, Vec2(u / size[ua] + 0.5f, v / size[va] + 0.5f));
                }
            }
            const uint32_t cols = static_cast<uint32_t>(us.size());
            for (uint32_t r = 0; r + 1 < vs.size(); ++r)
                for (uint32_t c = 0; c + 1 < cols; ++c)
                {
                    // Rows follow one another in the vertex list, so adding cols moves to the same
                    // column one row up.
                    const uint32_t a = base + r * cols + c;
                    AddQuad(*m, a, a + 1, a + cols + 1, a + cols);
                }
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>();
    const float y = height * 0.5f;
    // The profile starts and ends on the axis, which makes the two caps from the same routine as
    // the side. The cylinder is centred on the origin along Y.
    Lathe(*m, {{-y, 0.0f}, {-y, radius}, {y, radius}, {y, 0.0f}}, segments, false);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>();
    // Unlike the cylinder, the cone stands on the origin, with its base at y = 0 and its tip at
    // the full height.
    Lathe(*m, {{0.0f, 0.0f}, {0.0f, radius}, {height, 0.0f}}, segments, false);
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, float uvScale, int subdivisions)
{
    auto m = std::make_shared<Mesh>();
    const int n = std::max(subdivisions, 1);
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c)
        {
            const float fx = static_cast<float>(c) / n, fz = static_cast<float>(r) / n;
            const Vec3 p((fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth);
            AddVertex(*m, p, Vec3(0, 1, 0), Vec2(fx * width * uvScale, fz * depth * uvScale));
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            const uint32_t a = static_cast<uint32_t>(r * (n + 1) + c);
            // A row holds n + 1 vertices, so with n = 2 the first cell joins 0, 1, 4 and 3.
            AddQuad(*m, a, a + 1, a + n + 2, a + n + 1);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Wheel(float radius, float width, int segments)
{
    auto m = std::make_shared<Mesh>();
    // The smaller limit wins, so a wide but small wheel keeps its sidewall. Radius 0.35 and width
    // 0.2 give a shoulder of 0.036.
    const float w = width * 0.5f, shoulder = std::min(width * 0.18f, radius * 0.15f);
    const float rim = radius * 0.62f, inset = width * 0.12f;
    // Sidewall to tread to sidewall, closed at both ends by a slightly recessed hub face.
    Lathe(*m,
          {{-w + inset, 0.0f},
           {-w + inset, rim},
           {-w, rim * 1.04f},
           {-w, radius - shoulder},
           {-w + shoulder, radius},
           {w - shoulder, radius},
           {w, radius - shoulder},
           {w, rim * 1.04f},
           {w - inset, rim},
           {w - inset, 0.0f}},
          segments, true);
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments)
{
    auto m = std::make_shared<Mesh>();
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    for (int r = 0; r <= rings; ++r)
    {
        // Rings climb from the bottom pole (phi 0, y = -radius) to the top, so v rises with
        // height.
        const float phi = kPi * static_cast<float>(r) / rings;
        // The first column is repeated at the end for the texture seam, hence the segments + 1
        // vertices per ring used below.
        for (int s = 0; s <= segments; ++s)
        {
            const float theta = 2.0f * kPi * static_cast<float>(s) / segments;
            const Vec3 n(std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta));
            AddVertex(*m, n * radius, n,
                      Vec2(static_cast<float>(s) / segments, static_cast<float>(r) / rings));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s);
            // At the poles a whole ring shares one position, so one triangle of each quad there
            // has no area and is dropped.
            AddQuad(*m, a, a + 1, a + segments + 2, a + segments + 1);
        }
    return m;
}

} // namespace engine
