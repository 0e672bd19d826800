#pragma once
// A component the engine calls at fixed moments of the frame. The order, which several game rules
// depend on, is written down once here:
//
//   scene load   builder creates and wires every object; then Awake and OnEnable for each behaviour
//                on an active object, in creation order (an inactive object's behaviours wake when
//                it is first activated)
//   each frame   Start for behaviours not yet started (before their first update)
//                physics steps, each: FixedUpdate, world step, then contact and trigger callbacks
//                (enter, stay, exit)
//                Update
//                delayed calls (Invoke) and routines
//                tweens
//                LateUpdate
//                destroyed objects go (OnDisable, OnDestroy)
//   next frame   a scene load asked for during a frame takes effect before anything else runs
//
// Overrides may change any game state. They must not delete objects directly: Destroy() defers that
// to the end of the frame, and LoadScene() to the start of the next.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine
{

class Collider;
struct Collision;

class Behaviour : public Component
{
public:
    bool IsEnabled() const { return m_enabled; }
    /// Turns the behaviour's callbacks on or off; OnEnable and OnDisable follow while its object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const; ///< enabled, on an object active in the hierarchy and not destroyed

    // Lifecycle, in frame order (see the top of this file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate(); ///< inside a physics step: GetTime().DeltaTime() is the fixed step
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, after each world step; the other side's collider is given.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Routines and delayed calls, on scaled time, owned by this behaviour.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    void Invoke(std::string_view name, std::function<void()> fn, float delaySeconds);
    void InvokeRepeating(std::string_view name, std::function<void()> fn, float delaySeconds,
                         float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Scene helpers.
    /// Marks an object (and its children) for removal at the end of the frame, or after delay seconds.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Keeps a root object alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// Searches the active scene, then the surviving objects (defined in SceneManager.h).
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;

    // Engine bookkeeping.
    enum CallbackBits : uint8_t
    {
        kUsesFixedUpdate = 1,
        kUsesUpdate = 2,
        kUsesLateUpdate = 4
    };
    uint8_t UsedCallbacks() const { return m_usedCallbacks; }
    bool IsAwake() const { return m_awake; }
    bool IsStarted() const { return m_started; }

private:
    friend class Scene;
    friend class GameObject;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_enabledCalled = false; ///< OnEnable ran and OnDisable has not yet
    uint8_t m_usedCallbacks = kUsesFixedUpdate | kUsesUpdate | kUsesLateUpdate;
};

} // namespace engine
