/*
 * Holds one active scene and a second one for objects that outlive it, and replaces the active one
 * on request. LoadScene just records an index in a single pending slot; ApplyPendingLoad empties
 * the slot and calls Switch. Background loads gain progress in AdvanceBackgroundLoads and then
 * compete for that same slot, while LoadSceneNow goes straight to Switch.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <string>

namespace engine
{

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_surviving(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1))
{
    // There is nothing to wake yet, but this makes the scene live, so sleeping behaviours are
    // woken when MoveTo brings them in.
    m_surviving->Wake();
}

SceneManager::~SceneManager()
{
    UnloadAll();
}

// The active scene goes first, so its last callbacks can still reach the surviving objects. The
// surviving scene is emptied but kept, because Find uses it without a null test.
void SceneManager::UnloadAll()
{
    if (m_active)
    {
        m_active->Unload();
        m_active.reset();
    }
    if (m_surviving)
        m_surviving->Unload();
}

void SceneManager::SetBuildList(std::vector<SceneDef> scenes)
{
    m_buildList = std::move(scenes);
}

// The match is exact, and the first of two equal names wins.
int SceneManager::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_buildList.size(); ++i)
    {
        if (m_buildList[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The view points into the build list and is good until the list is replaced; an index out of
// range gives an empty view.
std::string_view SceneManager::NameOf(int index) const
{
    if (index < 0 || index >= SceneCountInBuildSettings())
        return {};
    return m_buildList[static_cast<size_t>(index)].name;
}

bool SceneManager::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
    {
        Log::Error("scenes", "no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // A later request replaces an earlier one: asking for 1 and then 2 before the slot is applied
    // loads just 2.
    m_pendingIndex = buildIndex;
    // The slot no longer stands for a background load, so ApplyPendingLoad must not mark that
    // operation done.
    m_pendingOp.reset();
    return true;
}

bool SceneManager::LoadScene(std::string_view name)
{
    int index = IndexOf(name);
    if (index < 0)
    {
        Log::Error("scenes", "no scene named \"" + std::string(name) + "\" in the build list");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
    {
        Log::Error("scenes", "no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    // Shared with the caller, who may drop it without stopping the load.
    auto op = std::make_shared<AsyncOperation>();
    m_background.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    int index = IndexOf(name);
    if (index < 0)
    {
        Log::Error("scenes", "no scene named \"" + std::string(name) + "\" in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

// Leaves the pending slot alone, so a load requested earlier still follows.
bool SceneManager::LoadSceneNow(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
    {
        Log::Error("scenes", "no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    Switch(buildIndex);
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name)
{
    int index = IndexOf(name);
    if (index < 0)
    {
        Log::Error("scenes", "no scene named \"" + std::string(name) + "\" in the build list");
        return false;
    }
    return LoadSceneNow(index);
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    // The whole tree moves, even when a child is passed in; a repeated call finds the root already
    // there and returns.
    GameObject& root = object.transform().Root()->gameObject();
    if (&root.GetScene() == m_surviving.get())
        return;
    root.GetScene().MoveTo(root, *m_surviving);
}

GameObject* SceneManager::Find(std::string_view name) const
{
    if (m_active)
    {
        if (GameObject* found = m_active->Find(name))
            return found;
    }
    return m_surviving->Find(name);
}

// Expects an index already checked by the load methods.
void SceneManager::Switch(int buildIndex)
{
    if (m_active)
    {
        int oldIndex = m_active->BuildIndex();
        // Unloading before the reset keeps ActiveScene and Find working for the old scene's
        // OnDisable and OnDestroy.
        m_active->Unload();
        m_active.reset();
        Log::Debug("scenes", "unloaded scene " + std::to_string(oldIndex));
    }
    // Refers into the build list, so the list must not be replaced until the switch is over.
    const SceneDef& def = m_buildList[static_cast<size_t>(buildIndex)];
    m_active = std::make_unique<Scene>(m_engine, def.name, buildIndex);
    if (m_engine.physicsFactory)
        m_active->SetPhysics(m_engine.physicsFactory(*m_active));
    if (def.build)
        def.build(*m_active);
    // Comes after the builder, so the first Awake finds the scene fully built, with physics
    // already set.
    m_active->Wake();
    Log::Info("scenes", "loaded scene \"" + def.name + "\" (index " + std::to_string(buildIndex) + ")");
}

void SceneManager::ApplyPendingLoad()
{
    if (m_pendingIndex < 0)
        return;
    int index = m_pendingIndex;
    std::shared_ptr<AsyncOperation> op = std::move(m_pendingOp);
    // Cleared before the switch, so a load requested by an Awake in the new scene is kept for the
    // next call.
    m_pendingIndex = -1;
    Switch(index);
    if (op)
    {
        // Set after Switch, so done means the new scene has been woken.
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::AdvanceBackgroundLoads()
{
    // A background load reads its scene over a few frames (0.3 of progress each), then waits at 0.9
    // until it may activate; the switch itself happens at the start of the next frame.
    for (Background& bg : m_background)
    {
        if (!bg.op)
            continue;
        bg.op->progress = std::min(0.9f, bg.op->progress + 0.3f);
        // Progress runs 0.3, 0.6, 0.9, so a load is ready on its third call. If two are ready
        // together, the earlier one takes the slot and the other waits at 0.9 until it is free.
        if (bg.op->progress >= 0.9f && bg.op->allowSceneActivation && m_pendingIndex < 0)
        {
            m_pendingIndex = bg.index;
            m_pendingOp = bg.op;
            bg.op.reset();
        }
    }
    m_background.erase(
        std::remove_if(m_background.begin(), m_background.end(), [](const Background& bg) { return !bg.op; }),
        m_background.end());
}

} // namespace engine
