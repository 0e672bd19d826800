#pragma once
// The countdown of the timed mode. Its object starts inactive and is shown only in that mode, which
// is what starts the count: the ring fills over the level's time while the seconds left count down
// inside it, and when the time is up a level that has no result yet counts one failure.
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class TimerMode : public engine::Behaviour
{
public:
    std::vector<float> TimeToComplete;       ///< seconds per level, index = level number - 1
    engine::ui::Image* timerImage = nullptr; ///< ring whose fill shows the time used
    engine::GameObject* Timer = nullptr;     ///< the timer display
    engine::ui::Text* TimeLeft = nullptr;    ///< whole seconds left, in the ring

    /// The ring is tweened past full so that it shows full shortly before the time runs out.
    static constexpr float kFillTarget = 1.1f;

    void Start() override;
    /// Counts the seconds left on the label; stops the clock once the level has ended, so a finished
    /// level is never timed out.
    void Update() override;
    /// End of the countdown: one failure, unless the level already has a result.
    void checktofail();

private:
    void ShowTimeLeft();

    float m_fill = 0.0f; ///< the tweened value; the image shows it capped at 1
    bool m_stopped = false;
    float m_time = 0.0f;    ///< the level's time, s; 0 when there is none to count
    float m_elapsed = 0.0f; ///< scaled seconds counted, as the ring's tween counts them
    int m_shown = -1;       ///< the seconds on the label, so it is written only when they change
};

} // namespace kerbside
