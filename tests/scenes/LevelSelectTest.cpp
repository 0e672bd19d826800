// The home screen's level choice: levels open up to each mode's counter, and a level button starts
// that level in its mode.
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "menu/LevelSelect.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace
{
using namespace kerbside;

// Gives null when the active scene has no such object. The pointer belongs to that scene, so look
// the button up again after a scene change.
engine::ui::Button* ButtonNamed(engine::Engine& e, const std::string& name)
{
    engine::GameObject* o = e.scenes.ActiveScene()->Find(name);
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
}

TEST(LevelSelectScene, LevelsOpenUpToTheModesCounterAndStartInTheirMode)
{
    auto store = engine::ProgressStore::InMemory();
    // Only the night counter is stored; the other modes fall back to their defaults, which open
    // just their first level.
    prefs::Set(*store, keys::NightUnlockedLevels, 3);
    engine::Engine e(store.get());
    RegisterGameScenes(e);
    e.scenes.LoadSceneNow(kSceneMainMenu);
    e.RunFrames(2);

    struct Case
    {
        int level;
        bool open;
    };
    // The night levels begin at 21, so a counter of 3 opens 21, 22 and 23 and leaves 24 shut.
    // Levels 1, 41 and 71 are open as the first of their modes.
    for (Case c : {Case{1, true}, Case{2, false}, Case{21, true}, Case{23, true}, Case{24, false}, Case{41, true},
                   Case{71, true}, Case{72, false}})
    {
        engine::ui::Button* b = ButtonNamed(e, "Level " + std::to_string(c.level));
        ASSERT_NE(b, nullptr) << c.level;
        EXPECT_EQ(b->interactable, c.open) << c.level;
    }

    ButtonNamed(e, "Level 23")->Click();
    // The frames let the scene change asked for by the click take place before the active scene is
    // checked.
    e.RunFrames(2);
    EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 0), 23);
    EXPECT_EQ(prefs::Get(*store, keys::Mode, 0), 3);
    EXPECT_EQ(e.scenes.ActiveScene()->BuildIndex(), kSceneGameplay);
}

TEST(LevelSelectScene, ModeFollowsTheLevelNumber)
{
    struct Case
    {
        int level;
        int mode;
    };
    // Both ends of each range are tested: 1 to 20 is mode 1, 21 to 40 is mode 3, 41 to 70 is mode
    // 4 and 71 to 100 is mode 5. Numbers outside, 0 and 101, give 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{20, 1}, Case{21, 3}, Case{40, 3}, Case{41, 4}, Case{70, 4}, Case{71, 5},
                   Case{100, 5}, Case{101, 0}})
        EXPECT_EQ(LevelSelect::ModeOfLevel(c.level), c.mode) << c.level;
}
} // namespace
