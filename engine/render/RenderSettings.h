#pragma once
// The look of a scene: ambient light, fog and the sky. One per scene, kept on an object of its own
// named "RenderSettings"; For() finds or makes it, so setting the ambient colour from any behaviour
// changes the scene it lives in and nothing else.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine
{

class Scene;

enum class FogMode : uint8_t
{
    Linear,
    Exponential,
    ExponentialSquared
};

class RenderSettings : public Component
{
public:
    Color ambientSkyColor{0.55f, 0.60f, 0.68f, 1.0f};    ///< light from above on every surface
    Color ambientGroundColor{0.30f, 0.28f, 0.25f, 1.0f}; ///< light bounced up from the ground
    float ambientIntensity = 1.0f;
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.86f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.008f;      ///< per metre, exponential modes
    float fogStartDistance = 30.0f; ///< metres, linear mode
    float fogEndDistance = 300.0f;
    Color skyTopColor{0.32f, 0.55f, 0.86f, 1.0f};        ///< zenith, for cameras that clear to the sky
    Color skyHorizonColor{0.78f, 0.86f, 0.93f, 1.0f};    ///< horizon
    Color groundHorizonColor{0.45f, 0.47f, 0.45f, 1.0f}; ///< below the horizon

    /// Presets for the game's two looks (colours a designer picked; cameras and lights are separate).
    void ApplyDay();
    void ApplyNight();

    /// The scene's settings, made with the day look on first use.
    static RenderSettings& For(Scene& scene);
    /// The scene's settings if they exist.
    static const RenderSettings* Find(const Scene& scene);
};

} // namespace engine
