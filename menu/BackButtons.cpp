/*
 * Forwards the Resume and Home buttons to the level's ADCalling hook and publishes itself through
 * Instance while it lives.
 */
#include "menu/BackButtons.h"

#include "level/LevelHooks.h"

namespace kerbside
{

void BackButtons::Awake()
{
    Instance = this;
}

void BackButtons::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void BackButtons::Resume()
{
    LevelHooks::ADCalling().Resume();
}

void BackButtons::Home()
{
    LevelHooks::ADCalling().Home();
}

} // namespace kerbside
