#pragma once
// A frame-rate label: the last frame's rate, in whole frames per second of real time.
#include "engine/core/Behaviour.h"

namespace engine
{
class Engine;
}
namespace engine::ui
{
class Text;
}

namespace kerbside
{

class FPSDisplay : public engine::Behaviour
{
public:
    int avgFrameRate = 0;                     ///< last frame's rate, frames per second
    engine::ui::Text* display_Text = nullptr; ///< shows avgFrameRate followed by " FPS"

    /// Whole frames per second for a frame of this many real seconds; 0 for no time at all.
    static int FrameRate(float unscaledSeconds);

    void Update() override;
};

/// A small frame-rate label in the bottom right corner of every screen for the rest of the run, under
/// the ads and over each scene's own UI, for measuring a machine as it plays (`--show-fps`). Call once
/// a scene is loaded; it survives every scene change.
FPSDisplay& ShowFrameRateOnEveryScreen(engine::Engine& engine);

} // namespace kerbside
