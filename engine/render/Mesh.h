#pragma once
// Triangle meshes: positions, normals, uvs and indices, kept on the CPU and uploaded by the renderer
// whenever their version changes. The factories build the game's low-poly shapes in code.
#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Mesh
{
public:
    std::vector<Vec3> positions;   ///< metres, object space
    std::vector<Vec3> normals;     ///< unit length, one per position
    std::vector<Vec2> uvs;         ///< texture coordinates, one per position
    std::vector<uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside

    /// Bumped by MarkChanged so the renderer knows to upload again.
    uint32_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }
    size_t TriangleCount() const { return indices.size() / 3; }
    /// Smallest and largest corner of the positions (zero for an empty mesh).
    void Bounds(Vec3& min, Vec3& max) const;
    /// True when every array matches and every index is in range.
    bool IsValid() const;
    /// Appends another mesh moved by a matrix (normals follow), for building one mesh out of parts.
    void Append(const Mesh& other, const Mat4& placement = Mat4(1.0f));

    // Procedural shapes, centred on the origin unless said otherwise.
    /// Box of size x, y, z metres; uvs in metres times uvScale on every face.
    static std::shared_ptr<Mesh> Box(const Vec3& size, float uvScale = 1.0f);
    /// Box with its edges rounded by radius (metres) in `segments` steps, smooth-shaded.
    static std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments = 3);
    /// Upright cylinder (axis +Y) from y = -height/2 to +height/2, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    /// Upright cone with its base at y = 0 and tip at y = height.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);
    /// Flat plane on XZ facing +Y, width along X, depth along Z, uvs repeating every 1 / uvScale metres.
    static std::shared_ptr<Mesh> Plane(float width, float depth, float uvScale = 1.0f, int subdivisions = 1);
    /// Car wheel lying on the X axis: a tyre with rounded shoulders and a recessed hub on each side.
    static std::shared_ptr<Mesh> Wheel(float radius, float width, int segments = 20);
    /// UV sphere of radius metres.
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 8, int segments = 16);

private:
    uint32_t m_version = 1;
};

} // namespace engine
