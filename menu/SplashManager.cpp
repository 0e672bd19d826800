#include "menu/SplashManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "menu/SceneFlow.h"

#include <algorithm>

namespace kerbside
{

SplashManager* SplashManager::Instance = nullptr;

SplashManager::~SplashManager()
{
    if (Instance == this)
        Instance = nullptr;
}

void SplashManager::Awake()
{
    Instance = this;
}

void SplashManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void SplashManager::Start()
{
    StartCoroutine(LoadMainMenu());
}

engine::Routine SplashManager::LoadMainMenu()
{
    co_await engine::WaitForSeconds(splashSeconds);
    std::shared_ptr<engine::AsyncOperation> load = GetScenes().LoadSceneAsync(flow::kMainMenu);
    if (!load)
        co_return;
    // The background load counts to 0.9 while it works; the bar shows that as the whole way.
    while (!load->isDone)
    {
        if (loadingSlider)
            loadingSlider->SetValue(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

} // namespace kerbside
