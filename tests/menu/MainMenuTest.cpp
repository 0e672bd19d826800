// The main menu through its real scene: the opening, coins, modes and levels with their locks, the
// showroom, the settings and the keys a desktop player uses.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "garage/LockManager.h"
#include "level/LevelHooks.h"
#include "menu/MainManager.h"
#include "menu/MenuFocus.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "support/GameMenuFixture.h"
#include "vehicle/DriveHooks.h"

namespace
{
using namespace kerbside;
using kerbside::testing::MenuFixture;

// Loads the real main menu, presses its buttons by name and checks panels, labels, stored
// preferences and calls to the ad hooks. Values that decide what the menu offers are stored first;
// Open then loads the scene and waits until its opening is over, while tests that need only the
// load skip that wait. Loading again makes new managers, so they are looked up once more through
// Menu. Tests that install an ad object in the global hooks remove it before it goes out of scope.
struct MainMenu : MenuFixture
{
    // Follows the global pointer without a check, so a menu scene has to be loaded first.
    MainManager& Menu() { return *MainManager::instacne; }
    /// The menu loaded and its opening over, the main panel showing.
    void Open()
    {
        Load(kSceneMainMenu);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(MainManager::instacne, nullptr);
        Run(6.3f); // the opening fill, then the main panel's bars and buttons sliding in
    }
    // Makes a car owned by writing its save file, without charging coins. It needs a loaded scene
    // to hold the temporary CarItem, and a menu that is already open is not told.
    void Own(const std::string& carName)
    {
        CarItem& car = engine->scenes.ActiveScene()->CreateObject("Owned").AddComponent<CarItem>();
        car.CarName = carName;
        car.Unlocked = true;
        ASSERT_TRUE(SaveSystem::SaveCarData(car));
    }
    // A null object counts as inactive, so a check for false also passes when a field is not set.
    static bool Active(const engine::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(MainMenu, EveryVisitLiftsTheBalanceToTenThousandButNeverLowersIt)
{
    struct Case
    {
        int stored;
        int after;
    };
    for (Case c : {Case{500, 10000}, Case{25000, 25000}})
    {
        prefs::Set(*store, keys::Coins, c.stored);
        // The balance is already lifted in the store when Load returns, while the label is only
        // compared after the first frame.
        Load(kSceneMainMenu);
        EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), c.after) << c.stored;
        engine->Frame(kerbside::testing::kFrame);
        EXPECT_EQ(Menu().Coins->text, std::to_string(c.after)) << c.stored;
    }
}

TEST_F(MainMenu, OpeningCountsUpAsAWholeNumberThenTheMenuAndFirstRunPanelShow)
{
    Load(kSceneMainMenu);
    engine->Frame(kerbside::testing::kFrame);
    EXPECT_TRUE(Active(Menu().loadingPanel));
    EXPECT_EQ(Menu().loadingfillamount->text, "0");
    // The bounds are wide on purpose: they show that the count is under way, neither stuck near 0
    // nor finished, without fixing its pace.
    Run(1.5f);
    const int shown = std::stoi(Menu().loadingfillamount->text);
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 100);
    EXPECT_FALSE(Active(Menu().MainMenuPanel));
    EXPECT_FALSE(Active(Menu().GetDataPanel));
    // 3.1 s after loading the fill is over, and both panels that were hidden half way must now
    // show.
    Run(1.6f);
    EXPECT_FALSE(Active(Menu().loadingPanel));
    EXPECT_TRUE(Active(Menu().MainMenuPanel));
    EXPECT_TRUE(Active(Menu().GetDataPanel)) << "first launch asks who is driving";
    // The fallback of 1 differs from the expected 0, so a key that was not written fails the
    // check.
    EXPECT_EQ(prefs::Get(*store, keys::FirstTimeUserData, 1), 0);
    EXPECT_TRUE(Logged("First Time"));

    Tap("Skip");
    EXPECT_EQ(prefs::Get(*store, keys::UserName), "Guest");
    EXPECT_FALSE(Active(Menu().GetDataPanel));

    Open(); // every later start leaves it hidden
    EXPECT_FALSE(Active(Menu().GetDataPanel));
    EXPECT_TRUE(Logged("Second Time"));
}

