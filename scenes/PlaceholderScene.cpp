/*
 * Puts one object, named after the scene, into the scene and gives it a component that logs that
 * name when it starts.
 */
#include "scenes/PlaceholderScene.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace kerbside
{

namespace
{
class PlaceholderMarker : public engine::Behaviour
{
public:
    // Taken by value and moved in, so the marker owns its copy of the name.
    explicit PlaceholderMarker(std::string sceneName) : m_sceneName(std::move(sceneName)) {}
    void Start() override { engine::Log::Info("scenes", "\"" + m_sceneName + "\" is a placeholder scene"); }

private:
    std::string m_sceneName;
};
} // namespace

void BuildPlaceholderScene(engine::Scene& scene, const std::string& name)
{
    engine::GameObject& root = scene.CreateObject(name);
    root.AddComponent<PlaceholderMarker>(name);
}

} // namespace kerbside
