#include "camera/FPSDisplay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

#include <climits>
#include <string>

namespace kerbside
{

// A frame of zero length (the very first one, or a paused headless clock) has no rate; converting
// 1/0 to an int would be undefined, so it reads 0 and the label keeps its last value.
int FPSDisplay::FrameRate(float unscaledSeconds)
{
    if (!(unscaledSeconds > 0.0f))
        return 0;
    const float rate = 1.0f / unscaledSeconds;
    return rate >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
}

void FPSDisplay::Update()
{
    const float dt = GetTime().unscaledDeltaTime;
    if (!(dt > 0.0f))
        return;
    avgFrameRate = FrameRate(dt);
    if (display_Text)
        display_Text->text = std::to_string(avgFrameRate) + " FPS";
}

} // namespace kerbside