TEST_F(MainMenu, FirstOpeningOfTheModesMarksItWithoutAnAd)
{
    Open();
    Tap("Skip");
    Tap("Play");
    EXPECT_TRUE(Active(Menu().ModesPanel));
    // This wording belongs to the first opening, in spite of what it says; the second one logs the
    // other line. What tells them apart is FirstTimeShared, which goes from 0 to 1 here.
    EXPECT_TRUE(Logged("MODES PANEL ADS SHOWN NOT FIRST TIME"));
    EXPECT_FALSE(Logged("MODES PANEL SHOW AD"));
    EXPECT_EQ(prefs::Get(*store, keys::FirstTimeShared, 0), 1);
    Tap("Back");
    EXPECT_FALSE(Active(Menu().ModesPanel));
    Tap("Play");
    EXPECT_TRUE(Logged("MODES PANEL SHOW AD"));
}

TEST_F(MainMenu, OpenLevelWritesTheModeOfItsNumberAndGoesThroughTheLoadingScreen)
{
    struct Case
    {
        int level;
        int mode;
    };
    // Starts from a mode that most rows do not expect, so they pass only if OpenLevel writes it.
    prefs::Set(*store, keys::Mode, 4);
    // Without this mark the levels would lead to the driving school and not to the loading scene.
    prefs::Set(*store, keys::Tutorial, 1);
    // The rows sit on the borders of the ranges: up to 20 is mode 1, from 21 mode 3, from 41 mode
    // 4, and from 71 on mode 5, which 101 shows to have no upper end there.
    for (Case c : {Case{20, 1}, Case{21, 3}, Case{41, 4}, Case{70, 4}, Case{71, 5}, Case{101, 5}})
    {
        Load(kSceneMainMenu);
        Menu().OpenLevel(c.level);
        // OpenLevel only asks for the scene; the change is seen after a frame.
        engine->Frame(kerbside::testing::kFrame);
        EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 0), c.level);
        EXPECT_EQ(prefs::Get(*store, keys::Mode, 0), c.mode) << c.level;
        EXPECT_EQ(Scene(), kSceneLoading) << c.level;
    }
}

// Before the driving school has been finished, a level goes through it, the level chosen kept for
// its last card to open; the practice ground is free to drive.
TEST_F(MainMenu, AFirstLevelGoesThroughTheDrivingSchool)
{
    Load(kSceneMainMenu);
    Menu().OpenLevel(21);
    engine->Frame(kerbside::testing::kFrame);
    EXPECT_EQ(Scene(), kSceneTutorial);
    // Level and mode are written before the detour, so 21 is stored together with its mode 3
    // although the school opens first.
    EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 0), 21);
    EXPECT_EQ(prefs::Get(*store, keys::Mode, 0), 3);
    Load(kSceneMainMenu);
    Menu().OpenPracticeGame();
    engine->Frame(kerbside::testing::kFrame);
    EXPECT_EQ(Scene(), kSceneLoading);
}

TEST_F(MainMenu, LevelsOpenUpToEachModesCounterAndALockedOneSaysSo)
{
    // Three night levels are open, which are 21, 22 and 23. The other counters are not stored and
    // count as 1, so only 1, 41 and 71 are open in their modes.
    prefs::Set(*store, keys::NightUnlockedLevels, 3);
    prefs::Set(*store, keys::Tutorial, 1);
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    Open();
    Tap("Play");
    Tap("NIGHT");
    ASSERT_TRUE(Active(Menu().LevelsPanel));
    EXPECT_FALSE(Active(Menu().ModesPanel));
    EXPECT_EQ(Menu().levelsTitle->text, "NIGHT");
    struct Case
    {
        int level;
        bool open;
    };
    for (Case c : {Case{1, true}, Case{2, false}, Case{20, false}, Case{21, true}, Case{23, true},
                   Case{24, false}, Case{41, true}, Case{42, false}, Case{71, true}, Case{100, false}})
    {
        EXPECT_EQ(Menu().IsLevelOpen(c.level), c.open) << c.level;
        const auto& locks = c.level <= 20   ? Menu().daylocks
                            : c.level <= 40 ? Menu().nightlocks
                            : c.level <= 70 ? Menu().timelocks
                                            : Menu().nohitlocks;
        // Turns the overall number into the place within its mode: 24 - 20 = 4, so its lock is at
        // index 3, and 71 - 70 = 1 gives index 0.
        const int n = c.level - (c.level <= 20 ? 0 : c.level <= 40 ? 20 : c.level <= 70 ? 40 : 70);
        EXPECT_EQ(locks[static_cast<size_t>(n - 1)]->activeSelf(), !c.open) << c.level;
    }

    // A locked level still takes the press, because the press is what brings up the explanation.
    Tap("Level 24");
    EXPECT_EQ(Scene(), kSceneMainMenu);
    EXPECT_TRUE(Active(Menu().Popup));
    EXPECT_EQ(Menu().PopUpText->text, MainManager::kLevelLocked);
    Tap("Ok");
    EXPECT_FALSE(Active(Menu().Popup));
    ASSERT_NE(ButtonNamed("Level 23"), nullptr);
    ASSERT_TRUE(ButtonNamed("Level 23")->IsInteractable());
    Tap("Level 23");
    EXPECT_EQ(Scene(), kSceneLoading);
    EXPECT_EQ(prefs::Get(*store, keys::CurrentLevel, 0), 23);
    EXPECT_EQ(prefs::Get(*store, keys::Mode, 0), 3);
}

