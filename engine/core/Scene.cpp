/*
 * Owns a scene's objects and takes their behaviours from registration through waking, starting and
 * the frame callbacks to destruction. Register puts a behaviour in the lists, Wake makes the scene
 * live, RunStarts works through the pending ones, and the three update passes share Walk. Destroy
 * just queues a request; EndFrame carries it out through DestroyNow, which retires behaviours
 * before it deletes objects. Because callbacks can add, move or destroy things while a list is
 * being walked, entries are set to null on the spot and squeezed out later, by Compact or at the
 * end of RunStarts.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine
{

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(&engine), m_name(std::move(name)), m_buildIndex(buildIndex)
{
}

// A scene that was already unloaded has no objects left, so this second Unload delivers no
// callbacks.
Scene::~Scene()
{
    Unload();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    // Objects are held by pointer, so the returned reference stays valid when the vector grows.
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *m_objects.back();
    if (parent)
        object.transform().SetParent(parent, false);
    return object;
}

// Scans in list order, so the first of several equal names wins. An object queued by Destroy is
// still found until EndFrame marks it.
GameObject* Scene::Find(std::string_view name) const
{
    for (const auto& object : m_objects)
    {
        if (!object->IsDestroyed() && object->activeInHierarchy() && object->name == name)
            return object.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (const auto& object : m_objects)
    {
        if (!object->IsDestroyed() && object->activeInHierarchy() && object->tag == tag)
            return object.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Behaviour lifecycle

void Scene::Register(Behaviour& b)
{
    // The behaviour joins each list whatever callbacks it has; Walk later drops it from those it
    // does not use. It is queued for Start before it can wake, so an Awake that throws the lists
    // about finds it fully registered.
    m_behaviours.push_back(&b);
    m_pendingStart.push_back(&b);
    m_fixedList.push_back(&b);
    m_updateList.push_back(&b);
    m_lateList.push_back(&b);
    if (m_live && b.gameObject().activeInHierarchy())
        WakeBehaviour(b);
}

void Scene::WakeBehaviour(Behaviour& b)
{
    if (b.m_awake)
        return;
    // Set before the call, so an Awake that leads back here does not run twice.
    b.m_awake = true;
    b.Awake();
    // Checked after Awake, which may have disabled the behaviour, or switched its object off and
    // on so that OnActivationChanged has already delivered OnEnable.
    if (b.m_enabled && b.gameObject().activeInHierarchy() && !b.m_enabledCalled)
    {
        b.m_enabledCalled = true;
        b.OnEnable();
    }
}

void Scene::Wake()
{
    // Must come before the loop: if an Awake activates an object whose index has already passed,
    // OnActivationChanged wakes it, but does so just for a live scene.
    m_live = true;
    // By index: an Awake may create objects or add components, which then wake as they are added.
    for (size_t i = 0; i < m_behaviours.size(); ++i)
    {
        Behaviour* b = m_behaviours[i];
        // An entry turns null when an earlier Awake moves its object to another scene.
        if (b && b->gameObject().activeInHierarchy())
            WakeBehaviour(*b);
    }
}

// Keeps OnEnable and OnDisable paired through m_enabledCalled: OnDisable goes out just when an
// OnEnable came before it. A behaviour whose object was inactive during Wake gets its Awake here,
// on first activation. Switching off stops routines but does not cancel delayed calls, unlike
// RetireBehaviour.
void Scene::OnActivationChanged(Behaviour& b, bool active)
{
    if (!m_live)
        return;
    if (active)
    {
        if (!b.m_awake)
            WakeBehaviour(b);
        else if (b.m_enabled && !b.m_enabledCalled)
        {
            b.m_enabledCalled = true;
            b.OnEnable();
        }
        return;
    }
    if (b.m_enabledCalled)
    {
        b.m_enabledCalled = false;
        b.OnDisable();
    }
    m_engine->routines.StopAll(&b);
}

void Scene::RunStarts()
{
    if (m_pendingStart.empty())
        return;
    // A Start may queue further behaviours; they are started in this same pass.
    for (size_t i = 0; i < m_pendingStart.size(); ++i)
    {
        Behaviour* b = m_pendingStart[i];
        // A behaviour that is asleep or inactive is passed over but stays queued, so its Start
        // comes in a later pass, once it is active.
        if (!b || b->m_started || !b->m_awake || !b->IsActiveAndEnabled())
            continue;
        b->m_started = true;
        b->Start();
    }
    m_pendingStart.erase(std::remove_if(m_pendingStart.begin(), m_pendingStart.end(),
                                        [](Behaviour* b) { return !b || b->m_started; }),
                         m_pendingStart.end());
}

namespace
{
// Calls one callback on each started, active behaviour. It goes by index because a call may grow
// the list and move its storage. With 3 entries, if the first call adds a fourth, count stays 3
// and the new one waits.
template <typename Call> void Walk(std::vector<Behaviour*>& list, uint8_t bit, bool& dirty, Call call)
{
    // Behaviours added during the walk run from the next frame.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list[i];
        if (!b)
            continue;
        // Tested before the started check, so a behaviour without this callback leaves the list
        // even if it has not started. Its places in the other lists are untouched.
        if (!(b->UsedCallbacks() & bit))
        {
            list[i] = nullptr;
            dirty = true;
            continue;
        }
        if (!b->IsStarted() || !b->IsActiveAndEnabled())
            continue;
        call(*b);
    }
}
} // namespace

void Scene::FixedUpdate()
{
    Walk(m_fixedList, Behaviour::kUsesFixedUpdate, m_listsDirty, [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::Update()
{
    Walk(m_updateList, Behaviour::kUsesUpdate, m_listsDirty, [](Behaviour& b) { b.Update(); });
}

void Scene::LateUpdate()
{
    Walk(m_lateList, Behaviour::kUsesLateUpdate, m_listsDirty, [](Behaviour& b) { b.LateUpdate(); });
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Scene::Destroy(GameObject& object, float delaySeconds)
{
    if (object.IsDestroyed())
        return;
    // Scaled time, the clock EndFrame compares with. A delay of 2 at time 10 falls due at 12, and
    // a negative delay counts as 0, which is due at this frame's end even while time stands still.
    double at = m_engine->time.time + std::max(0.0f, delaySeconds);
    m_delayedDestroy.push_back({&object, at});
}

namespace
{
// Adds an object and then its children, depth first. The check keeps an object that was queued
// twice, or along with its parent, from being listed and retired twice.
void CollectTree(GameObject& object, std::vector<GameObject*>& out)
{
    if (std::find(out.begin(), out.end(), &object) != out.end())
        return;
    out.push_back(&object);
    for (Transform* child : object.transform().Children())
        CollectTree(child->gameObject(), out);
}
} // namespace

void Scene::RetireBehaviour(Behaviour& b, bool wholeScene)
{
    if (b.m_enabledCalled)
    {
        b.m_enabledCalled = false;
        b.OnDisable();
    }
    if (b.m_awake)
        b.OnDestroy();
    // Done after the callbacks, since OnDisable or OnDestroy may start new work, and the scheduler
    // keeps a raw pointer to the owner.
    m_engine->routines.StopAll(&b);
    m_engine->routines.CancelInvoke(&b);
    if (wholeScene)
        return; // the lists are cleared in one go
    // Nulling keeps the indexes and sizes that a running loop relies on.
    for (auto* list : {&m_behaviours, &m_pendingStart, &m_fixedList, &m_updateList, &m_lateList})
        std::replace(list->begin(), list->end(), &b, static_cast<Behaviour*>(nullptr));
    m_listsDirty = true;
}

void Scene::DestroyNow(std::vector<GameObject*>& doomed, bool wholeScene)
{
    // The whole batch is marked before the first callback, so a Find from an OnDestroy skips the
    // doomed objects and a Destroy on one of them does nothing.
    for (GameObject* object : doomed)
        object->m_destroyed = true;
    for (GameObject* object : doomed)
    {
        for (const auto& c : object->m_components)
        {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                RetireBehaviour(*b, wholeScene);
        }
        if (!wholeScene)
            m_engine->tweens.KillTarget(object);
    }
    if (wholeScene)
    {
        // An OnDisable or OnDestroy may make objects as the scene goes. They are deleted with it, so
        // they are retired too: their routines and delayed calls must not outlive them.
        for (size_t i = 0; i < m_objects.size(); ++i)
        {
            GameObject& late = *m_objects[i];
            if (late.m_destroyed)
                continue;
            late.m_destroyed = true;
            for (size_t c = 0; c < late.m_components.size(); ++c)
            {
                if (auto* b = dynamic_cast<Behaviour*>(late.m_components[c].get()))
                    RetireBehaviour(*b, wholeScene);
            }
        }
        // Has to run while the objects still exist, because the test reads each target's scene.
        m_engine->tweens.KillTargets([this](const GameObject* t) { return &t->GetScene() == this; });
        for (auto* list : {&m_behaviours, &m_pendingStart, &m_fixedList, &m_updateList, &m_lateList})
            list->clear();
        // Children before parents, so every object's links go before its parent's.
        while (!m_objects.empty())
            m_objects.pop_back();
        return;
    }
    // Children first, so each object's links go before its parent's.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    {
        GameObject* object = *it;
        // Erasing the owning pointer deletes the object; the remaining objects keep their order.
        auto owned = std::find_if(m_objects.begin(), m_objects.end(),
                                  [&](const auto& p) { return p.get() == object; });
        if (owned != m_objects.end())
            m_objects.erase(owned);
    }
}

// Deletes what is due, then compacts the lists. A Destroy called from a callback during this pass
// is queued after the due entries were gathered, so it waits for the next EndFrame.
void Scene::EndFrame()
{
    if (!m_delayedDestroy.empty())
    {
        m_doomed.clear();
        double now = m_engine->time.time;
        for (auto& d : m_delayedDestroy)
        {
            if (d.object && d.at <= now)
            {
                CollectTree(*d.object, m_doomed);
                d.object = nullptr;
            }
        }
        m_delayedDestroy.erase(std::remove_if(m_delayedDestroy.begin(), m_delayedDestroy.end(),
                                              [](const DelayedDestroy& d) { return d.object == nullptr; }),
                               m_delayedDestroy.end());
        // A pending delayed destroy of an object that is going now must not outlive it.
        for (auto& d : m_delayedDestroy)
        {
            // For example, a parent due now takes along a child that was due in 5 seconds. The
            // child's entry is nulled here and erased by the next pass that has requests.
            if (std::find(m_doomed.begin(), m_doomed.end(), d.object) != m_doomed.end())
                d.object = nullptr;
        }
        if (!m_doomed.empty())
            DestroyNow(m_doomed, false);
    }
    if (m_listsDirty)
        Compact();
}

void Scene::Compact()
{
    auto isNull = [](Behaviour* b) { return b == nullptr; };
    // m_pendingStart is left out because RunStarts removes its own nulls.
    for (auto* list : {&m_behaviours, &m_fixedList, &m_updateList, &m_lateList})
        list->erase(std::remove_if(list->begin(), list->end(), isNull), list->end());
    m_listsDirty = false;
}

// The scene stays live until the last line, so a component added by an OnDestroy still wakes and
// is then retired with the rest. The physics world goes after the objects, so it still exists
// while their callbacks and destructors run.
void Scene::Unload()
{
    m_doomed.clear();
    for (const auto& object : m_objects)
        m_doomed.push_back(object.get());
    if (!m_doomed.empty())
        DestroyNow(m_doomed, true);
    m_objects.clear();
    m_delayedDestroy.clear();
    Compact();
    m_pendingStart.clear();
    m_physics.reset();
    m_live = false;
}

// Ownership moves but the objects keep their addresses, so pointers to them stay valid. Behaviours
// keep their state: one that is awake or started gets no second Awake or Start.
void Scene::MoveTo(GameObject& root, Scene& other)
{
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // This scene's wake pass no longer reaches the moved behaviours, so the live scene they join
    // wakes the ones still asleep, as it does a component added to it.
    std::vector<Behaviour*> asleep;
    for (GameObject* object : tree)
    {
        auto owned = std::find_if(m_objects.begin(), m_objects.end(),
                                  [&](const auto& p) { return p.get() == object; });
        if (owned == m_objects.end())
            continue;
        other.m_objects.push_back(std::move(*owned));
        m_objects.erase(owned);
        object->m_scene = &other;
        for (const auto& c : object->m_components)
        {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b)
                continue;
            // Nulled, not erased, since a callback may ask for the move while this scene is
            // walking these lists.
            for (auto* list : {&m_behaviours, &m_pendingStart, &m_fixedList, &m_updateList, &m_lateList})
                std::replace(list->begin(), list->end(), b, static_cast<Behaviour*>(nullptr));
            other.m_behaviours.push_back(b);
            if (!b->m_started)
                other.m_pendingStart.push_back(b);
            other.m_fixedList.push_back(b);
            other.m_updateList.push_back(b);
            other.m_lateList.push_back(b);
            if (!b->m_awake)
                asleep.push_back(b);
        }
    }
    m_listsDirty = true;
    // A destroy already asked for still happens, in the scene that now owns the object: this scene
    // could no longer delete it and would leave it half gone.
    for (DelayedDestroy& d : m_delayedDestroy)
    {
        if (d.object && std::find(tree.begin(), tree.end(), d.object) != tree.end())
        {
            other.m_delayedDestroy.push_back(d);
            d.object = nullptr;
        }
    }
    // A scene that is not live yet wakes the newcomers in its own Wake.
    if (!other.m_live)
        return;
    // Waking waits until the whole tree has moved, so an Awake sees it complete in its new scene.
    // The state is tested for each one because an earlier Awake may have changed it.
    for (Behaviour* b : asleep)
    {
        if (b->gameObject().activeInHierarchy() && !b->gameObject().IsDestroyed())
            other.WakeBehaviour(*b);
    }
}

} // namespace engine
