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
    // The background load counts to 0.9 while it works; the bar shows that as the whole way. The
    // new scene waits one frame at 0.9 so that the full bar is seen before it replaces the splash.
    load->allowSceneActivation = false;
    while (!load->isDone)
    {
        if (loadingSlider)
            loadingSlider->SetValue(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        if (load->progress >= 0.9f)
            load->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

} // namespace kerbside
