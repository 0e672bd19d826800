#pragma once
// Counts a label from one whole number to another over a duration, for the reward figures of the
// result panels. Each count is its own routine, so several labels can count at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine::ui
{
class Text;
}

namespace kerbside
{

class ScoreCounter : public engine::Behaviour
{
public:
    int score = 0; ///< the value last counted (by any of the counts)

    /// Starts one count from start to Target on txt over duration seconds of scaled time.
    void StartCount(int start, int Target, engine::ui::Text* txt, float duration);
    /// The counting routine: the label shows the truncated linear value each frame; score ends at Target.
    engine::Routine CountTo(int start, int Target, engine::ui::Text* txt, float duration);
};

} // namespace kerbside
