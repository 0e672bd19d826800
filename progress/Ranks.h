#pragma once
// The player's rank, 1 to 9, and the coin reward of each rank. The rank is never stored: the main
// menu works it out from the four completed-level counters and the level-passed panel from
// "UnlockedLevels", with the same rule.
//
// Rank rewards are claimed in order. Only the lowest reward not yet taken can be claimed, and only
// once its rank is reached, so a reward can neither be taken early nor skipped and lost.
// "RecievedReward" counts the rewards taken (claiming rank r writes r - 1).
#include <string_view>

namespace engine
{
class ProgressStore;
}

namespace kerbside::ranks
{

inline constexpr int kFirstRank = 1;
inline constexpr int kTopRank = 9;
/// Ranks 2 to 9 pay a reward; rank 1 is where everyone starts.
inline constexpr int kFirstRewardRank = 2;

/// 1 below 10; otherwise floor(v / 10) + 1, at most 9.
int RankOf(int progress);
/// Progress inside the current rank: (v mod 10) / 10, 0 for negative values.
float ProgressInRank(int progress);

struct RankReward
{
    int coins = 0;
    std::string_view text; ///< the pop-up's text when it is paid
};
/// The reward of rank 2..9; a reward of 0 coins and no text for any other rank.
RankReward RewardOf(int rank);

/// Sum of the four completed-level counters (each 1 when absent): the main menu's rank progress.
int CompletedLevelSum(const engine::ProgressStore& store);
/// Rank rewards already taken ("RecievedReward", 0 when absent), kept within 0..8.
int RewardsTaken(const engine::ProgressStore& store);
/// The one rank whose reward can be claimed now, or 0 when none can: the lowest reward not taken,
/// if the rank reached is at least that rank.
int ClaimableRewardRank(int currentRank, int rewardsTaken);

} // namespace kerbside::ranks
