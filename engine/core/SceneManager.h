#pragma once
// The build list of scenes and the loading of one by index or name, now or in the background. A load
// asked for during a frame takes effect at the start of the next frame, so the handler that asked
// finishes first and its store writes are seen by the new scene. Objects marked to survive loads
// live in a scene of their own.
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// One entry of the build list: a builder plays the part of an editor's saved scene.
struct SceneDef
{
    std::string name;
    std::function<void(Scene&)> build;
};

/// A background load: progress goes 0 to 0.9 while loading, then 1 and done once the scene is in.
struct AsyncOperation
{
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true; ///< while false, the load waits at 0.9
};

class SceneManager
{
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetBuildList(std::vector<SceneDef> scenes);
    int SceneCountInBuildSettings() const { return static_cast<int>(m_buildList.size()); }
    int IndexOf(std::string_view name) const; ///< -1 when not in the build list
    std::string_view NameOf(int index) const;

    /// Asks for a load; false (and a log line) for an index or name not in the build list.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    /// Starts a background load; null for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Replaces the active scene at once; for the app's first scene and for tests, never inside a frame.
    bool LoadSceneNow(int buildIndex);
    bool LoadSceneNow(std::string_view name);
    bool HasPendingLoad() const { return m_pendingIndex >= 0; }

    Scene* ActiveScene() const { return m_active.get(); }
    Scene& SurvivingScene() { return *m_surviving; }
    void DontDestroyOnLoad(GameObject& object);

    /// Searches the active scene, then the surviving objects.
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        if (m_active)
        {
            if (T* found = m_active->FindObjectOfType<T>(includeInactive))
                return found;
        }
        return m_surviving->FindObjectOfType<T>(includeInactive);
    }
    GameObject* Find(std::string_view name) const;

    /// Calls f for the surviving scene, then the active one.
    template <typename F> void ForEachScene(F&& f)
    {
        f(*m_surviving);
        if (m_active)
            f(*m_active);
    }

    // Called by the engine's frame.
    void ApplyPendingLoad();
    void AdvanceBackgroundLoads();
    void UnloadAll();

private:
    void Switch(int buildIndex);

    Engine& m_engine;
    std::vector<SceneDef> m_buildList;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_surviving;
    int m_pendingIndex = -1;
    std::shared_ptr<AsyncOperation> m_pendingOp; ///< set when the pending load came from LoadSceneAsync
    struct Background
    {
        int index;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<Background> m_background;
};

} // namespace engine

template <typename T> T* engine::Behaviour::FindObjectOfType(bool includeInactive) const
{
    return GetScenes().template FindObjectOfType<T>(includeInactive);
}
