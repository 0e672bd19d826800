/*
 * Fills the rank panel from saved progress and decides whether a reward pop-up goes with it. Start
 * records the rank the scene began with; SetRankPanel reads the store again, so levels unlocked in
 * between can show up as a changed rank. Awake installs the object as the level's rank hook, and
 * teardown withdraws it.
 */
#include "level/RankShower.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "progress/Keys.h"
#include "progress/Ranks.h"

#include <string>

namespace kerbside
{

RankShower* RankShower::instance = nullptr;

namespace
{
void ShowBadge(engine::ui::Image* target, const std::vector<engine::ui::Image*>& badges, int i)
{
    // An index outside the list leaves the target as it was, as happens to the next badge at the
    // last rank.
    if (!target || i < 0 || i >= static_cast<int>(badges.size()) || !badges[static_cast<size_t>(i)])
        return;
    target->sprite = badges[static_cast<size_t>(i)]->sprite;
    target->color = badges[static_cast<size_t>(i)]->color;
}
} // namespace

RankShower::~RankShower()
{
    // OnDestroy makes the same checks, so whichever runs second finds nothing to clear, and a
    // newer instance that has taken over stays installed.
    if (instance == this)
        instance = nullptr;
    if (&LevelHooks::RankShower() == this)
        LevelHooks::InstallRankShower(nullptr);
}

void RankShower::Awake()
{
    instance = this;
    LevelHooks::InstallRankShower(this);
}

void RankShower::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
    if (&LevelHooks::RankShower() == this)
        LevelHooks::InstallRankShower(nullptr);
}

void RankShower::Start()
{
    if (RewardPopUpPanel)
        RewardPopUpPanel->SetActive(false);
    oldrank = ranks::RankOf(prefs::Get(GetStore(), keys::UnlockedLevels, 1)) - 1;
}

void RankShower::SetRankPanel()
{
    engine::ProgressStore& store = GetStore();
    const int unlocked = prefs::Get(store, keys::UnlockedLevels, 1);
    const int rank = ranks::RankOf(unlocked);
    // Progress past the last multiple of ten, as a percentage: 37 unlocked gives 70, and the bar's
    // target becomes 0.7.
    const int fraction = (unlocked % 10) * 10;
    ShowBadge(currentRank, rankSprites, rank - 1);
    ShowBadge(nextRank, rankSprites, rank);
    if (currentRankNumber)
        currentRankNumber->text = std::to_string(rank);
    if (nextRankNumber)
        nextRankNumber->text = std::to_string(rank + 1);
    if (rankfillbar)
    {
        rankfillbar->SetFillAmount(0.0f);
        const float target = static_cast<float>(fraction / 10) / 10.0f;
        // An empty bar would read as broken: a sliver shows where the next rank starts.
        engine::ui::TweenFill(*rankfillbar, target == 0.0f ? 0.01f : target, kFillSeconds);
    }
    const int level = prefs::Get(store, keys::CurrentLevel, 1);
    // oldrank + 1 is the rank at Start, so this asks whether the rank has changed since.
    if (level >= 19 && rank != oldrank + 1)
    {
        if (RewardPopUpPanel)
            RewardPopUpPanel->SetActive(true);
        prefs::Set(store, keys::PrizeClaimed, 0);
    }
    else if (level == 9 && !prefs::Has(store, keys::FirstTimeUserData))
    {
        if (RewardPopUpPanel)
            RewardPopUpPanel->SetActive(true);
        if (RewardPopupsaying)
            RewardPopupsaying->text = std::string(kHalfwayText);
    }
}

} // namespace kerbside
