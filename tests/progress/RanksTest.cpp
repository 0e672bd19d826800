// The rank rule and the order rank rewards are claimed in.
#include "progress/Ranks.h"

#include <gtest/gtest.h>

namespace
{
using namespace kerbside::ranks;

TEST(Ranks, RankGrowsEveryTenAndStopsAtNine)
{
    struct Case
    {
        int progress;
        int rank;
        float inRank;
    };
    // Rank is progress / 10 + 1, held between 1 and 9, and the fraction is the last digit over
    // ten: 95 would give rank 10, so it stays at 9 with 0.5.
    for (Case c : {Case{-3, 1, 0.0f}, Case{1, 1, 0.1f}, Case{4, 1, 0.4f}, Case{9, 1, 0.9f}, Case{10, 2, 0.0f},
                   Case{95, 9, 0.5f}, Case{123, 9, 0.3f}})
    {
        EXPECT_EQ(RankOf(c.progress), c.rank) << c.progress;
        EXPECT_FLOAT_EQ(ProgressInRank(c.progress), c.inRank) << c.progress;
    }
}

TEST(Ranks, OnlyTheLowestRewardNotTakenCanBeClaimedAndOnlyOnceReached)
{
    struct Case
    {
        int rank;
        int taken;
        int claimable;
    };
    // Rewards begin at rank 2, so the next one is taken + 2: with 2 taken it is 4, and with 3
    // taken it is 5, out of reach at rank 4.
    for (Case c : {Case{1, 0, 0}, Case{2, 0, 2}, Case{9, 0, 2}, Case{4, 2, 4}, Case{4, 3, 0}, Case{9, 7, 9},
                   Case{9, 8, 0}})
        EXPECT_EQ(ClaimableRewardRank(c.rank, c.taken), c.claimable) << c.rank << " " << c.taken;
    EXPECT_EQ(RewardOf(1).coins, 0);
    EXPECT_EQ(RewardOf(3).coins, 100);
    EXPECT_EQ(RewardOf(9).text, "2500 Coins Earned");
}

} // namespace
