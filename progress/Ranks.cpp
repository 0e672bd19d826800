/*
 * Turns level progress into a rank and finds the reward open to claim, without writing to the
 * store. A CompletedLevelSum result suits RankOf, whose rank goes with RewardsTaken into
 * ClaimableRewardRank; RewardOf then gives the payout.
 */
#include "progress/Ranks.h"

#include "progress/Keys.h"
#include "progress/Saturating.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kerbside::ranks
{

int RankOf(int progress)
{
    // Catches negatives too, which the division could take below rank 1: -25 would give -1.
    if (progress < 10)
        return kFirstRank;
    return std::min(progress / 10 + 1, kTopRank);
}

float ProgressInRank(int progress)
{
    if (progress < 0)
        return 0.0f;
    // Keeps cycling at the top rank: 95 gives 0.5 while RankOf stays at 9.
    return static_cast<float>(progress % 10) / 10.0f;
}

RankReward RewardOf(int rank)
{
    static constexpr std::array<RankReward, 8> rewards{{{500, "500 Coins Earned"},
                                                        {100, "100 Coins Earned"},
                                                        {1200, "1200 Coins Earned"},
                                                        {1500, "1500 Coins Earned"},
                                                        {2000, "2000 Coins Earned"},
                                                        {2200, "2200 Coins Earned"},
                                                        {2300, "2300 Coins Earned"},
                                                        {2500, "2500 Coins Earned"}}};
    if (rank < kFirstRewardRank || rank > kTopRank)
        return {};
    return rewards[static_cast<size_t>(rank - kFirstRewardRank)];
}

int CompletedLevelSum(const engine::ProgressStore& store)
{
    // Each counter is whatever the store holds, so the sum is taken wide and held in the int range.
    std::int64_t sum = 0;
    // With no counters stored the sum is 4, still rank 1.
    for (const keys::IntKey counter : {keys::DayUnlockedLevels, keys::NightUnlockedLevels,
                                       keys::TimeUnlockedLevels, keys::NoHitUnlockedLevels})
        sum += prefs::Get(store, counter, 1);
    return SaturateToInt(sum);
}

int RewardsTaken(const engine::ProgressStore& store)
{
    // The upper bound is 9 - 2 + 1 = 8, one per reward.
    return std::clamp(prefs::Get(store, keys::RecievedReward, 0), 0, kTopRank - kFirstRewardRank + 1);
}

int ClaimableRewardRank(int currentRank, int rewardsTaken)
{
    // At rank 5 with two rewards taken, next is 4, so 4 is returned; with eight taken, next is 10
    // and the result is 0.
    const int next = kFirstRewardRank + rewardsTaken;
    return next <= kTopRank && currentRank >= next ? next : 0;
}

} // namespace kerbside::ranks