TEST_F(MainMenu, ClosingTheLevelsReturnsToTheModes)
{
    Open();
    Tap("Skip");
    Tap("Play");
    Tap("TIME");
    Tap("Back");
    EXPECT_FALSE(Active(Menu().LevelsPanel));
    EXPECT_TRUE(Active(Menu().ModesPanel));
}

struct AdCalls : ADCallingHook
{
    int levelPanel = 0, mapPanel = 0, menuBack = 0, exitPanel = 0;
    void LevelPanel() override { ++levelPanel; }
    void MapPanel() override { ++mapPanel; }
    void MenuBack() override { ++menuBack; }
    void ExitPanel() override { ++exitPanel; }
};

TEST_F(MainMenu, LevelSelectionAdIsAskedOnceMoreWhenAlmostEveryLevelIsOpen)
{
    AdCalls ads;
    LevelHooks::InstallADCalling(&ads);
    struct Case
    {
        int day, night, time, noHit;
        int locked;
        int onOpening, onClosing;
    };
    // There are 100 levels, so counters adding up to 4 leave 96 locked, and 20 + 20 + 30 + 27 = 97
    // leave 3. Only the second row gets an extra call on opening and one on closing.
    for (Case c : {Case{1, 1, 1, 1, 96, 1, 0}, Case{20, 20, 30, 27, 3, 2, 1}})
    {
        prefs::Set(*store, keys::DayUnlockedLevels, c.day);
        prefs::Set(*store, keys::NightUnlockedLevels, c.night);
        prefs::Set(*store, keys::TimeUnlockedLevels, c.time);
        prefs::Set(*store, keys::NoHitUnlockedLevels, c.noHit);
        prefs::Set(*store, keys::FirstTimeUserData, 0);
        Open();
        EXPECT_EQ(Menu().LockedLevelCount(), c.locked);
        Tap("Play");
        // Reset after the modes have opened, so only calls made by opening the levels are counted.
        ads.levelPanel = 0;
        Tap("DAY");
        EXPECT_EQ(ads.levelPanel, c.onOpening) << c.locked;
        Tap("Back");
        EXPECT_EQ(ads.levelPanel, c.onOpening + c.onClosing) << c.locked;
        EXPECT_TRUE(Active(Menu().ModesPanel)) << "closing the levels opens the modes again";
    }
    // The hook holds a pointer to a local object, which has to be taken out before this function
    // ends.
    LevelHooks::Uninstall(&ads);
}

TEST_F(MainMenu, ModesAdComesOneSecondAfterEveryOpeningButTheFirst)
{
    AdCalls ads;
    LevelHooks::InstallADCalling(&ads);
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    Open();
    // The first opening only marks itself as seen; two seconds without a call show that no ad was
    // merely delayed.
    Menu().ShowModesPanel(true);
    Run(2.0f);
    EXPECT_EQ(ads.mapPanel, 0);
    Menu().ShowModesPanel(false);
    Run(1.0f);
    Menu().ShowModesPanel(true);
    // The waits of 0.9 s and 1.1 s in total enclose the delay of one second, so an ad that came at
    // once would fail as well.
    Run(0.9f);
    EXPECT_EQ(ads.mapPanel, 0);
    Run(0.2f);
    EXPECT_EQ(ads.mapPanel, 1);
    LevelHooks::Uninstall(&ads);
}

