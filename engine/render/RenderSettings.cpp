/*
 * Holds two colour presets and the lookup that ties settings to a scene. Both lookups walk the
 * scene's objects in order and take the first live one carrying the component; they differ only
 * when none is found, where For creates one and Find returns null.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace engine
{

namespace
{
constexpr const char* kObjectName = "RenderSettings";
}

// Writes the same fields as ApplyNight, so switching leaves nothing behind from the other preset.
// ambientIntensity and the linear fog distances keep their values.
void RenderSettings::ApplyDay()
{
    ambientSkyColor = {0.55f, 0.60f, 0.68f, 1.0f};
    ambientGroundColor = {0.30f, 0.28f, 0.25f, 1.0f};
    fog = true;
    fogColor = {0.74f, 0.81f, 0.88f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.008f;
    skyTopColor = {0.30f, 0.52f, 0.84f, 1.0f};
    skyHorizonColor = {0.76f, 0.84f, 0.92f, 1.0f};
    groundHorizonColor = {0.45f, 0.47f, 0.45f, 1.0f};
}

void RenderSettings::ApplyNight()
{
    ambientSkyColor = {0.16f, 0.19f, 0.30f, 1.0f};
    ambientGroundColor = {0.06f, 0.06f, 0.08f, 1.0f};
    fog = true;
    fogColor = {0.035f, 0.045f, 0.08f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.012f;
    skyTopColor = {0.01f, 0.015f, 0.04f, 1.0f};
    skyHorizonColor = {0.05f, 0.07f, 0.13f, 1.0f};
    groundHorizonColor = {0.02f, 0.02f, 0.03f, 1.0f};
}

RenderSettings& RenderSettings::For(Scene& scene)
{
    for (const auto& object : scene.Objects())
        if (!object->IsDestroyed())
            if (RenderSettings* s = object->GetComponent<RenderSettings>())
                return *s;
    // The search goes by component, so the name given here plays no part in finding it later.
    return scene.CreateObject(kObjectName).AddComponent<RenderSettings>();
}

const RenderSettings* RenderSettings::Find(const Scene& scene)
{
    for (const auto& object : scene.Objects())
        if (!object->IsDestroyed())
            if (const RenderSettings* s = object->GetComponent<RenderSettings>())
                return s;
    return nullptr;
}

} // namespace engine
