#pragma once
// A rectangle of a depth map drawn on the CPU, as a GL depth pass with polygon offset and back faces
// culled would draw it. On a software rasteriser a pass of its own for the few moving shadow casters
// (the car, a knocked cone) costs a hand-off between the rasteriser's threads that outweighs drawing
// their couple of thousand triangles into a patch of a few thousand texels here.
#include "engine/base/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{

struct DepthPatch
{
    int x0 = 0, y0 = 0;          ///< the patch's first texel in the map (GL's bottom-left origin)
    int width = 0, height = 0;   ///< texels
    std::vector<float> depth;    ///< width * height window depths in 0..1, row 0 at y0, as GL reads them
    int mapSize = 0;             ///< texels per side of the whole map the patch belongs to
    float slopeFactor = 0.0f;    ///< glPolygonOffset's factor
    float constantOffset = 0.0f; ///< glPolygonOffset's units times the map's depth resolution

    /// Sizes the patch to map texels [x0, x1) x [y0, y1); its depths are then filled by the caller
    /// (read from the still map) before drawing over them.
    void Resize(int mapTexels, int px0, int py0, int px1, int py1);

    /// Draws indexed triangles whose positions `clip` takes to the light's clip space (w is one: an
    /// orthographic light). Counter-clockwise faces are front faces; others are culled. A texel is
    /// covered when its centre is inside the triangle; its depth is the nearer of what it held and the
    /// triangle's, offset away from the light as glPolygonOffset would.
    void DrawTriangles(const Mat4& clip, std::span<const Vec3> positions, std::span<const uint32_t> indices);

private:
    std::vector<Vec3> m_window; // the mesh's vertices in map texels and depth, kept for its capacity
};

} // namespace engine
