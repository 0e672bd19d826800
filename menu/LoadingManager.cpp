/*
 * Start runs the bar, or a plain delay of the same length when the scene has no bar, and either
 * one ends in StartLevel, which loads the gameplay scene. Update only mirrors the bar's fill as
 * text and lets R reload the current scene.
 */
#include "menu/LoadingManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "menu/SceneFlow.h"

namespace kerbside
{

void LoadingManager::Start()
{
    GetTime().timeScale = 1.0f;
    if (fillbar)
    {
        fillbar->SetFillAmount(0.0f);
        engine::Sequence& s = GetTweens().CreateSequence();
        s.Append(engine::ui::TweenFill(*fillbar, kFillTarget, loadingTime));
        s.OnComplete([this] { StartLevel(); });
        s.SetTarget(&gameObject());
    }
    else
    {
        GetTweens().Delay(loadingTime).SetTarget(&gameObject()).OnComplete([this] { StartLevel(); });
    }
    if (fillamount)
        fillamount->text = std::to_string(0);
    if (tips.empty())
    {
        // The scene should always give tips; without one the label stays empty rather than failing.
        engine::Log::Warning("loading", "no tips to show");
        // Leaving here also protects the pick below, whose upper bound, size minus one, would wrap
        // around for an empty list.
        return;
    }
    std::uniform_int_distribution<size_t> pick(0, tips.size() - 1);
    if (tip)
        tip->text = tips[pick(rand)];
}

void LoadingManager::Update()
{
    // The fraction is cut, not rounded: a fill of 0.257 reads 25.
    if (fillbar && fillamount)
        fillamount->text = std::to_string(static_cast<int>(fillbar->fillAmount() * 100.0f));
    if (GetInput().GetKeyDown(engine::Key::R))
        GetScenes().LoadScene(GetScene().BuildIndex());
}

void LoadingManager::StartLevel()
{
    GetScenes().LoadScene(flow::kGameplay);
}

} // namespace kerbside
