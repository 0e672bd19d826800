#pragma once
// The main menu's rank panel: the rank badge and number, the bar of progress inside the rank, the
// row of passed and coming ranks and the reward buttons of ranks 2 to 9. The rank comes from the sum
// of the four completed-level counters (see progress/Ranks.h for the rule and the rewards).
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class RankManager : public engine::Behaviour
{
public:
    static RankManager* instance;
    static constexpr float kFillSeconds = 1.5f;

    std::vector<engine::GameObject*> RanksDull;           ///< per rank, the mark of a rank not yet passed
    std::vector<engine::GameObject*> RanksShine;          ///< per rank, the mark of a passed rank
    std::vector<engine::GameObject*> RanksRewardsButtons; ///< per rank, hidden at the current rank's place
    std::vector<engine::GameObject*> CurrentRankSprite;   ///< per rank, the "you are here" marker (9)
    std::vector<engine::ui::Button*> RanksRewardsButtonsReal; ///< reward buttons of ranks 2 to 9
    std::vector<engine::ui::Image*> Rankfillbar;              ///< one bar per rank step
    std::vector<engine::ui::Image*> rankimages;               ///< rank badges, rank r at r - 1 (9)
    engine::ui::Image* currentRank = nullptr;                 ///< shows the current rank's badge
    engine::ui::Image* fillingbar = nullptr;                  ///< progress inside the current rank
    engine::ui::Text* rankText = nullptr;                     ///< the rank number

    ~RankManager() override;
    void Start() override;
    void OnDestroy() override;

    /// Tweens the bar to the progress in the rank; for rank 1..9 also shows its badge and number.
    void SetRank(int rank);
    /// Lays out the row of ranks, bars and markers from the counters.
    void SetRankPanel();
    /// Pays the reward of rank r, if it is the one claimable now (lowest not taken, rank reached).
    void GetReward(int r);
    /// Makes only the claimable reward's button interactive.
    void RefreshRewardButtons();
};

} // namespace kerbside
