#pragma once
// The home screen ("MainMenu") until the full main menu is built: pick a mode's level or the
// practice ground.
namespace engine
{
class Scene;
}

namespace kerbside
{
void BuildLevelSelectScene(engine::Scene& scene);
}
