#include "camera/CameraAngleManager.h"

#include "camera/CameraFollowScript.h"
#include "camera/FollowPlayer.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"

namespace kerbside
{

void CameraAngleManager::ChangeOffset()
{
    // A rig set up without presets has no view to step to; the current one stays.
    if (offsets.empty())
    {
        engine::Log::Warning("CameraAngleManager", "no view presets to change to");
        return;
    }
    ++index;
    bool orbit = false;
    if (index >= 0 && index < static_cast<int>(offsets.size()))
        orbit = index == kOrbitPreset;
    else
        index = 0;

    const size_t i = static_cast<size_t>(index);
    if (CameraFollowScript* follow = CameraFollowScript::instance)
        follow->can = orbit;
    if (FollowPlayer* pivot = FollowPlayer::instance)
        pivot->offset = offsets[i];
    if (anglename && i < anglenames.size())
        anglename->text = anglenames[i];
}

} // namespace kerbside
