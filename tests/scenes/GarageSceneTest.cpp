// The garage menu through its real scene: screens, level buttons and hard mode, the car on display
// getting the paint, rim and sensor, the message line, the tutorial gate, the back key and the
// daily reward.
#include "GarageFixture.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "garage/CatalogueManager.h"
#include "garage/StoreManager.h"
#include "menu/MenuFocus.h"
#include "progress/CarItem.h"
#include "progress/RewardManager.h"

#include <functional>
#include <set>
#include <string>

namespace
{
using namespace kerbside;

// Opens the garage from a prepared store, works it by taps, keys or direct calls to its menu, and
// then checks what is on screen, on the cars and in the store. Most of the state under test comes
// from the store, so a test writes its balances, cleared levels or flags before OpenGarage.
// Opening the garage again loads the scene anew over the same store, which is how later visits are
// played. Menu() and the shop's cars belong to the loaded scene and have to be fetched again after
// that.
TEST_F(GarageSceneTest, OpensOnTheMainScreenWithTheShowroomAndTheBalances)
{
    Set(keys::Coins, 1234);
    Set(keys::Gems, 56);
    OpenGarage();
    EXPECT_EQ(CurrentScreen(), "MainPanel");
    EXPECT_EQ(Menu().coins->text, "1234");
    EXPECT_EQ(Menu().gems->text, "56");
    EXPECT_TRUE(Menu().MainGarage->activeSelf());
    EXPECT_FALSE(Menu().StoreGarage->activeSelf());
    // Every other screen starts hidden.
    for (const auto& [name, screen] : Menu().menuSystem->screens)
        EXPECT_EQ(screen->gameObject().activeSelf(), name == "MainPanel") << name;
    EXPECT_EQ(Menu().menuSystem->screens.size(), 11u); // the settings screen serves two fields

    Tap("Garage");
    EXPECT_EQ(CurrentScreen(), "CarStore");
    EXPECT_TRUE(Menu().StoreGarage->activeSelf());
    EXPECT_FALSE(Menu().MainGarage->activeSelf());
    // The two stages swap as a pair, and the main camera goes off with the main one.
    EXPECT_FALSE(Menu().MainCamera->activeSelf());
    Tap("Back");
    EXPECT_EQ(CurrentScreen(), "MainPanel");
}

TEST_F(GarageSceneTest, TheVolumesStartFromTheStoreOrOnAFreshInstallFromTheMainMenusSwitches)
{
    struct Case
    {
        const char* what;
        std::function<void(engine::ProgressStore&)> stored;
        float music, sound;
    };
    // Music and sound are separate: switching sound off leaves the music at 1. In the last case a
    // stored 0 counts as a value and is not replaced by the default of 1.
    const Case cases[] = {
        {"fresh install", [](engine::ProgressStore&) {}, 1.0f, 1.0f},
        {"main menu switched sound off",
         [](engine::ProgressStore& s) { prefs::Set(s, keys::SoundSwitch, 0); }, 1.0f, 0.0f},
        {"garage sliders set",
         [](engine::ProgressStore& s)
         {
             prefs::Set(s, keys::MusicVolume, 0.3f);
             prefs::Set(s, keys::SoundVolume, 0.0f);
         },
         0.3f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The old engine holds a raw pointer to the store, so it goes before the store is
        // replaced. The save system and the scenes are then set up again for the new pair.
        engine.reset();
        store = engine::ProgressStore::InMemory();
        engine = std::make_unique<engine::Engine>(store.get());
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        RegisterGameScenes(*engine);
        c.stored(*store);
        OpenGarage();
        EXPECT_FLOAT_EQ(Menu().MusicSlider->value(), c.music);
        EXPECT_FLOAT_EQ(Menu().SoundSlider->value(), c.sound);
        // The slider alone could show the right value while the sound played at another, so the
        // audio sources are checked too.
        EXPECT_FLOAT_EQ(Active("Music Manager")->GetComponent<engine::AudioSource>()->volume, c.music);
        EXPECT_FLOAT_EQ(Active("Sound Manager")->GetComponent<engine::AudioSource>()->volume, c.sound);
    }
}

TEST_F(GarageSceneTest, APressOfAnyButtonClicks)
{
    // A local of the test, so it is destroyed before the fixture's engine, while the scenes would
    // still be loaded.
    engine::AudioSystem audio(*engine, std::make_unique<engine::SilentAudioBackend>(48000));
    OpenGarage();
    engine::AudioSource& clicks = *Active("Sound Manager")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(clicks.isPlaying());
    Tap("Setting", 1);
    EXPECT_TRUE(clicks.isPlaying());
    engine->scenes.UnloadAll(); // the speakers go before the audio system
}

TEST_F(GarageSceneTest, ClearedLevelsOpenTheButtonsTheHardModeAndTheScrollBars)
{
    struct Case
    {
        int cleared;
        bool hardOpen;
        float normalBar;
        float hardBar;
    };
    // The levels come in two halves of 25. The normal bar is cleared / 25, at most 1, so 3 gives
    // 0.12. The hard bar is (cleared - 25) / 25, so 26 gives 0.04 and 3 would give -0.88. Hard
    // mode opens at 26, not at 25.
    for (const Case& c :
         {Case{25, false, 1.0f, 0.0f}, Case{26, true, 1.0f, 0.04f}, Case{3, false, 0.12f, 0.0f}})
    {
        SCOPED_TRACE("LevelClear " + std::to_string(c.cleared));
        Set(keys::LevelClear, c.cleared);
        OpenGarage();
        EXPECT_EQ(Menu().HardMode->interactable, c.hardOpen);
        ASSERT_EQ(Menu().Levels.size(), 50u);
        // With 3 cleared, indexes 0 to 2 are open, which are levels 1 to 3. The max expects the
        // first level to be open even at a count of 0.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(Menu().Levels[static_cast<std::size_t>(i)]->interactable, i < std::max(c.cleared, 1))
                << i;
        Menu().ShowLevels(0);
        EXPECT_EQ(CurrentScreen(), "LevelPanelNormal");
        EXPECT_NEAR(Menu().NormalSlider->value(), c.normalBar, 1e-5f);
        Menu().ShowLevels(1);
        EXPECT_EQ(CurrentScreen(), "LevelPanelThunder");
        EXPECT_NEAR(Menu().HardSlider->value(), c.hardBar, 1e-5f)
            << "below 25 the bar holds a negative value at 0";
        Menu().ShowLevels(2);
        EXPECT_EQ(CurrentScreen(), "LevelPanelThunder") << "2 shows nothing";
    }
}

TEST_F(GarageSceneTest, CustomisingChangesTheCarOnDisplayAndNoOther)
{
    Set(keys::Coins, 5000);
    OpenGarage();
    Tap("Garage");
    Tap("Next");
    Tap("Buy");
    StoreManager& shop = *StoreManager::Instance;
    CarItem& starter = *shop.cars[0];
    CarItem& second = *shop.cars[1];
    ASSERT_TRUE(second.Unlocked);

    // The car on display is the second one; the newest car item in the scene is another.
    ASSERT_NE(CarItem::Instance, &second);
    prefs::Set(*store, keys::Paint, 3, 1); // paint 3 owned
    Menu().Colour(3);
    EXPECT_EQ(Menu().LastMessage(), MenuManager::kPaintApplied);
    EXPECT_EQ(second.Paint, 3);
    EXPECT_EQ(second.BodyMaterial->color(), CarItem::PaintColours()[3]) << "the paint shows at once";
    EXPECT_EQ(starter.Paint, 0);
    // The change must reach this car's saved data and leave the starter's as it was.
    EXPECT_EQ(SaveSystem::LoadData(second.CarName)->Paint, 3);
    EXPECT_EQ(SaveSystem::LoadData(starter.CarName)->Paint, 0);
    // The same car under two counts: CarEquiped starts from 0 and CarIndex from 1, so cars[1]
    // gives 1 and 2.
    EXPECT_EQ(Int(keys::CarEquiped), 1);
    EXPECT_EQ(Int(keys::CarIndex), 2);

    // Paint 7 has no colour: recorded, said, the body left as it is.
    prefs::Set(*store, keys::Paint, 7, 1);
    Menu().Colour(7);
    EXPECT_EQ(second.Paint, 7);
    EXPECT_EQ(Menu().LastMessage(), MenuManager::kPaintApplied);
    EXPECT_EQ(second.BodyMaterial->color(), CarItem::PaintColours()[3]);

    // Sensors: 0 gives 4, 1 gives 6; a locked one is refused.
    Menu().Sensor(1);
    EXPECT_EQ(Menu().LastMessage(), MenuManager::kSensorLocked);
    EXPECT_EQ(second.Sensor, 0);
    for (auto [sensor, value] : {std::pair{0, 4}, std::pair{1, 6}})
    {
        prefs::Set(*store, keys::Sensors, sensor, 1);
        Menu().Sensor(sensor);
        EXPECT_EQ(second.Sensor, value);
        EXPECT_EQ(SaveSystem::LoadData(second.CarName)->Sensor, value);
        EXPECT_EQ(Menu().LastMessage(), MenuManager::kSensorApplied);
    }
    EXPECT_EQ(starter.Sensor, 0);

    // Rims show on the wheels of the car on display.
    prefs::Set(*store, keys::Rims, 2, 1);
    Menu().Rim(2);
    EXPECT_EQ(second.Rim, 2);
    EXPECT_EQ(second.RimMaterial->color(), CarItem::RimColours()[2]);
    // A rim material shared between the cars would recolour the starter as well.
    EXPECT_NE(starter.RimMaterial->color(), CarItem::RimColours()[2]);

    // A car not owned refuses every change.
    Tap("Next");
    // Paint 3 is already owned, so this refusal comes from the car not being bought.
    Menu().Colour(3);
    EXPECT_EQ(Menu().LastMessage(), MenuManager::kPaintLocked);
    Menu().Rim(0);
    EXPECT_EQ(Menu().LastMessage(), MenuManager::kRimLocked);
    EXPECT_EQ(shop.cars[2]->Paint, 0);
}

TEST_F(GarageSceneTest, ABoughtSensorIsFittedToTheCarOnDisplay)
{
    Set(keys::Coins, 5000);
    OpenGarage();
    Tap("Garage");
    Tap("Next");
    Tap("Buy");
    // Tap finds active objects only, so the tab has to be opened before FULL can be pressed.
    Tap("TabSENSORS");
    Tap("FULL");
    CarItem& second = *StoreManager::Instance->cars[1];
    EXPECT_EQ(second.Sensor, 6);
    EXPECT_TRUE(second.SensorMarks[0]->activeSelf() && second.SensorMarks[1]->activeSelf())
        << "shown on the car";
    EXPECT_EQ(StoreManager::Instance->cars[0]->Sensor, 0);
    EXPECT_FALSE(StoreManager::Instance->cars[0]->SensorMarks[0]->activeSelf());
    // The car and the sensor together take 1250, which leaves 3750.
    EXPECT_EQ(Int(keys::Coins), 5000 - 1000 - 250);
}

TEST_F(GarageSceneTest, ANewMessageGetsItsOwnTwoSeconds)
{
    OpenGarage();
    engine::GameObject& line = *Menu().MessageBox;
    Menu().ShowMessage("first");
    engine->RunFrames(60, kFrame); // 1 s
    // The second message starts its own two seconds at 1 s. If the first one's timer still ran, it
    // would hide the line at 2 s, before the check at 2.1 s.
    Menu().ShowMessage("second");
    EXPECT_TRUE(line.activeSelf());
    EXPECT_EQ(Menu().Message->text, "second");
    engine->RunFrames(66, kFrame); // 1.1 s later: the first one's time is up, not the second's
    EXPECT_TRUE(line.activeSelf());
    engine->RunFrames(60, kFrame); // 2.1 s after the second
    EXPECT_FALSE(line.activeSelf());
}

TEST_F(GarageSceneTest, BeforeTheTutorialEveryLevelButtonLeadsIntoIt)
{
    // Ten cleared levels make the Level 10 button pressable. The tutorial flag stays unset, and
    // that is what diverts the press.
    Set(keys::LevelClear, 10);
    OpenGarage();
    Tap("Play");
    Tap("PlayCar");
    EXPECT_EQ(CurrentScreen(), "ModePanel");
    Tap("Normal");
    Tap("Level 10");
    // The level pressed must not be recorded as the current one on the way into the tutorial.
    EXPECT_FALSE(store->HasKey(keys::CurrentLevel.name));
    engine->RunFrames(120, kFrame);
    EXPECT_EQ(engine->scenes.ActiveScene()->Name(), kSceneNameTutorial);
}

TEST_F(GarageSceneTest, AfterTheTutorialALevelButtonStartsThatLevelBehindTheLoadingScreen)
{
    Set(keys::LevelClear, 10);
    Set(keys::Tutorial, 1);
    Set(keys::Mode, 2); // last played: the practice ground
    OpenGarage();
    Menu().ShowLevels(0);
    engine->Frame(kFrame);
    // Just one settling frame, so the loading panel is seen before the scene changes.
    Tap("Level 10", 1);
    EXPECT_EQ(Int(keys::CurrentLevel), 10);
    EXPECT_EQ(Int(keys::Mode), 1) << "level 10 is a day level, not the practice ground";
    EXPECT_EQ(CurrentScreen(), "LoadingPanel");
    // The level buttons are inactive behind the loading panel, so a second level cannot be tapped
    // meanwhile.
    EXPECT_EQ(Active("Level 9"), nullptr);
    engine->RunFrames(120, kFrame);
    EXPECT_EQ(engine->scenes.ActiveScene()->BuildIndex(), kSceneGameplay);

    // A hard level past 20 is a night level.
    Set(keys::LevelClear, 31);
    // Tutorial is still 1 in the store, so the call below chooses a level instead of going to the
    // tutorial.
    OpenGarage();
    Menu().laodlevel(27);
    EXPECT_EQ(Int(keys::Mode), 3);
}

TEST_F(GarageSceneTest, TheBackKeyActsOncePerPress)
{
    OpenGarage();
    Menu().Setting();
    engine->input.KeyDown(engine::Key::Escape);
    // If each frame with the key down counted, the first would close Setting, the second would
    // open the exit screen and the third would quit. One step back after 20 frames shows that only
    // the press itself counts.
    engine->RunFrames(20, kFrame); // held
    EXPECT_EQ(CurrentScreen(), "MainPanel");
    engine->input.KeyUp(engine::Key::Escape);
    engine->Frame(kFrame);
    // On the main screen a long press shows the exit screen and stays there.
    engine->input.KeyDown(engine::Key::Escape);
    engine->RunFrames(20, kFrame);
    EXPECT_EQ(CurrentScreen(), "ExitPanel");
    EXPECT_FALSE(engine->Platform().QuitRequested());
    engine->input.KeyUp(engine::Key::Escape);
    engine->Frame(kFrame);
    // Quitting takes a fresh press while the exit screen is showing.
    engine->input.KeyDown(engine::Key::Escape);
    engine->Frame(kFrame);
    EXPECT_TRUE(engine->Platform().QuitRequested());
}

// Tab and the arrows move a focus over the buttons of the screen on top only, and Enter presses it.
TEST_F(GarageSceneTest, TheKeyboardReachesTheButtonsOfTheScreenOnTop)
{
    OpenGarage();
    const auto key = [this](engine::Key k)
    {
        engine->input.KeyDown(k);
        engine->Frame(kFrame);
        engine->input.KeyUp(k);
        engine->Frame(kFrame);
    };
    MenuFocus* focus = engine->scenes.FindObjectOfType<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->Focused(), nullptr) << "no focus is shown before a key is used";
    key(engine::Key::Tab);
    ASSERT_NE(focus->Focused(), nullptr);
    std::set<std::string> seen;
    engine::ui::Button* settings = nullptr;
    // The limit of 40 makes an unreachable button fail below instead of looping forever. Once the
    // button is found no further key is sent, so the focus is still on it for Return.
    for (int i = 0; i < 40 && !settings; ++i)
    {
        engine::GameObject& focused = focus->Focused()->gameObject();
        seen.insert(focused.name);
        EXPECT_TRUE(focused.activeInHierarchy()) << focused.name;
        if (focused.name.find("Setting") != std::string::npos)
            settings = focus->Focused();
        else
            key(engine::Key::Down);
    }
    ASSERT_NE(settings, nullptr) << "the settings button is never focused";
    key(engine::Key::Return);
    EXPECT_EQ(CurrentScreen(), "Setting");
    // A focus left behind on the main screen would sit on a button that is no longer active, which
    // the check below would catch.
    key(engine::Key::Tab);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_TRUE(focus->Focused()->gameObject().activeInHierarchy());
}

TEST_F(GarageSceneTest, TheDailyRewardIsClaimedOnceFromItsScreen)
{
    OpenGarage();
    Tap("DailyReward");
    EXPECT_EQ(CurrentScreen(), "DailyRewardPanel");
    ASSERT_NE(Active("Claim"), nullptr) << "due on the first visit";
    Tap("Claim");
    // The amount can be anything from 30 to 59, so it is read back from the store and the message
    // is compared with it.
    const int cash = Int(keys::Cash, 0);
    EXPECT_GE(cash, 30);
    EXPECT_LE(cash, 59);
    EXPECT_EQ(Menu().LastMessage(), "Congratulation you got " + std::to_string(cash) + " Cash");
    EXPECT_EQ(Active("Claim"), nullptr);
    ASSERT_NE(Active("Countdown"), nullptr);
    // A day is 86400 seconds and the clock runs on after the claim, so up to a minute is allowed
    // for: more than 86340 passes.
    EXPECT_GT(RewardManager::Instance->SecondsLeft(), 24 * 3600 - 60);
    // The next visit on the same day offers nothing.
    OpenGarage();
    Tap("DailyReward");
    EXPECT_EQ(Active("Claim"), nullptr);
    // Called directly, past the hidden button: the claim itself has to refuse a second time and
    // leave the cash unchanged.
    RewardManager::Instance->Claim();
    EXPECT_EQ(Int(keys::Cash, 0), cash);
}
} // namespace
