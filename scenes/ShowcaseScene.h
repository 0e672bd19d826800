#pragma once
// The showcase: a stretch of course with a car, cones, barriers, kerbs and a painted parking bay, in
// the day look or the night look (headlights and street lamps on). Used for screenshots, the
// renderer's benchmark and as a quick look at the game's art style.
#include <string_view>

namespace engine
{
class Scene;
class GameObject;
struct Color;
} // namespace engine

namespace kerbside
{

inline constexpr std::string_view kSceneNameShowcase = "Showcase";

/// Fills the scene with the showcase course, day or night.
void BuildShowcase(engine::Scene& scene, bool night);

/// A low-poly car (body, cabin, four wheels, lamps) under a root object at the origin, facing +Z;
/// its child "Headlights" holds two spot lights and is shown only when headlightsOn.
engine::GameObject& BuildShowcaseCar(engine::Scene& scene, const char* name, const engine::Color& paint,
                                     bool headlightsOn);

} // namespace kerbside
