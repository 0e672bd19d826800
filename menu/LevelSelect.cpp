/*
 * Turns stored progress into enabled or locked level buttons, and a chosen level into the two
 * stored numbers that go with the gameplay scene. Start reads the counters once, so a later change
 * to them does not show until it runs again.
 */
#include "menu/LevelSelect.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "progress/Keys.h"

#include <string>

namespace kerbside
{

int LevelSelect::ModeOfLevel(int level)
{
    if (level >= 1 && level <= 20)
        return 1;
    if (level >= 21 && level <= 40)
        return 3;
    if (level >= 41 && level <= 70)
        return 4;
    if (level >= 71 && level <= 100)
        return 5;
    return 0;
}

// The row is not checked and must be 0 to 3.
int LevelSelect::FirstLevelOfRow(int row)
{
    static constexpr std::array<int, 4> first{1, 21, 41, 71};
    return first[static_cast<size_t>(row)];
}

int LevelSelect::UnlockedInRow(int row) const
{
    static constexpr std::array<keys::IntKey, 4> counters{keys::DayUnlockedLevels, keys::NightUnlockedLevels,
                                                          keys::TimeUnlockedLevels, keys::NoHitUnlockedLevels};
    // The default of 1 opens the first level of a mode with no stored counter. A counter of 4
    // enables the buttons at indices 0 to 3.
    return prefs::Get(GetStore(), counters[static_cast<size_t>(row)], 1);
}

void LevelSelect::Start()
{
    for (int row = 0; row < 4; ++row)
    {
        const int unlocked = UnlockedInRow(row);
        const auto& buttons = levelButtons[static_cast<size_t>(row)];
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            if (buttons[i])
                buttons[i]->interactable = static_cast<int>(i) + 1 <= unlocked;
        }
    }
    if (coins)
        coins->text = std::to_string(prefs::Get(GetStore(), keys::Coins, 0));
}

void LevelSelect::OpenLevel(int level)
{
    const int mode = ModeOfLevel(level);
    // A number outside 1 to 100 leaves the store and the scene untouched.
    if (mode == 0)
        return;
    prefs::Set(GetStore(), keys::CurrentLevel, level);
    prefs::Set(GetStore(), keys::Mode, mode);
    GetScenes().LoadScene(kGameplaySceneIndex);
}

void LevelSelect::OpenPractice()
{
    // Mode 2 never comes from ModeOfLevel, so it is written directly; CurrentLevel keeps its old
    // value.
    prefs::Set(GetStore(), keys::Mode, 2);
    GetScenes().LoadScene(kGameplaySceneIndex);
}

} // namespace kerbside
