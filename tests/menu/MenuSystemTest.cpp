// The screen stack's rules, the back buttons' calls and the pulsing button, through a real scene.
#include "MenuFixture.h"

#include "engine/core/GameObject.h"
#include "level/LevelHooks.h"
#include "menu/BackButtons.h"
#include "menu/ButtonScript.h"
#include "menu/MenuScreen.h"
#include "menu/MenuSystem.h"

#include <string>
#include <vector>

namespace
{
using namespace kerbside;

// Tests run menu components inside a real scene, so waking, starting and per-frame updates come
// from the engine. SetUp only stores a builder; menus and screens are filled when a test calls
// Load, and start-up work waits for the first frame after that. Tests needing other objects
// replace build before Load. Checks read object active flags, the history and captured log lines.
class MenuSystemTest : public menutest::MenuFixture
{
protected:
    void SetUp() override
    {
        // The base must go first, though build can be assigned afterwards: the scene list's
        // callback reads it only when the scene loads.
        MenuFixture::SetUp();
        build = [this](engine::Scene& scene)
        {
            menus = &scene.CreateObject("MenuSystem").AddComponent<MenuSystem>();
            for (const char* name : {"Home", "Store", "Paint"})
                screens.push_back(&scene.CreateObject(name).AddComponent<MenuScreen>());
        };
    }

    bool Shown(int i) const { return screens[i]->gameObject().activeSelf(); }

