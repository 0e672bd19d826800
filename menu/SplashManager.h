#pragma once
// The splash: the game's name for a few seconds, then the main menu loads in the background while a
// bar shows how far it has got.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine::ui
{
class Slider;
}

namespace kerbside
{

class SplashManager : public engine::Behaviour
{
public:
    static SplashManager* Instance;

    engine::ui::Slider* loadingSlider = nullptr; ///< 0 to 1: the main menu's load progress
    float splashSeconds = 5.0f;                  ///< how long the splash shows before the load starts

    ~SplashManager() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadMainMenu();
};

} // namespace kerbside
