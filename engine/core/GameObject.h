/*
 * Owns a scene object's components and answers searches for them by type, on the object itself,
 * down through its children or up through its parents. AddComponent builds a component and passes
 * it to Attach, which sets its back pointer, stores it, calls OnAttach and registers behaviours
 * with the scene. Searches follow the order of attachment and the links held by the transform. The
 * downward ones also read the cached m_activeInHierarchy, which RefreshActivation keeps up to
 * date.
 */
#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

class GameObject
{
public:
    GameObject(Scene& scene, std::string objectName);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0; ///< physics layer, 0..31

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }
    Engine& GetEngine() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating wakes behaviours that never ran Awake and queues their Start; deactivating stops
    /// the routines of this object and its children.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return m_destroyed; }

    template <typename T, typename... Args> T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move; the component stays at the same heap address, so the reference
        // holds even when m_components grows.
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T> T* GetComponent() const
    {
        for (const auto& c : m_components)
        {
            // The cast also matches derived types, so asking for a base class returns the first
            // attached component of any class derived from it.
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }

    template <typename T> void GetComponents(std::vector<T*>& out) const
    {
        // Appends to out without clearing it, which lets GetComponentsInChildren gather a whole
        // tree into one vector.
        for (const auto& c : m_components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }

    /// This object first, then its children depth first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        // Tested again at every level, so an inactive child hides its whole branch, while its
        // active siblings are still searched.
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_transform.Children())
        {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        GetComponents<T>(out);
        for (Transform* child : m_transform.Children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    template <typename T> T* GetComponentInParent() const
    {
        // Starts at this object, not its parent, and takes no notice of active flags.
        for (const Transform* t = &m_transform; t; t = t->Parent())
        {
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    // Adding a component can reallocate this vector, so a loop that runs callbacks must go by
    // index, as RefreshActivation does.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    /// Recomputes activeInHierarchy here and below, calling the behaviours' callbacks on change.
    void RefreshActivation();

    Scene* m_scene;
    Transform m_transform;
    // Declared after m_transform and so destroyed before it: component destructors run while the
    // transform still exists.
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    // True when m_activeSelf is set, the parent (if there is one) is active in the hierarchy and
    // the object is not destroyed.
    bool m_activeInHierarchy = true;
    // Once set, RefreshActivation can no longer make the object active, whatever SetActive asks
    // for.
    bool m_destroyed = false;
};

// Defined here because the body needs the complete GameObject type, which Component.h just forward
// declares.
template <typename T> T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

} // namespace engine
