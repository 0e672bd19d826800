#include "level/ShowLevel.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "level/SceneRefs.h"

namespace kerbside
{

void ShowLevel::Start()
{
    // The angle button must not be pressed while the intro still owns the view.
    if (camerachangeanglebutton)
        camerachangeanglebutton->interactable = false;
    EnableOrignalCamera();
}

void ShowLevel::EnableOrignalCamera()
{
    refs::Enable(scriptfollowplayer, true);
    engine::Log::Info("ShowLevel", kLogLine);
    gameObject().SetActive(false);
    refs::Show(mainCamera, true);
    if (camerachangeanglebutton)
        camerachangeanglebutton->interactable = true;
}

} // namespace kerbside
