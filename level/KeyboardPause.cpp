#include "level/KeyboardPause.h"

#include "engine/core/Engine.h"
#include "level/LevelManager.h"

namespace kerbside
{

void KeyboardPause::Update()
{
    if (!level || !GetInput().GetKeyDown(engine::Key::Escape))
        return;
    if (level->PausePanel && level->PausePanel->activeSelf())
        level->Resume();
    else if (!level->resultsannounced)
        level->Pause(); // a level with a result on screen has its own buttons
}

} // namespace kerbside
