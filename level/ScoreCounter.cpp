#include "level/ScoreCounter.h"

#include "engine/core/Engine.h"
#include "level/SceneRefs.h"

namespace kerbside
{

void ScoreCounter::StartCount(int start, int Target, engine::ui::Text* txt, float duration)
{
    StartCoroutine(CountTo(start, Target, txt, duration));
}

engine::Routine ScoreCounter::CountTo(int start, int Target, engine::ui::Text* txt, float duration)
{
    float timer = 0.0f;
    while (timer <= duration)
    {
        // Truncation toward zero: the label reaches the target only on a frame that lands exactly
        // on the duration, which is why callers that want the full amount shown pass one more.
        const float fraction = duration > 0.0f ? timer / duration : 1.0f;
        const double value = start + (static_cast<double>(Target) - start) * fraction;
        score = static_cast<int>(value);
        refs::SetNumber(txt, score);
        co_await engine::NextFrame();
        timer += GetTime().deltaTime;
    }
    score = Target;
}

} // namespace kerbside
