/*
 * Makes materials and places meshes for the builders of 3D scenes. Glow builds on Paint, PlaceMesh
 * turns a mesh and a material into a scene object, and AddHeadlights adds spot lights under a car.
 * Nothing is kept between calls; the scene creates the objects and callers get references to them.
 */
#include "scenes/SceneKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <span>

namespace kerbside
{

std::shared_ptr<engine::Material> Paint(const char* name, const engine::Color& color, float gloss)
{
    auto m = std::make_shared<engine::Material>(name, color);
    m->SetFloat(engine::kGlossinessProperty, gloss);
    return m;
}

std::shared_ptr<engine::Material> Glow(const char* name, const engine::Color& color,
                                       const engine::Color& emission)
{
    // Lamps share a fixed gloss of 0.6; callers choose only the colours.
    auto m = Paint(name, color, 0.6f);
    m->SetColor(engine::kEmissionProperty, emission);
    return m;
}

engine::GameObject& PlaceMesh(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, const engine::Vec3& position,
                              engine::Transform* parent, const engine::Vec3& euler)
{
    engine::GameObject& o = scene.CreateObject(name, parent);
    // A child gets its pose in the parent's frame, so it follows when the parent is moved or
    // turned later.
    if (parent)
    {
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalEulerAngles(euler);
    }
    else
    {
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
    }
    // Both pointers came by value, so moving them leaves a caller's own shared copies intact.
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

engine::GameObject& AddHeadlights(engine::Scene& scene, engine::Transform& car, float height, float z,
                                  float pitchDegrees, float halfSpacing)
{
    engine::GameObject& lights = scene.CreateObject("Headlights", &car);
    // Zero or a negative spacing gives the single beam.
    const bool pair = halfSpacing > 0.0f;
    static constexpr float kPair[] = {-1.0f, 1.0f}, kMiddle[] = {0.0f};
    // The two arrays differ in type, so both become spans to give the conditional one common type.
    for (float side : pair ? std::span<const float>(kPair) : std::span<const float>(kMiddle))
    {
        engine::GameObject& beam = scene.CreateObject("Headlight", &lights.transform());
        beam.transform().SetLocalPosition(engine::Vec3(side * halfSpacing, height, z));
        // Side is -1, 0 or 1, so a pair is yawed 4 degrees to either side and a lone beam points
        // straight ahead.
        beam.transform().SetLocalEulerAngles(engine::Vec3(pitchDegrees, side * 4.0f, 0.0f));
        auto& spot = beam.AddComponent<engine::Light>();
        spot.type = engine::LightType::Spot;
        spot.color = engine::Color{1.0f, 0.96f, 0.86f, 1};
        spot.intensity = pair ? 9.0f : 16.0f;
        spot.range = 26.0f;
        spot.spotAngle = pair ? 52.0f : 60.0f;
    }
    return lights;
}

} // namespace kerbside
