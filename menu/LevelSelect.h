#pragma once
// The home screen's level choice until the full main menu arrives: four modes with their levels,
// locked beyond each mode's completed-level counter, and the practice ground. Starting a level
// writes the level and mode numbers, then loads the gameplay scene.
#include "engine/core/Behaviour.h"

#include <array>
#include <vector>

namespace engine::ui
{
class Button;
class Text;
} // namespace engine::ui

namespace kerbside
{

class LevelSelect : public engine::Behaviour
{
public:
    static constexpr int kLevelsShownPerMode = 10;
    static constexpr int kGameplaySceneIndex = 2;

    /// One row of level buttons per mode, in the order day, night, time, no-hit.
    std::array<std::vector<engine::ui::Button*>, 4> levelButtons;
    engine::ui::Text* coins = nullptr;

    void Start() override;
    /// Level 1..100: its mode follows from the number.
    void OpenLevel(int level);
    void OpenPractice();

    /// 1 day (1-20), 3 night (21-40), 4 time (41-70), 5 no-hit (71-100); 0 for other numbers.
    static int ModeOfLevel(int level);
    /// The first level number of row 0..3.
    static int FirstLevelOfRow(int row);

private:
    int UnlockedInRow(int row) const;
};

} // namespace kerbside
