/*
 * Draws the rank panel from the progress store and pays rank rewards. Start fills in the badge,
 * bar, row of ranks and reward buttons, each worked out afresh from the completed-level sum, so
 * the panel keeps no rank of its own. GetReward checks a claim against the same stored progress,
 * pays through the main menu's hooks, records it and then refreshes the buttons.
 */
#include "menu/RankManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "progress/Keys.h"
#include "progress/ProgressHooks.h"
#include "progress/Ranks.h"

#include <string>

namespace kerbside
{

RankManager* RankManager::instance = nullptr;

namespace
{
// Gives null for an index outside the list, so a scene with short or empty lists just shows less.
// The negative test must come before the cast to size_t.
template <typename T> T* At(const std::vector<T*>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

void SetActive(engine::GameObject* o, bool active)
{
    if (o)
        o->SetActive(active);
}
} // namespace

RankManager::~RankManager()
{
    // Only the registered panel clears the pointer; an older one dying late leaves its successor
    // registered.
    if (instance == this)
        instance = nullptr;
}

void RankManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void RankManager::Start()
{
    instance = this;
    SetRank(ranks::RankOf(ranks::CompletedLevelSum(GetStore())));
    // The tween captures its start on its first step, so the bar runs up from empty.
    if (fillingbar)
        fillingbar->SetFillAmount(0.0f);
    SetRankPanel();
    RefreshRewardButtons();
}

void RankManager::SetRank(int rank)
{
    const int sum = ranks::CompletedLevelSum(GetStore());
    // The bar follows the stored sum, not the rank passed in, so it moves even when the rank is
    // out of range and the badge and number stay as they were.
    if (fillingbar)
        engine::ui::TweenFill(*fillingbar, ranks::ProgressInRank(sum), kFillSeconds);
    if (rank < ranks::kFirstRank || rank > ranks::kTopRank)
        return;
    if (currentRank)
    {
        if (engine::ui::Image* badge = At(rankimages, rank - 1))
        {
            currentRank->sprite = badge->sprite;
            currentRank->color = badge->color;
        }
    }
    if (rankText)
        rankText->text = std::to_string(rank);
}

void RankManager::SetRankPanel()
{
    const int sum = ranks::CompletedLevelSum(GetStore());
    const int tens = sum / 10;
    // The place is a zero-based index held to the last rank: a sum of 34 gives place 3, and 95
    // gives 8 rather than 9.
    const int place = sum < 10 ? 0 : (tens + 1 > ranks::kTopRank ? ranks::kTopRank - 1 : tens);
    for (int i = 0; i < place; ++i)
    {
        SetActive(At(RanksDull, i), false);
        SetActive(At(RanksShine, i), true);
    }
    SetActive(At(RanksRewardsButtons, place), false);
    const int fraction = (sum % 10) * 10;
    for (int i = 0; i < tens && i < static_cast<int>(Rankfillbar.size()); ++i)
        if (Rankfillbar[static_cast<size_t>(i)])
            Rankfillbar[static_cast<size_t>(i)]->SetFillAmount(1.0f);
    // The bar after the full ones shows the remainder in tenths: for a sum of 34, bars 0 to 2 are
    // full and bar 3 stands at 0.4.
    if (engine::ui::Image* bar = At(Rankfillbar, tens))
        bar->SetFillAmount(static_cast<float>(fraction / 10) / 10.0f);
    // All markers go off first so that exactly one place can be marked.
    for (int i = 0; i < ranks::kTopRank; ++i)
        SetActive(At(CurrentRankSprite, i), false);
    SetActive(At(CurrentRankSprite, place), true);
}

void RankManager::GetReward(int r)
{
    engine::ProgressStore& store = GetStore();
    prefs::Set(store, keys::PrizeClaimed, 1);
    if (r < ranks::kFirstRewardRank || r > ranks::kTopRank)
        return;
    const int reached = ranks::RankOf(ranks::CompletedLevelSum(store));
    if (ranks::ClaimableRewardRank(reached, ranks::RewardsTaken(store)) != r)
    {
        // Too early, or a lower reward is still waiting: nothing is paid and nothing is marked.
        engine::Log::Info("ranks", "rank reward " + std::to_string(r) + " is not claimable now");
        RefreshRewardButtons();
        return;
    }
    if (engine::ui::Button* button = At(RanksRewardsButtonsReal, r - ranks::kFirstRewardRank))
        button->interactable = false;
    const ranks::RankReward reward = ranks::RewardOf(r);
    IMainMenuHooks& menu = ProgressHooks::MainMenu();
    menu.ShowPopUp(true);
    menu.SetPopUpText(reward.text);
    menu.BuyCoins(reward.coins);
    // Stored as the number of rewards taken, counting from rank 2: claiming rank 4 stores 3. The
    // refresh below reads the store again, so it has to come after this write.
    prefs::Set(store, keys::RecievedReward, r - 1);
    RefreshRewardButtons();
}

void RankManager::RefreshRewardButtons()
{
    engine::ProgressStore& store = GetStore();
    const int claimable = ranks::ClaimableRewardRank(ranks::RankOf(ranks::CompletedLevelSum(store)),
                                                     ranks::RewardsTaken(store));
    // Button 0 belongs to rank 2, hence the offset, while the covers below start at rank 1.
    for (size_t b = 0; b < RanksRewardsButtonsReal.size(); ++b)
        if (RanksRewardsButtonsReal[b])
            RanksRewardsButtonsReal[b]->interactable =
                static_cast<int>(b) + ranks::kFirstRewardRank == claimable;
    // A reward's cover stays only over ranks not reached yet.
    const int reached = ranks::RankOf(ranks::CompletedLevelSum(store));
    for (int i = 0; i < static_cast<int>(RanksRewardsButtons.size()); ++i)
        if (i + 1 <= reached)
            SetActive(RanksRewardsButtons[static_cast<size_t>(i)], false);
}

} // namespace kerbside
