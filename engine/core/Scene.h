#pragma once
// One loaded scene: its objects in creation order, the behaviour lists the frame walks, and its
// physics world. Scenes are made by builders (scenes/) and driven by the engine's frame.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Engine;

/// The physics world of a scene, implemented by the physics module. The engine calls Step once per
/// physics step after the behaviours' FixedUpdate, then DispatchContacts.
class IPhysicsWorld
{
public:
    virtual ~IPhysicsWorld() = default;
    virtual void Step(float fixedDeltaSeconds) = 0;
    /// Delivers the step's contact and trigger callbacks (enter, stay, exit) to behaviours.
    virtual void DispatchContacts() = 0;
};

class Scene
{
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; } ///< -1 for the scene of surviving objects
    Engine& GetEngine() const { return *m_engine; }
    /// True once the scene's objects are awake; components added after that wake at once.
    bool IsLive() const { return m_live; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// First active object with this name, as a designer names it; null when absent.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& object : m_objects)
        {
            if (object->IsDestroyed() || (!includeInactive && !object->activeInHierarchy()))
                continue;
            if (T* found = object->GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    template <typename T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (const auto& object : m_objects)
        {
            if (object->IsDestroyed() || (!includeInactive && !object->activeInHierarchy()))
                continue;
            object->GetComponents<T>(out);
        }
    }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    IPhysicsWorld* Physics() const { return m_physics.get(); }
    void SetPhysics(std::unique_ptr<IPhysicsWorld> physics) { m_physics = std::move(physics); }

    /// Marks an object and its children for removal at the end of the frame (or after delay seconds).
    void Destroy(GameObject& object, float delaySeconds = 0.0f);

    // Frame steps, called by the engine in the order Behaviour.h describes.
    void Wake();
    void RunStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void EndFrame();
    /// OnDisable and OnDestroy for everything, routines stopped, tweens killed; objects deleted.
    void Unload();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    void Register(Behaviour& behaviour);
    void WakeBehaviour(Behaviour& behaviour);
    void OnActivationChanged(Behaviour& behaviour, bool active);
    void RetireBehaviour(Behaviour& behaviour, bool wholeScene);
    void DestroyNow(std::vector<GameObject*>& doomed, bool wholeScene);
    void Compact();
    /// Hands a root object and its children to another scene (for objects that survive loads).
    void MoveTo(GameObject& root, Scene& other);

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    bool m_listsDirty = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours; ///< creation order
    std::vector<Behaviour*> m_pendingStart;
    std::vector<Behaviour*> m_fixedList;
    std::vector<Behaviour*> m_updateList;
    std::vector<Behaviour*> m_lateList;
    struct DelayedDestroy
    {
        GameObject* object;
        double at;
    };
    std::vector<DelayedDestroy> m_delayedDestroy;
    std::vector<GameObject*> m_doomed; ///< scratch, kept for its capacity
    std::unique_ptr<IPhysicsWorld> m_physics;
};

} // namespace engine
