#pragma once
// A part of a game object. Plain components hold data (a renderer's mesh, a collider's size);
// behaviours add the lifecycle callbacks.
#include <string_view>

namespace engine
{

class Engine;
class GameObject;
class Input;
class IPlatform;
class ProgressStore;
class RoutineScheduler;
class Scene;
class SceneManager;
class Transform;
class TweenManager;
struct Time;

class Component
{
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;

    // The engine's services, reached through the object's scene.
    Time& GetTime() const;
    Input& GetInput() const;
    SceneManager& GetScenes() const;
    ProgressStore& GetStore() const;
    IPlatform& GetPlatform() const;
    TweenManager& GetTweens() const;

    template <typename T> T* GetComponent() const;

protected:
    Component() = default;

    /// Called once, right after the component is added to its object (before any Awake).
    virtual void OnAttach() {}

private:
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
};

} // namespace engine
