#include "level/TimerMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "level/LevelManager.h"
#include "level/SceneRefs.h"
#include "progress/Keys.h"

namespace kerbside
{

void TimerMode::Start()
{
    refs::Show(Timer, true);
    const int level = prefs::Get(GetStore(), keys::CurrentLevel, 1);
    m_fill = 0.0f;
    if (timerImage)
        timerImage->SetFillAmount(0.0f);
    if (level < 1 || level > static_cast<int>(TimeToComplete.size()))
    {
        // Every timed level has a time in the course data; without one there is nothing to count.
        engine::Log::Warning("TimerMode", refs::WithNumber("no time to complete for level ", level));
        return;
    }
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
    const LevelManager* level = LevelManager::instance;
    if (m_stopped || !level || !level->ended)
        return;
    m_stopped = true;
    GetTweens().KillTarget(&gameObject());
}

void TimerMode::checktofail()
{
    LevelManager* level = LevelManager::instance;
    if (level && !level->resultsannounced)
        level->LevelFailed();
}

} // namespace kerbside