TEST_F(MainMenu, TheShowroomArrowsStopAtBothEnds)
{
    Open();
    MainManager& mm = Menu();
    // Gives the index of the visible car, or -1 when none or several are visible, so one
    // comparison also proves that the previous car was hidden.
    auto shown = [&mm]
    {
        int count = 0, which = -1;
        for (int i = 0; i < MainManager::kCarCount; ++i)
            if (mm.cars[static_cast<size_t>(i)]->activeSelf())
                ++count, which = i;
        return count == 1 ? which : -1;
    };
    EXPECT_EQ(shown(), 0);
    mm.ChangeCar(-1);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(mm.currentcar, 0);
    // Five steps are more than the three that lead from the first car to the last, so the surplus
    // must be dropped and not wrap round to car 0.
    for (int i = 0; i < 5; ++i)
        mm.ChangeCar(1);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(mm.currentcar, 3);
    EXPECT_TRUE(mm.carSelctionPanels[3]->activeSelf());
}

TEST_F(MainMenu, SetCarTakesOnlyAnOwnedCarAndKeepsTheLevelOnTheSameCar)
{
    Open();
    MainManager& mm = Menu();
    mm.ShowGaradgePanel(true);
    Run(1.0f);
    ASSERT_TRUE(Active(mm.GaragePanel));
    EXPECT_FALSE(Active(mm.MainMenuPanel));

    // There is no car 7, so the selection stays on car 1 while the panel closes all the same.
    mm.SetCar(7);
    Run(1.0f);
    EXPECT_EQ(prefs::Get(*store, keys::CarIndex, 0), 1);
    EXPECT_FALSE(Active(mm.GaragePanel)) << "any number still closes the garage";

    mm.ShowGaradgePanel(true);
    mm.SetCar(2); // the Tesla is not owned yet
    EXPECT_EQ(prefs::Get(*store, keys::CarIndex, 0), 1);
    // A refusal must not write either of the two keys; this one does not exist until an owned car
    // has been set.
    EXPECT_FALSE(prefs::Has(*store, keys::CarEquiped));
    EXPECT_EQ(mm.PopUpText->text, MainManager::kCarNotOwned);

    Own("Tesla");
    mm.SetCar(2);
    Run(1.0f);
    EXPECT_EQ(prefs::Get(*store, keys::CarIndex, 0), 2);
    // CarIndex counts cars from 1 and CarEquiped from 0, so car 2 is stored as 2 and 1. Both have
    // to change together for the level to use the same car.
    EXPECT_EQ(prefs::Get(*store, keys::CarEquiped, -1), 1);
    EXPECT_FALSE(Active(mm.GaragePanel));
    EXPECT_TRUE(mm.cars[1]->activeSelf());
}

TEST_F(MainMenu, ACarBoughtInTheShowroomIsOwnedByItsFileAndNeverChargedTwice)
{
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    // Above 10000, so the lift on opening leaves it alone and the price can be read off: 12000 -
    // 1000 = 11000.
    prefs::Set(*store, keys::Coins, 12000);
    Open();
    MainManager& mm = Menu();
    Tap("Cars");
    Run(1.0f);
    Tap("Next"); // the Tesla, 1000 coins
    ASSERT_FALSE(Active(mm.carSelectButtons[1]));
    Tap("Buy");
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), 11000);
    EXPECT_EQ(prefs::Get(*store, keys::Tesla, 0), 1);
    const std::optional<CarData> file = SaveSystem::LoadData(std::string("Tesla"));
    ASSERT_TRUE(file.has_value()) << "the garage store and the level read ownership from the car's file";
    EXPECT_TRUE(file->Unlocked);
    EXPECT_TRUE(Active(mm.carSelectButtons[1])) << "a car just bought can be chosen at once";

    LockManager::instance->BuyCar(2); // a second purchase of the same car
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), 11000);
    Tap("Select");
    EXPECT_EQ(prefs::Get(*store, keys::CarIndex, 0), 2);
    EXPECT_EQ(prefs::Get(*store, keys::CarEquiped, -1), 1);

    // A car bought in the garage store is owned in the showroom too: no buy button, no charge.
    Own("Prado");
    // The file was written behind the menu's back; loading again is what carries the ownership
    // over into the Prado key.
    Open();
    EXPECT_EQ(prefs::Get(*store, keys::Prado, 0), 1);
    // The buy buttons begin with car 2, so car 4 has index 2.
    EXPECT_FALSE(LockManager::instance->BuyButtons[2]->activeSelf());
    LockManager::instance->BuyCar(4);
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), 11000);
    EXPECT_TRUE(Menu().IsCarOwned(4));
    EXPECT_FALSE(Menu().IsCarOwned(3));
}

