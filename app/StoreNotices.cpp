/*
 * Puts the store's notices on screen from a component on an object that outlives scene loads. Each
 * frame it compares the active scene with the last one handled, and a change shows the joined text
 * once.
 */
#include "app/StoreNotices.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "look/Notice.h"

#include <string>

namespace kerbside
{
namespace
{
constexpr int kScenesShownOn = 3;
constexpr float kNoticeSeconds = 6.0f;

// Lives across scene loads and shows the notices again on each new scene.
class StoreNoticeShower : public engine::Behaviour
{
public:
    const engine::ProgressStore* store = nullptr;

    void Update() override
    {
        engine::Scene* scene = GetScenes().ActiveScene();
        if (scene == nullptr || scene == m_shownOn)
            return;
        m_shownOn = scene;
        const bool notKept = !store->IsPersistent() || store->IsReadOnly();
        // The first three scenes find counts 0, 1 and 2 and show the text; the fourth finds 3 and
        // stops here, unless changes are not kept at that moment.
        if (m_scenes >= kScenesShownOn && !notKept)
            return;
        ++m_scenes;
        std::string text;
        for (const std::string& notice : store->Notices())
            text += (text.empty() ? "" : " ") + notice;
        kerbside::look::ShowNotice(GetEngine(), text, kNoticeSeconds);
    }

private:
    const engine::Scene* m_shownOn = nullptr;
    int m_scenes = 0;
};
} // namespace

void ShowStoreNotices(engine::Engine& engine, const engine::ProgressStore& store)
{
    engine::Scene* scene = engine.scenes.ActiveScene();
    if (scene == nullptr || store.Notices().empty())
        return;
    engine::GameObject& object = scene->CreateObject("StoreNotices");
    // Only the address is kept, so the store must outlive this object.
    object.AddComponent<StoreNoticeShower>().store = &store;
    engine.scenes.DontDestroyOnLoad(object);
}

} // namespace kerbside
