#pragma once
// The level's modal panels: pause (with the driving settings), failure and revival, game over, the win
// reward, the level's results, the revival countdown, the control-layout choice, and the loading cover.
// Building makes the widgets and keeps every button; BindPanelButtons gives them their actions, so a
// button's action can be changed or added to in one place.
#include "scenes/GameplayWidgets.h"

#include <array>

namespace kerbside
{
class AnimationManager;
class GUIManager;
class LevelManager;
} // namespace kerbside

namespace kerbside::gameplay
{

/// The buttons of one result panel that leave it.
struct PanelButtons
{
    engine::ui::Button* retry = nullptr;
    engine::ui::Button* home = nullptr;
    engine::ui::Button* next = nullptr;
};

struct Panels
{
    Modal pause, failed, passed, win, gameOver, countdown, orientation;
    engine::GameObject* loading = nullptr;
    engine::ui::Image* loadingFill = nullptr;
    engine::ui::Text* loadingPercent = nullptr;
    engine::ui::Text* winCoins = nullptr;
    engine::ui::Text* winGems = nullptr;
    engine::ui::Text* noBrakeBonus = nullptr;
    engine::ui::Text* noReviveBonus = nullptr;
    engine::ui::Text* total = nullptr;
    engine::ui::Button* reviveCoins = nullptr;
    engine::ui::Button* reviveVideo = nullptr;
    engine::ui::Text* failures = nullptr;
    engine::GameObject* next = nullptr; ///< the results panel's NEXT
    engine::GameObject* home = nullptr; ///< the results panel's HOME, in NEXT's place on a mode's last level
    engine::GameObject* skip = nullptr; ///< the results panel's SKIP
    engine::ui::Button* doubleReward = nullptr;
    std::array<engine::ui::RectTransform*, 3> stars{}; ///< the results' three stars, grown in one by one
    std::array<engine::ui::RectTransform*, 3> greys{}; ///< the results' reward rows, slid in one by one
    engine::ui::RectTransform* nextGrow = nullptr;     ///< NEXT, grown to its resting scale
    engine::ui::Button* randomCar = nullptr;           ///< the results' random-car offer
    engine::GameObject* reviveButtons = nullptr;
    engine::ui::Text* countdownDigit = nullptr;
    engine::ui::Image* countdownRing = nullptr;
    engine::GameObject* backIn = nullptr;
    engine::ui::Slider* cameraSpeed = nullptr;
    engine::ui::Slider* turningAngle = nullptr;
    engine::ui::Slider* steeringSize = nullptr;
    engine::ui::Button* resume = nullptr;
    PanelButtons pauseButtons, failedButtons, gameOverButtons, winButtons, passedButtons;
    std::array<engine::ui::Button*, 3> layouts{};      ///< the first-run layout choice
    std::array<engine::ui::Button*, 3> pauseLayouts{}; ///< the pause panel's layout choices
    std::array<engine::GameObject*, 3> orientationMarks{};
};

Panels BuildPanels(engine::GameObject& canvas);

/// The panels' buttons and sliders call the level controller, the GUI controller and the panel
/// animations (a chosen control layout is laid out by the control-layout animation).
void BindPanelButtons(const Panels& panels, LevelManager& level, GUIManager& gui,
                      AnimationManager& animations);

} // namespace kerbside::gameplay