TEST_F(MainMenu, SettingsSwitchesAndTheControlLayoutMarkers)
{
    Open();
    MainManager& mm = Menu();
    Tap("Skip");
    Tap("Settings");
    ASSERT_TRUE(Active(mm.SettingsPanel));
    Tap("Layout 3");
    EXPECT_EQ(prefs::Get(*store, keys::Orientation, 0), 3);
    EXPECT_TRUE(mm.currentOrientation3->activeSelf());
    EXPECT_FALSE(mm.currentOrientation1->activeSelf());
    mm.SetOrientation(4);
    EXPECT_EQ(prefs::Get(*store, keys::Orientation, 0), 4);
    EXPECT_TRUE(mm.currentOrientation3->activeSelf()) << "an unknown layout leaves the markers";

    Tap("Music Switch");
    // The fallback is the opposite of the expected value, so a switch that stored nothing would
    // fail; the second press uses 0 for the same reason.
    EXPECT_EQ(prefs::Get(*store, keys::MusicSwitch, 1), 0);
    EXPECT_FALSE(mm.SpeakerMusic->activeSelf());
    Tap("Music Switch");
    EXPECT_EQ(prefs::Get(*store, keys::MusicSwitch, 0), 1);
    prefs::Set(*store, keys::SoundSwitch, 5);
    Tap("Sound Switch");
    EXPECT_EQ(prefs::Get(*store, keys::SoundSwitch, 0), 5) << "a value other than 0 or 1 is not toggled";
}

// The menu plays its tune and clicks under a press, each while its switch is on.
TEST_F(MainMenu, TheTuneAndTheClicksFollowTheirSwitches)
{
    // Created before the menu so that its speakers have an audio system. Being a local it ends
    // before the fixture's teardown, which is why the test unloads the scenes itself.
    engine::AudioSystem audio(*engine, std::make_unique<engine::SilentAudioBackend>(48000));
    Open();
    MainManager& mm = Menu();
    engine::AudioSource& tune = *mm.SpeakerMusic->GetComponent<engine::AudioSource>();
    engine::AudioSource& click = *mm.SpeakerSound->GetComponent<engine::AudioSource>();
    // A press and the frame after it, before the click has rung out.
    const auto press = [this](const std::string& name)
    {
        engine::ui::Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        const engine::Vec2 at = b->rectTransform().ScreenRect().Center();
        // The same finger number has to go down and up at the same point for the two to form one
        // press.
        engine->input.TouchDown(7, at);
        engine->Frame(kerbside::testing::kFrame);
        engine->input.TouchUp(7, at);
        engine->Frame(kerbside::testing::kFrame);
    };
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_GT(tune.volume, 0.0f);
    EXPECT_FALSE(click.isPlaying());
    press("Skip");
    EXPECT_TRUE(click.isPlaying()) << "a press clicks";

    Tap("Settings");
    Tap("Music Switch");
    EXPECT_FALSE(tune.isPlaying());
    Tap("Music Switch");
    EXPECT_TRUE(tune.isPlaying()) << "switched back on, the tune plays again";
    EXPECT_GT(tune.volume, 0.0f);
    Tap("Sound Switch");
    // A short press again, so that silence means that no click was started and not that it has
    // already faded.
    press("Layout 2");
    EXPECT_FALSE(click.isPlaying()) << "with sound off a press is silent";
    engine->scenes.UnloadAll(); // the speakers go before the audio system
}