    MenuSystem* menus = nullptr;
    // Filled in creation order by the builder, so with the default one 0 is Home, 1 is Store and 2
    // is Paint. The scene owns the objects, so these pointers must not be used after it unloads.
    std::vector<MenuScreen*> screens;
};

TEST_F(MenuSystemTest, StartHidesEveryScreenButTheOneAlreadyShown)
{
    Load();
    // No frame has run yet, so this comes before the start-up hiding, which has to spare the
    // current screen.
    menus->ShowScreen(screens[1]); // another controller's creation work shows the store
    Frames(1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(menus->GetScreen("Paint"), screens[2]);
}

TEST_F(MenuSystemTest, ShowingTheCurrentScreenAgainLeavesItHidden)
{
    Load();
    Frames(1);
    menus->ShowScreen(screens[0]);
    // The same screen is now both the one coming in and the one going out, and the hiding wins.
    // The repeat is still pushed, giving two entries for one screen.
    menus->ShowScreen(screens[0]);
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(menus->screenHistory.size(), 2u);
}

TEST_F(MenuSystemTest, ShowThenBackRestoresThePreviousScreen)
{
    Load();
    Frames(1);
    menus->ShowScreen(screens[0]);
    menus->ShowScreen(screens[1]);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    menus->GoBack(0.5f);
    // Checked with no frame in between, so the switch has to happen within the GoBack call itself.
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(menus->CurrentScreen(), screens[0]);
}

TEST_F(MenuSystemTest, GoingBackPastTheBottomWarnsAndKeepsTheScreenVisible)
{
    Load();
    Frames(1);
    menus->ShowScreen(screens[0]);
    engine::LogCapture log;
    // The only entry is removed, leaving no screen to return to: one warning is logged and Home
    // stays active although the history no longer holds it.
    menus->GoBack(0.5f);
    EXPECT_EQ(log.Count("Attempting to show null Menu Screen"), 1);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(menus->screenHistory.empty());

    // Now the history is empty: going back does nothing and says nothing.
    log.Clear();
    menus->GoBack(0.5f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Shown(0));

    // The next screen shows without hiding the one left visible.
    menus->ShowScreen(screens[1]);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

TEST_F(MenuSystemTest, ExitAllHidesTheCurrentScreenAndEmptiesTheHistory)
{
    Load();
    Frames(1);
    menus->ShowScreen(screens[0]);
    menus->ShowScreen(screens[1]);
    menus->ExitAll();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(menus->CurrentScreen(), nullptr);
}

TEST_F(MenuSystemTest, MissingScreensAreLoggedNotFatal)
{
    Load();
    Frames(1);
    engine::LogCapture log;
    MenuScreen* none = menus->GetScreen("Garage");
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("Garage"));
    // A failed lookup can be passed straight on: null is logged and never enters the history.
    menus->ShowScreen(none);
    EXPECT_EQ(log.Count("Attempting to show null Menu Screen"), 1);
    EXPECT_TRUE(menus->screenHistory.empty());
}

TEST_F(MenuSystemTest, OfTwoSameNamedScreensTheLaterIsFoundAndInactiveOnesAreNot)
{
    MenuScreen* hiddenAtLoad = nullptr;
    build = [&](engine::Scene& scene)
    {
        menus = &scene.CreateObject("MenuSystem").AddComponent<MenuSystem>();
        screens.push_back(&scene.CreateObject("Store").AddComponent<MenuScreen>());
        screens.push_back(&scene.CreateObject("Store").AddComponent<MenuScreen>());
        engine::GameObject& off = scene.CreateObject("Paint");
        hiddenAtLoad = &off.AddComponent<MenuScreen>();
        // Switched off while the scene is still being built, so the screen is not registered when
        // the scene wakes.
        off.SetActive(false);
    };
    Load();
    EXPECT_EQ(menus->GetScreen("Store"), screens[1]);
    // Looks in the map directly, since GetScreen would report only null and a log line.
    EXPECT_EQ(menus->screens.count("Paint"), 0u);
}

struct RecordingPlacement : ADCallingHook
{
    std::vector<std::string> calls;
    void Resume() override { calls.push_back("Resume"); }
    void Home() override { calls.push_back("Home"); }
};

TEST_F(MenuSystemTest, BackButtonsTellThePlacementAndPublishThemselves)
{
    RecordingPlacement placement;
    LevelHooks::InstallADCalling(&placement);
    BackButtons* back = nullptr;
    build = [&](engine::Scene& scene) { back = &scene.CreateObject("Back").AddComponent<BackButtons>(); };
    Load();
    EXPECT_EQ(BackButtons::Instance, back);
    back->Resume();
    back->MenuBack();
    back->Home();
    EXPECT_EQ(placement.calls, (std::vector<std::string>{"Resume", "Home"}));
    // Unloaded here rather than left to TearDown, so the cleared Instance can be checked while
    // placement is still alive.
    m_engine->scenes.UnloadAll();
    EXPECT_EQ(BackButtons::Instance, nullptr);
    // placement is a local, so the hook is removed before it goes out of scope.
    LevelHooks::InstallADCalling(nullptr);
}

TEST_F(MenuSystemTest, APulsingButtonsPhaseIsASumAndItsDepthScaleIsZero)
{
    ButtonScript* pulse = nullptr;
    build = [&](engine::Scene& scene)
    {
        pulse = &scene.CreateObject("Play").AddComponent<ButtonScript>();
        pulse->aCurve.keys = {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}};
    };
    Load();
    Frames(1);
    const float perFrame = 0.25f + kFrame; // scalSpeed plus the frame time, not their product
    EXPECT_NEAR(pulse->step, perFrame, 1e-5f);
    const engine::Vec3 scale = pulse->gameObject().transform().LocalScale();
    // The curve is read at the phase already advanced by this frame, about 0.267, not at the 0 it
    // began from.
    EXPECT_NEAR(scale.x, pulse->aCurve.Evaluate(perFrame), 1e-5f);
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.z, 0.0f);

    // The fourth frame passes 1 and starts the phase again.
    Frames(2);
    // Three steps of about 0.267 give 0.8, still under 1; the fourth reaches about 1.067 and
    // resets to exactly 0.
    EXPECT_NEAR(pulse->step, 3 * perFrame, 1e-5f);
    Frames(1);
    EXPECT_EQ(pulse->step, 0.0f);
    EXPECT_NEAR(pulse->objScale, 1.0f, 1e-5f); // the curve's end, past its last key
}

} // namespace
