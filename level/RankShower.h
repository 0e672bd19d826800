#pragma once
// The rank on the level-passed panel: the current and next rank badges and the bar between them,
// worked out from "UnlockedLevels", and a pop-up that announces a new rank (or, at level 9, that a
// new car is half-way).
#include "engine/core/Behaviour.h"
#include "level/LevelHooks.h"

#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class RankShower : public engine::Behaviour, public RankShowerHook
{
public:
    static RankShower* instance;
    static constexpr float kFillSeconds = 1.5f;
    static constexpr std::string_view kHalfwayText =
        "WOW ! You're halfway in unlocking A new CAR. You can check your progress from the Main Menu by "
        "clicking on Your rank Bar on the Upper Left Corner";

    engine::ui::Text* RewardPopupsaying = nullptr;
    /// Rank badges: rank r at r - 1 and the next rank at r, so at least ten.
    std::vector<engine::ui::Image*> rankSprites;
    engine::ui::Image* currentRank = nullptr;
    engine::ui::Image* nextRank = nullptr;
    engine::ui::Image* rankfillbar = nullptr;
    int oldrank = 0; ///< rank - 1 when the scene started
    engine::GameObject* RewardPopUpPanel = nullptr;
    engine::ui::Text* currentRankNumber = nullptr; ///< optional: the rank's number on its badge
    engine::ui::Text* nextRankNumber = nullptr;    ///< optional: the next rank's number

    ~RankShower() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetRankPanel() override;
    void CloseRewardPopUp() {}
};

} // namespace kerbside
