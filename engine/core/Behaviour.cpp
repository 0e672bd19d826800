/*
 * Keeps a behaviour's enabled state and hands its timed work to the engine. SetEnabled pairs
 * OnEnable with OnDisable through m_enabledCalled. Routines and delayed calls go to the engine's
 * scheduler with this behaviour as owner, which is how StopAllCoroutines and CancelInvoke later
 * find them.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine
{

// The defaults tell the scene that a behaviour has no use for a callback, so later frames skip it.
void Behaviour::FixedUpdate()
{
    // The bits start as 7 (1 | 2 | 4), and clearing one leaves the others: 7 without kUsesUpdate
    // (2) is 5. An override must not call the base version, or it clears its own bit.
    m_usedCallbacks &= static_cast<uint8_t>(~kUsesFixedUpdate);
}
void Behaviour::Update()
{
    m_usedCallbacks &= static_cast<uint8_t>(~kUsesUpdate);
}
void Behaviour::LateUpdate()
{
    m_usedCallbacks &= static_cast<uint8_t>(~kUsesLateUpdate);
}

void Behaviour::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Before Awake, or on an inactive object, just the flag changes and no callback runs from
    // here.
    if (!m_awake || !gameObject().activeInHierarchy())
        return;
    if (enabled && !m_enabledCalled)
    {
        // Set before the callback, so that a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        m_enabledCalled = true;
        OnEnable();
    }
    else if (!enabled && m_enabledCalled)
    {
        m_enabledCalled = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const
{
    return m_enabled && gameObject().activeInHierarchy() && !gameObject().IsDestroyed();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine)
{
    // As on a real engine, an inactive object cannot run routines.
    if (!gameObject().activeInHierarchy())
        return {};
    // The body runs up to its first wait before this returns. m_enabled is not checked, so a
    // disabled behaviour on an active object can start routines too.
    return GetEngine().routines.Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle)
{
    GetEngine().routines.Stop(handle);
}
void Behaviour::StopAllCoroutines()
{
    GetEngine().routines.StopAll(this);
}

void Behaviour::Invoke(std::string_view name, std::function<void()> fn, float delaySeconds)
{
    // Names need not be unique: a second call with the same name adds another entry, and
    // CancelInvoke(name) cancels both.
    GetEngine().routines.Invoke(this, name, std::move(fn), delaySeconds);
}

void Behaviour::InvokeRepeating(std::string_view name, std::function<void()> fn, float delaySeconds,
                                float repeatSeconds)
{
    GetEngine().routines.Invoke(this, name, std::move(fn), delaySeconds, repeatSeconds);
}

void Behaviour::CancelInvoke()
{
    GetEngine().routines.CancelInvoke(this);
}
void Behaviour::CancelInvoke(std::string_view name)
{
    GetEngine().routines.CancelInvoke(this, name);
}
bool Behaviour::IsInvoking(std::string_view name) const
{
    return GetEngine().routines.IsInvoking(this, name);
}

void Behaviour::Destroy(GameObject& object, float delaySeconds)
{
    object.GetScene().Destroy(object, delaySeconds);
}

void Behaviour::DontDestroyOnLoad(GameObject& object)
{
    GetScenes().DontDestroyOnLoad(object);
}

} // namespace engine
