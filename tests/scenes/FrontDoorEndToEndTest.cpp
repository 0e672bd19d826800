// A player's first session, headless, through the real scenes and the real controls: the app starts
// on the splash, the main menu opens, a mode and its first level are picked, the driving school
// leads to the level, the car parks, NEXT plays the next level, HOME goes back to the main menu,
// the practice ground is driven into and left, and the exit screen quits. The store is read after
// each step for what that step wrote.
#include "autopilot/Autopilot.h"
#include "level/LevelManager.h"
#include "level/TutorialManager.h"
#include "level/course/CourseLoader.h"
#include "menu/MainManager.h"
#include "progress/Keys.h"
#include "support/GameMenuFixture.h"

namespace
{
using namespace kerbside;
using kerbside::testing::kFrame;
using kerbside::testing::MenuFixture;

struct FirstSession : MenuFixture
{
    /// Runs until the scene is the one asked for; false after the given seconds.
    bool RunUntilScene(int index, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && Scene() != index; ++i)
            engine->Frame(kFrame);
        return Scene() == index;
    }
    int Int(keys::IntKey key, int fallback = -1) const { return prefs::Get(*store, key, fallback); }
};

TEST_F(FirstSession, SplashMenuLevelNextHomePracticeAndQuit)
{
    Load(kSceneSplash); // what the app does at start
    ASSERT_TRUE(RunUntilScene(kSceneMainMenu, 6.0f));
    Run(6.3f);
    EXPECT_EQ(Int(keys::Coins), 10000);
    EXPECT_EQ(Int(keys::TempCar), 0);
    EXPECT_EQ(Int(keys::CarIndex), 1);
    EXPECT_EQ(Int(keys::FirstTimeUserData), 0);
    Tap("Skip"); // the first-run panel
    EXPECT_EQ(prefs::Get(*store, keys::UserName), "Guest");

    Tap("Play");
    Tap("DAY");
    Tap("Level 1");
    EXPECT_EQ(Int(keys::CurrentLevel), 1);
    EXPECT_EQ(Int(keys::Mode), 1);
    // A first game goes through the driving school (played lesson by lesson in its own test); its
    // last card's LET'S PLAY opens the level chosen.
    ASSERT_EQ(Scene(), kSceneTutorial);
    Run(0.5f);
    Tap("WHEEL"); // the first-run choice of controls comes with the first lesson
    EXPECT_EQ(Int(keys::FirstTimeControls), 1);
    EXPECT_EQ(Int(keys::Orientation), 1);
    ASSERT_NE(TutorialManager::Instance, nullptr);
    TutorialManager::Instance->StartGamePlay();
    ASSERT_TRUE(RunUntilScene(kSceneGameplay, 5.0f));
    EXPECT_EQ(Int(keys::Tutorial), 1);
    Run(0.5f);

    // The autopilot drives through the same on-screen controls a finger would.
    ASSERT_TRUE(autopilot::AttachAutopilot(*engine->scenes.ActiveScene(),
                                           LoadCourseOrPractice(AssetsDirectory(), 1)));
    const int coinsBeforeWin = Int(keys::Coins);
    for (int i = 0; i < 60 * 90 && !(LevelManager::instance && LevelManager::instance->resultsannounced); ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(LevelManager::instance->resultsannounced) << "level 1 was not parked";
    Run(6.0f);
    EXPECT_EQ(Int(keys::DayUnlockedLevels), 2);
    EXPECT_GT(Int(keys::Coins), coinsBeforeWin);

    Tap("Next");
    EXPECT_EQ(Int(keys::CurrentLevel), 2);
    EXPECT_EQ(Scene(), kSceneGameplay);
    Tap("Pause");
    Tap("Home");
    EXPECT_EQ(Scene(), kSceneMainMenu);
    Run(6.3f);
    const int coinsAtHome = Int(keys::Coins);
    EXPECT_GE(coinsAtHome, 10000);
    EXPECT_EQ(MainManager::instacne->Coins->text, std::to_string(coinsAtHome));

    Tap("Practice");
    EXPECT_EQ(Scene(), kSceneLoading);
    EXPECT_EQ(Int(keys::Mode), 2);
    ASSERT_TRUE(RunUntilScene(kSceneGameplay, 5.0f));
    Run(1.0f);
    Tap("Pause");
    Tap("Home");
    EXPECT_EQ(Scene(), kSceneMainMenu);
    Run(6.3f);

    Tap("Exit");
    EXPECT_FALSE(platform.QuitRequested());
    Tap("Yes");
    EXPECT_TRUE(platform.QuitRequested());
}

} // namespace
