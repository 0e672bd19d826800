#pragma once
// The splash ("Splash", the first scene): the game's name over a strip of road and a bar that fills
// while the main menu loads.
namespace engine
{
class Scene;
}

namespace kerbside
{
void BuildSplashScene(engine::Scene& scene);
}
