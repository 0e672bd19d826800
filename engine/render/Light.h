#pragma once
// A light. Directional lights shine along their object's forward (+Z); spot lights from their
// position along forward within spotAngle; point lights all round. The renderer lights per pixel
// with the first directional light (the sun or moon, with shadows) and the nearest spot and point lights.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace engine
{

enum class LightType : uint8_t
{
    Directional,
    Spot,
    Point
};

class Light : public Behaviour
{
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;      ///< multiplier on colour
    float range = 10.0f;         ///< metres, spot and point: the light fades to nothing there
    float spotAngle = 30.0f;     ///< full cone angle, degrees
    bool shadows = false;        ///< casts shadows (directional lights only)
    float shadowStrength = 0.8f; ///< 0 no darkening .. 1 black shadows
};

} // namespace engine
