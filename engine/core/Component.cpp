/*
 * Each accessor walks from the component to its object, scene or engine, so none may be used in a
 * component's constructor: GameObject::Attach sets m_gameObject afterwards, just before OnAttach.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine
{

Transform& Component::transform() const
{
    return m_gameObject->transform();
}
Scene& Component::GetScene() const
{
    return m_gameObject->GetScene();
}
Engine& Component::GetEngine() const
{
    return m_gameObject->GetEngine();
}
Time& Component::GetTime() const
{
    return GetEngine().time;
}
Input& Component::GetInput() const
{
    return GetEngine().input;
}
SceneManager& Component::GetScenes() const
{
    return GetEngine().scenes;
}
ProgressStore& Component::GetStore() const
{
    // Aborts the program if no store is set; Engine::HasStore() tells beforehand.
    return GetEngine().Store();
}
IPlatform& Component::GetPlatform() const
{
    return GetEngine().Platform();
}
TweenManager& Component::GetTweens() const
{
    return GetEngine().tweens;
}

} // namespace engine
