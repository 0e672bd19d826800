#pragma once
// Small helpers every builder of 3D props uses: materials by colour and gloss, glowing lamps, and an
// object with a mesh placed under a parent (local pose) or in the world.
#include "engine/base/Math.h"

#include <memory>

namespace engine
{
class GameObject;
class Material;
class Mesh;
class Scene;
class Transform;
} // namespace engine

namespace kerbside
{

/// A lit material of a colour; gloss 0 is matte, 1 mirror-like.
std::shared_ptr<engine::Material> Paint(const char* name, const engine::Color& color, float gloss);
/// A material that glows with the emission colour (lamps).
std::shared_ptr<engine::Material> Glow(const char* name, const engine::Color& color,
                                       const engine::Color& emission);
/// An object with the mesh and material: the pose is local under parent, or world when parent is null.
engine::GameObject& PlaceMesh(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, const engine::Vec3& position,
                              engine::Transform* parent = nullptr,
                              const engine::Vec3& euler = engine::Vec3(0.0f));
/// A car's dipped beams: an object "Headlights" under the car holding spot lights "Headlight" at
/// height and z metres in the car's frame, tipped pitchDegrees down the road. With a halfSpacing,
/// two beams at +-halfSpacing metres, each turned a little outwards; without, one beam in the middle
/// as bright as both. Shown as the caller chooses (SetActive).
engine::GameObject& AddHeadlights(engine::Scene& scene, engine::Transform& car, float height, float z,
                                  float pitchDegrees, float halfSpacing = 0.0f);

} // namespace kerbside
