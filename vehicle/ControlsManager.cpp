#include "vehicle/ControlsManager.h"

#include "engine/core/Engine.h"
#include "progress/Keys.h"
#include "vehicle/CarUserControl.h"

namespace kerbside
{

namespace
{
void ShowAll(const std::vector<engine::GameObject*>& objects, bool shown)
{
    for (engine::GameObject* o : objects)
    {
        if (o)
            o->SetActive(shown);
    }
}
} // namespace

void ControlsManager::Start() { SetOrientation(); }

void ControlsManager::SetOrientation()
{
    const int layout = prefs::Get(GetStore(), keys::Orientation, 1);
    if (layout < 1 || layout > 3)
        return;
    const bool digital = layout == 3;
    if (carUserControlscript)
    {
        carUserControlscript->Digitialinput = digital;
        carUserControlscript->h = 0.0f;
    }
    // The wheel lets go of the axis when it is hidden, so nothing steers from a stale value.
    ShowAll(steeringwheel, !digital);
    ShowAll(buttons, digital);
    ShowAll(sideControls, layout != 2);
}

} // namespace kerbside
