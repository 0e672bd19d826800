#include "engine/render/DepthPatch.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void DepthPatch::Resize(int mapTexels, int px0, int py0, int px1, int py1)
{
    mapSize = mapTexels;
    x0 = px0;
    y0 = py0;
    width = std::max(0, px1 - px0);
    height = std::max(0, py1 - py0);
    depth.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1.0f);
}

namespace
{
// Twice the signed area of (a, b, p): positive when p is left of a->b in a y-up window.
float Edge(const Vec3& a, const Vec3& b, float px, float py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}
} // namespace

void DepthPatch::DrawTriangles(const Mat4& clip, std::span<const Vec3> positions,
                               std::span<const uint32_t> indices)
{
    if (width <= 0 || height <= 0)
        return;
    const float size = static_cast<float>(mapSize);
    // Each vertex once: a mesh's vertices are shared by several triangles.
    m_window.resize(positions.size());
    for (size_t v = 0; v < positions.size(); ++v)
    {
        const Vec4 c = clip * Vec4(positions[v], 1.0f);
        m_window[v] =
            Vec3((c.x / c.w * 0.5f + 0.5f) * size, (c.y / c.w * 0.5f + 0.5f) * size, c.z / c.w * 0.5f + 0.5f);
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 >= m_window.size() || i1 >= m_window.size() || i2 >= m_window.size())
            continue;
        const Vec3 w[3] = {m_window[i0], m_window[i1], m_window[i2]};
        const float area = Edge(w[0], w[1], w[2].x, w[2].y);
        if (!(area > 0.0f)) // a back face, a sliver with no area, or a vertex at infinity
            continue;
        const float minX = std::min({w[0].x, w[1].x, w[2].x}), maxX = std::max({w[0].x, w[1].x, w[2].x});
        const float minY = std::min({w[0].y, w[1].y, w[2].y}), maxY = std::max({w[0].y, w[1].y, w[2].y});
        // Texels whose centres (x + 0.5, y + 0.5) can be inside, kept to the patch.
        const int bx0 = std::max(x0, static_cast<int>(std::ceil(std::max(minX - 0.5f, -1.0f))));
        const int bx1 = std::min(x0 + width - 1, static_cast<int>(std::floor(std::min(maxX - 0.5f, size))));
        const int by0 = std::max(y0, static_cast<int>(std::ceil(std::max(minY - 0.5f, -1.0f))));
        const int by1 = std::min(y0 + height - 1, static_cast<int>(std::floor(std::min(maxY - 0.5f, size))));
        if (bx0 > bx1 || by0 > by1)
            continue;
        // The triangle's depth plane and the offset GL adds for its slope.
        const float dx1 = w[1].x - w[0].x, dy1 = w[1].y - w[0].y, dz1 = w[1].z - w[0].z;
        const float dx2 = w[2].x - w[0].x, dy2 = w[2].y - w[0].y, dz2 = w[2].z - w[0].z;
        const float dzdx = (dz1 * dy2 - dz2 * dy1) / area;
        const float dzdy = (dx1 * dz2 - dx2 * dz1) / area;
        const float offset = slopeFactor * std::max(std::abs(dzdx), std::abs(dzdy)) + constantOffset;
        for (int y = by0; y <= by1; ++y)
        {
            const float py = static_cast<float>(y) + 0.5f;
            float* row = depth.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(width);
            for (int x = bx0; x <= bx1; ++x)
            {
                const float px = static_cast<float>(x) + 0.5f;
                if (Edge(w[1], w[2], px, py) < 0.0f || Edge(w[2], w[0], px, py) < 0.0f ||
                    Edge(w[0], w[1], px, py) < 0.0f)
                    continue;
                const float z = w[0].z + dzdx * (px - w[0].x) + dzdy * (py - w[0].y);
                if (z < 0.0f || z > 1.0f) // beyond the light's near or far plane: clipped away
                    continue;
                float& d = row[x - x0];
                d = std::min(d, std::min(z + offset, 1.0f));
            }
        }
    }
}

} // namespace engine