TEST_F(MainMenu, RateShareMoreAndTheVideoButtonsReachThePlatform)
{
    Open();
    MainManager& mm = Menu();
    mm.storePage = "https://store.example/app?id=";
    mm.moreGames = "https://store.example/dev";
    mm.shareTitle = "Park it";
    Tap("Skip");
    Tap("Rate Us");
    Tap("Star 3");
    EXPECT_TRUE(mm.starsimg[2]->activeSelf());
    EXPECT_FALSE(mm.starsimg[3]->activeSelf());
    Tap("Rate");
    Tap("Later");
    Tap("Share");
    Tap("More");
    // Rate and More open one address each; Share goes through a separate platform call and must
    // not add a third.
    ASSERT_EQ(platform.openedUrls.size(), 2u);
    // The rating link ends in the application identifier, whereas the shared text below ends in
    // the product name.
    EXPECT_EQ(platform.openedUrls[0], "https://store.example/app?id=" + platform.AppIdentifier());
    EXPECT_EQ(platform.openedUrls[1], "https://store.example/dev");
    EXPECT_NE(std::find(platform.calls.begin(), platform.calls.end(),
                        "Share Park it https://store.example/app?id=" + platform.ProductName()),
              platform.calls.end());

    Tap("Free Coins");
    EXPECT_TRUE(Active(mm.Popup));
    EXPECT_EQ(mm.PopUpText->text, MainManager::kVideoNotAvailable);
}

struct Videos : AdsManagerHook
{
    std::vector<int> asked;
    // Records the option as it stands at the call, so a button that set its reward kind too late
    // would show the wrong number.
    void ShowRewardedAd() override { asked.push_back(Option); }
};

TEST_F(MainMenu, VideoButtonsAskForTheirRewardAndTheNextLevelOpensOnTheModeShown)
{
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    Open();
    Tap("Play");
    Tap("NIGHT");
    Tap("Unlock Next Level");
    EXPECT_EQ(Menu().PopUpText->text, MainManager::kVideoNotAvailable) << "no ad manager: the player is told";
    Tap("Ok");

    Videos videos;
    // Set directly and cleared after the two presses, because the hook must not outlive the local
    // object it points to.
    DriveHooks::ads = &videos;
    Tap("Unlock Next Level");
    Tap("Level Free Coins");
    DriveHooks::ads = nullptr;
    // The next-level button asks with option 5 and the coins button with 1, in the order they were
    // pressed.
    EXPECT_EQ(videos.asked, (std::vector<int>{5, 1}));

    // What the ad manager calls once the next-level video has been watched to the end.
    ASSERT_TRUE(Menu().nightlocks[1]->activeSelf());
    // Takes no level or mode: it works on the night mode because that is the one on screen. Its
    // counter goes from 1 to 2, which opens level 20 + 2 = 22.
    Menu().UnlockNextLevel();
    EXPECT_EQ(prefs::Get(*store, keys::NightUnlockedLevels, 0), 2);
    EXPECT_EQ(prefs::Get(*store, keys::UnlockedLevels, 0), 2);
    EXPECT_FALSE(Menu().nightlocks[1]->activeSelf());
    EXPECT_TRUE(Menu().IsLevelOpen(22));
}

TEST_F(MainMenu, EscapeActsOnceOnGoingDownAndTheKeyboardReachesQuit)
{
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    Open();
    MainManager& mm = Menu();
    // Held for half a second: the exit screen opens once and the game does not quit.
    engine->input.KeyDown(engine::Key::Escape);
    // The key stays down over many frames. Acting on the held state would close the exit screen
    // again or quit, so only the frame in which it goes down may count.
    Run(0.5f);
    engine->input.KeyUp(engine::Key::Escape);
    engine->Frame(kerbside::testing::kFrame);
    EXPECT_TRUE(Active(mm.QuitPanel));
    EXPECT_FALSE(platform.QuitRequested());
    Key(engine::Key::Escape);
    EXPECT_FALSE(Active(mm.QuitPanel));

    Key(engine::Key::Escape);
    ASSERT_TRUE(Active(mm.QuitPanel));
    // The first Tab has to land inside the exit screen, on Yes, and not on a button of the menu
    // behind it; Return then presses whatever has the focus.
    Key(engine::Key::Tab);
    MenuFocus* focus = engine->scenes.FindObjectOfType<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->gameObject().name, "Yes");
    Key(engine::Key::Return);
    EXPECT_TRUE(platform.QuitRequested());
}

} // namespace
