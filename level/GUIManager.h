#pragma once
// The gameplay scene's second controller: the life counter of obstacle hits, the win and game-over
// panels with the level reward of 500 coins and 100 gems, the coin label, the pause and leave
// buttons of the driving screen, the message label, and the skip and double-reward grants.
//
// One parking is one success: the first paying win also hands the success to the level controller
// (LevelManager::LevelCleared), which unlocks the next level, pays the clearing bonus and turns the
// camera. The player sees one results panel at a time: GameWinpanel with the win reward at once,
// replaced by the level's LevelPassedPanel with the bonuses when the camera turn ends (the same
// object may serve as both, and then simply stays open).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class MeshRenderer;
namespace ui
{
class Text;
}
} // namespace engine

namespace kerbside
{

/// Analytics event names; the level number follows with no separator.
namespace gui_events
{
inline constexpr std::string_view kCompleted = "USER_HAS_COMPLETED_LEVEL_";
inline constexpr std::string_view kFail = "USER_HAS_FAIL_LEVEL_";
inline constexpr std::string_view kSkip = "USERHASSKIP";
} // namespace gui_events

class GUIManager : public engine::Behaviour
{
public:
    /// The scene's GUI controller, while its object exists.
    static inline GUIManager* Instance = nullptr;

    engine::GameObject* GamePlayPanel = nullptr;   ///< driving screen; hidden on pause
    engine::GameObject* GamePuasePanel = nullptr;  ///< pause panel
    engine::GameObject* GameOverPanel = nullptr;   ///< lives used up
    engine::GameObject* GameWinpanel = nullptr;    ///< car parked
    engine::GameObject* LeftDrivePanel = nullptr;  ///< driving controls, left-hand drive
    engine::GameObject* RightDrivePanel = nullptr; ///< driving controls, right-hand drive
    engine::ui::Text* CurrentHit = nullptr;        ///< kept for the scene; nothing writes it
    engine::ui::Text* Message = nullptr;           ///< short on-screen message
    bool ad = true;                                ///< no result announced yet (see GameWin, GameOver, Pause)
    std::vector<engine::GameObject*> levels;       ///< courses, index = level number - 1
    int currentLevel = 0;                          ///< level number read at start
    engine::ui::Text* Fialed = nullptr;            ///< obstacle hits so far
    engine::ui::Text* coins = nullptr;             ///< coin balance, every frame
    engine::ui::Text* LevelRewardCoins = nullptr;  ///< win panel: counted coins
    engine::ui::Text* LevelRewarGems = nullptr;    ///< win panel: counted gems
    int failedNumbers = 0;                         ///< obstacle hits in this level
    engine::GameObject* TruckBody = nullptr;       ///< kept for the scene; nothing uses it
    engine::MeshRenderer* rd = nullptr;            ///< kept for the scene; nothing uses it
    std::vector<engine::GameObject*> Cars;         ///< car bodies, index = equipped car
    /// The body of the car the level drives, which the scene decides; -1: the stored "CarEquiped".
    int shownCar = -1;

    static constexpr int kWinCoins = 500;
    static constexpr int kWinGems = 100;
    static constexpr float kRewardCountSeconds = 5.0f;
    static constexpr float kMessageSeconds = 2.0f;
    static constexpr float kGameOverTimeScale = 0.1f; ///< slow motion under the game-over panel
    static constexpr float kPauseTimeScale = 0.1f;
    static constexpr int kLivesBeyondSensor = 2; ///< lives = the car's sensor value + 2

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The car rests in the parking spot; called every physics step while it does.
    void GameWin();
    /// One obstacle hit; past the life total the level is over.
    void GameOver();

    void Pause();
    void Resume();
    void Restart();
    void Next();
    void Home();
    void ShowMessage(std::string_view msg);
    engine::Routine DeactiveMessage();
    void RewardedVideoAd();
    void SkipBtn();
    /// Grant of a watched skip video: the next level, from the menu.
    void Skip();
    /// Grant of a watched double-reward video: the win reward once more.
    void ShowDoubleReward();

    /// Spare lives: the hits the level takes before the next one ends it (the life-total label).
    int LifeTotal() const;
    /// The game-over panel has opened: the level ended out of lives.
    bool OutOfLives() const { return m_outOfLives; }

private:
    void PayWinReward();
    void ShowDrivingPanelOfSide();

    bool m_winPaid = false;    ///< the win reward of this scene load has been paid
    bool m_outOfLives = false; ///< the game-over panel has opened: the level has ended
    int m_shownCoins = -1;
    engine::RoutineHandle m_messageRoutine{};
};

} // namespace kerbside
