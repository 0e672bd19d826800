/*
 * Runs a level's time limit on two parallel counts. A tween fills the bar and, on completing,
 * calls checktofail; Update separately adds up frame time for the seconds label. Once the level
 * has ended, Update kills the tween and stops counting.
 */
#include "level/TimerMode.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "level/SceneRefs.h"
#include "progress/Keys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kerbside
{

void TimerMode::Start()
{
    refs::Show(Timer, true);
    const int level = prefs::Get(GetStore(), keys::CurrentLevel, 1);
    // The tween reads its starting value from m_fill, so this is reset along with the image.
    m_fill = 0.0f;
    if (timerImage)
        timerImage->SetFillAmount(0.0f);
    if (level < 1 || level > static_cast<int>(TimeToComplete.size()))
    {
        // Every timed level has a time in the course data; without one there is nothing to count.
        engine::Log::Warning("TimerMode", refs::WithNumber("no time to complete for level ", level));
        return;
    }
    m_time = TimeToComplete[level - 1];
    m_elapsed = 0.0f;
    ShowTimeLeft();
    GetTweens()
        .To<float>([this] { return m_fill; },
                   [this](const float& fill)
                   {
                       m_fill = fill;
                       if (timerImage)
                           timerImage->SetFillAmount(fill);
                   },
                   kFillTarget, TimeToComplete[level - 1])
        .SetTarget(&gameObject())
        .OnComplete([this] { checktofail(); });
}

void TimerMode::Update()
{
    if (m_stopped)
        return;
    const LevelManager* level = LevelManager::instance;
    if (level && level->ended)
    {
        m_stopped = true;
        // The tween was tagged with this object in Start, which is how it is found here; left
        // running, it would go on filling the bar after the end.
        GetTweens().KillTarget(&gameObject());
        return;
    }
    m_elapsed += GetTime().deltaTime;
    ShowTimeLeft();
}

void TimerMode::ShowTimeLeft()
{
    if (!TimeLeft || m_time <= 0.0f)
        return;
    // Rounded up, so 0.2 seconds left still shows 1, and 0 appears only once the time is used up.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, m_time - m_elapsed)));
    // The text is rebuilt only when the whole second changes, not each frame.
    if (seconds == m_shown)
        return;
    m_shown = seconds;
    TimeLeft->text = std::to_string(seconds);
}

void TimerMode::checktofail()
{
    // A result already announced stands, even if the time runs out afterwards.
    LevelManager* level = LevelManager::instance;
    if (level && !level->resultsannounced)
        level->LevelFailed();
}

} // namespace kerbside
