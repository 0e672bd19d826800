#pragma once
// A scene that only says which scene it stands for, until that scene is built.
#include <string>

namespace engine
{
class Scene;
}

namespace kerbside
{
void BuildPlaceholderScene(engine::Scene& scene, const std::string& name);
}
