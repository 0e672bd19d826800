/*
 * Runs the main menu scene: an opening bar, then a set of panels, level choice, the car showroom,
 * settings and reward buttons. Progress lives in the store and is read again when needed, so
 * methods that change a value also redraw what shows it. Awake registers the menu and prepares the
 * balance; Start hides the panels, applies saved settings and begins the opening, which ends in
 * ShowMainMenuPanel and StartLevel. Panel methods switch or animate their panel, make the ad calls
 * that go with it and report through PanelsChanged, while Back closes whichever panel is on top.
 */
#include "menu/MainManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "garage/CarOwnership.h"
#include "garage/LockManager.h"
#include "garage/MenuHooks.h"
#include "level/LevelHooks.h"
#include "level/LevelNumbers.h"
#include "menu/AnimationManager.h"
#include "menu/SceneFlow.h"
#include "progress/Keys.h"
#include "progress/Ranks.h"
#include "progress/Saturating.h"
#include "progress/SaveSystem.h"

#include <algorithm>
#include <cmath>

namespace kerbside
{

MainManager* MainManager::instacne = nullptr;

namespace
{
constexpr std::string_view kTag = "menu";
constexpr std::array<int, 4> kModes{levels::kModeDay, levels::kModeNight, levels::kModeTime,
                                    levels::kModeNoHit};

// Scene references may be left unset; every panel, mark and car goes through this null check.
void SetActive(engine::GameObject* o, bool active)
{
    if (o)
        o->SetActive(active);
}

bool IsActive(const engine::GameObject* o)
{
    return o && o->activeSelf();
}

AnimationManager* Animations()
{
    return AnimationManager::instance;
}
ADCallingHook& Ads()
{
    return LevelHooks::ADCalling();
}
AdsManagerHook& AdManager()
{
    return LevelHooks::AdsManager();
}

// Maps a mode to its saved level counter. A mode outside the four, practice included, falls back
// to the day counter, so callers that care must rule it out first.
keys::IntKey CounterOf(int mode)
{
    switch (mode)
    {
    case levels::kModeNight:
        return keys::NightUnlockedLevels;
    case levels::kModeTime:
        return keys::TimeUnlockedLevels;
    case levels::kModeNoHit:
        return keys::NoHitUnlockedLevels;
    default:
        return keys::DayUnlockedLevels;
    }
}

// The position in kModes is also the index into levelPages and the titles, so the three must keep
// the same order. Night gives 1; a mode without a page gives -1.
int PageOf(int mode)
{
    for (size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i] == mode)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Lifecycle

MainManager::~MainManager()
{
    // The hooks are registered by address, so they must be withdrawn before this object goes. The
    // same is done in OnDestroy, whichever runs first. The pointer is cleared only if it is still
    // ours, so a menu that has since taken over keeps its place.
    MenuHooks::Uninstall(&m_hooks);
    if (instacne == this)
        instacne = nullptr;
}

void MainManager::OnDestroy()
{
    MenuHooks::Uninstall(&m_hooks);
    if (instacne == this)
        instacne = nullptr;
}

void MainManager::Awake()
{
    GetPlatform().SetTargetFrameRate(60);
    instacne = this;
    MenuHooks::InstallMainMenu(&m_hooks);
    SetCurrentCar();
    Setcoins(); // the label shows the balance stored so far
    SetEnviorment();
    // Every visit lifts the balance to the starting amount, but never takes earnings away.
    engine::ProgressStore& store = GetStore();
    prefs::Set(store, keys::Coins, std::max(prefs::Get(store, keys::Coins, 0), kStartingCoins));
}

void MainManager::Start()
{
    engine::ProgressStore& store = GetStore();
    GetPlatform().SetSleepTimeout(engine::IPlatform::kNeverSleep);
    GetTime().timeScale = 1.0f;
    SetActive(loadingPanel, true);
    // The scene may have been saved with panels open. TopPanel takes the first active one, so they
    // all start closed.
    for (engine::GameObject* panel : {Popup, RewardPanel, RanksPanel, MainMenuPanel, LevelsPanel, QuitPanel,
                                      RateUsPanel, SettingsPanel, GaragePanel, ModesPanel, GetDataPanel})
        SetActive(panel, false);
    SetActive(CarParent, true);
    prefs::Set(store, keys::TempCar, 0);
    // Awake drew the label before lifting the balance, so it is drawn again with the final amount.
    Setcoins();
    SetOrientation(prefs::Get(store, keys::Orientation, 1));
    UnlockLevels();
    // Applying a saved switch goes through the same method as changing it: the speaker object, the
    // button's face and the stored value stay in step.
    setMusic(prefs::Get(store, keys::MusicSwitch, 1));
    setSound(prefs::Get(store, keys::SoundSwitch, 1));
    StartOpening();
    if (!prefs::Has(store, keys::CarIndex))
        prefs::Set(store, keys::CarIndex, 1);
    RefreshRewardButtons();
    PanelsChanged();
}

void MainManager::StartOpening()
{
    // Two things are timed to the same length: the bar (or a delay) brings up the main menu, and
    // the separate call to StartLevel takes the loading panel away. Neither relies on which comes
    // first, as they touch different panels.
    m_opening = true;
    if (loadingfillbar)
    {
        loadingfillbar->SetFillAmount(0.0f);
        engine::ui::TweenFill(*loadingfillbar, 1.0f, kOpeningSeconds)
            .OnComplete([this] { ShowMainMenuPanel(); });
    }
    else
    {
        GetTweens().Delay(kOpeningSeconds).OnComplete([this] { ShowMainMenuPanel(); });
    }
    if (loadingfillamount)
        loadingfillamount->text = std::string(1, '0'); // not = "0": GCC 12's false -Wrestrict at -O3
    Invoke(
        "StartLevel", [this] { StartLevel(); }, kOpeningSeconds);
}

void MainManager::Update()
{
    if (IsActive(loadingPanel) && loadingfillbar && loadingfillamount)
        loadingfillamount->text = std::to_string(static_cast<int>(loadingfillbar->fillAmount() * 100.0f));
    // The back key acts once, on going down: holding it must not run through every panel.
    if (GetInput().GetKeyDown(engine::Key::Escape))
        Back();
}

// Ends the opening; no level is loaded here. The data panel is offered on the first visit only.
void MainManager::StartLevel()
{
    m_opening = false;
    SetActive(loadingPanel, false);
    engine::ProgressStore& store = GetStore();
    if (prefs::Get(store, keys::FirstTimeUserData, 1) == 1)
    {
        SetActive(GetDataPanel, true);
        // Cleared as soon as the panel is shown, not when it is answered, so leaving the game at
        // this point does not bring it back.
        prefs::Set(store, keys::FirstTimeUserData, 0);
        engine::Log::Info(kTag, "First Time");
    }
    else
    {
        SetActive(GetDataPanel, false);
        engine::Log::Info(kTag, "Second Time");
    }
    PanelsChanged();
}

void MainManager::ShowMainMenuPanel()
{
    if (AnimationManager* a = Animations())
        a->MainMenuAnimation(true, MainMenuPanel);
    else
        SetActive(MainMenuPanel, true);
    engine::Log::Info(kTag, "SHOWING MAIN MENU PANEL");
    PanelsChanged();
}

// ---------------------------------------------------------------------------------------------------
// Levels and modes

void MainManager::SetMode(int i)
{
    // A number that belongs to no mode leaves the saved mode alone.
    if (const int mode = levels::ModeOfLevel(i); mode != 0)
        prefs::Set(GetStore(), keys::Mode, mode);
}

// Saves the level and its mode before asking for the next scene, since the choice is passed on
// through the store. There is no lock check here; LevelButton makes it first.
void MainManager::OpenLevel(int i)
{
    prefs::Set(GetStore(), keys::CurrentLevel, i);
    SetMode(i);
    Ads().MenuBack();
    // A first game goes through the driving school, as the garage's level buttons do; its last
    // lesson opens the level chosen here.
    if (prefs::Get(GetStore(), keys::Tutorial, 0) == 0)
        GetScenes().LoadScene(flow::kTutorial);
    else
        GetScenes().LoadScene(flow::kLoading);
}

void MainManager::OpenPracticeGame()
{
    prefs::Set(GetStore(), keys::Mode, levels::kModePractice);
    GetScenes().LoadScene(flow::kLoading);
    Ads().MenuBack();
}

// Level numbers run through all modes, while the counters start again in each, so the mode's
// offset is taken off first. With an offset of 20 and a counter of 3, levels 21 to 23 are open and
// 24 is not, as 24 - 20 = 4 is above 3. A missing counter counts as 1, which opens the first level
// of each mode.
bool MainManager::IsLevelOpen(int i) const
{
    const int mode = levels::ModeOfLevel(i);
    if (mode == 0)
        return false;
    return i - levels::FirstLevelOffset(mode) <= prefs::Get(GetStore(), CounterOf(mode), 1);
}

void MainManager::LevelButton(int i)
{
    if (IsLevelOpen(i))
        OpenLevel(i);
    else
        Say(kLevelLocked);
}

// Counts lock icons rather than using a fixed total, so the result depends on the scene's lists
// being filled. With 100 icons and a completed sum of 97 it gives 3, under the limit of 5 that
// ShowLevelsPanel tests.
int MainManager::LockedLevelCount() const
{
    const int icons =
        static_cast<int>(daylocks.size() + nightlocks.size() + timelocks.size() + nohitlocks.size());
    const int open = ranks::CompletedLevelSum(GetStore());
    return icons - open;
}

void MainManager::ShowLevelsPanel(bool can)
{
    AnimationManager* a = Animations();
    if (can)
    {
        SetActive(LevelsPanel, true);
        if (a)
            a->LevelsPanelAnimation(true, LevelsPanel);
        // Closing the modes hides the banner, so it has to come before the level panel's ad call;
        // the other way round the banner would be hidden after that call.
        ShowModesPanel(false);
        Ads().LevelPanel();
    }
    else if (a)
    {
        // The closing ends by opening the modes again.
        a->LevelsPanelAnimation(false, LevelsPanel);
    }
    else
    {
        SetActive(LevelsPanel, false);
        SetActive(ModesPanel, true);
    }
    // A player with almost every level open is shown the level panel's ad once more.
    if (LockedLevelCount() < 5)
        Ads().LevelPanel();
    PanelsChanged();
}

// Opens the level panel on one mode's page. A mode without a page changes nothing, not even the
// mode on show.
void MainManager::ShowModeLevels(int mode)
{
    const int page = PageOf(mode);
    if (page < 0)
        return;
    // Remembered because UnlockNextLevel raises the counter of the mode last shown.
    m_shownMode = mode;
    for (size_t i = 0; i < levelPages.size(); ++i)
        SetActive(levelPages[i], static_cast<int>(i) == page);
    if (levelsTitle)
    {
        static constexpr std::array<std::string_view, 4> titles{"DAY", "NIGHT", "TIME", "NO HIT"};
        levelsTitle->text = std::string(titles[static_cast<size_t>(page)]);
    }
    ShowLevelsPanel(true);
}

// Opening and closing share this method, and ShowLevelsPanel also calls it to put the modes away.
// The ad call depends on a saved flag: the first opening only sets it, later ones start the
// delayed call.
void MainManager::ShowModesPanel(bool can)
{
    engine::ProgressStore& store = GetStore();
    if (AnimationManager* a = Animations())
        a->ModesPanelAnimation(can, ModesPanel);
    else
        SetActive(ModesPanel, can);
    if (can)
    {
        if (prefs::Get(store, keys::FirstTimeShared, 0) != 0)
        {
            StartCoroutine(ModesAdLater());
            engine::Log::Info(kTag, "MODES PANEL SHOW AD");
        }
        else
        {
            // The very first opening shows no ad.
            engine::Log::Info(kTag, "MODES PANEL ADS SHOWN NOT FIRST TIME");
            prefs::Set(store, keys::FirstTimeShared, 1);
        }
    }
    else
    {
        AdManager().hideBanner();
    }
    PanelsChanged();
}

engine::Routine MainManager::ModesAdLater()
{
    // Suspends here, so ShowModesPanel finishes and reports its change before the ad call is made.
    co_await engine::WaitForSeconds(1.0f);
    Ads().MapPanel();
}

void MainManager::UnlockLevels()
{
    for (int mode : kModes)
        ShowLockState(mode);
}

// Picks the mode's lists, then sets each lock and button tint from IsLevelOpen. Day is the
// starting choice and stays for any mode not named in the switch.
void MainManager::ShowLockState(int mode)
{
    const std::vector<engine::GameObject*>* locks = &daylocks;
    const std::vector<engine::ui::Button*>* buttons = &daybuttons;
    switch (mode)
    {
    case levels::kModeNight:
        locks = &nightlocks, buttons = &nightbuttons;
        break;
    case levels::kModeTime:
        locks = &timelocks, buttons = &timebuttons;
        break;
    case levels::kModeNoHit:
        locks = &nohitlocks, buttons = &nohitbuttons;
        break;
    default:
        break;
    }
    const int offset = levels::FirstLevelOffset(mode);
    for (size_t n = 0; n < locks->size(); ++n)
    {
        // List positions start at 0 and levels at 1: with an offset of 40, the first entry is
        // level 41.
        const bool open = IsLevelOpen(offset + static_cast<int>(n) + 1);
        SetActive((*locks)[n], !open);
        // The lock list sets the length of the loop; the button list may be shorter or have gaps.
        if (n < buttons->size() && (*buttons)[n])
        {
            // A locked level still answers a tap (with a message), so it only looks dimmed.
            (*buttons)[n]->colors.normal =
                open ? engine::Color::White() : engine::Color{0.62f, 0.66f, 0.74f, 1.0f};
        }
    }
}

void MainManager::UnlockNextLevel()
{
    engine::ProgressStore& store = GetStore();
    prefs::Add(store, keys::UnlockedLevels, 1, 1);
    // The next locked level of the mode on show opens, as the video button promised.
    const keys::IntKey counter = CounterOf(m_shownMode);
    const int value = prefs::Get(store, counter, 1);
    // Stops at the mode's size: in a mode of 20 levels a counter of 20 stays 20. The saved counter
    // must change before UnlockLevels, which reads it again for all the locks.
    if (value < levels::LevelsInMode(m_shownMode))
        prefs::Set(store, counter, value + 1);
    engine::Log::Info(kTag, "Unlock Next Level Called");
    UnlockLevels();
}

// ---------------------------------------------------------------------------------------------------
// Panels

void MainManager::ShowSettingsPanel(bool can)
{
    SetActive(SettingsPanel, can);
    if (can)
        Ads().SettingPanel();
    else
        AdManager().hideBanner();
    PanelsChanged();
}

void MainManager::ShowQuitPanel(bool can)
{
    SetActive(QuitPanel, can);
    if (can)
        Ads().ExitPanel();
    else
        Ads().MenuBack();
    PanelsChanged();
}

void MainManager::QuitApplication()
{
    // A desktop closes its window; a phone's system takes this as backing out of the app.
    engine::Log::Info(kTag, "quit");
    GetPlatform().Quit();
}

void MainManager::ShowRateUsPanel(bool can)
{
    if (AnimationManager* a = Animations())
        a->RateUsPanelAnimation(can, RateUsPanel);
    else
        SetActive(RateUsPanel, can);
    PanelsChanged();
}

// All stars go dark first, so choosing 2 after 4 leaves two lit. The count is clamped to the
// images there are: with five, 7 lights five and -1 lights none.
void MainManager::SetStars(int stars)
{
    for (engine::GameObject* star : starsimg)
        SetActive(star, false);
    const int shown = std::clamp(stars, 0, static_cast<int>(starsimg.size()));
    for (int i = 0; i < shown; ++i)
        SetActive(starsimg[static_cast<size_t>(i)], true);
}

void MainManager::RateUs()
{
    GetPlatform().OpenURL(storePage + GetPlatform().AppIdentifier());
}

void MainManager::Share()
{
    GetPlatform().Share(shareTitle, storePage + GetPlatform().ProductName());
}

void MainManager::More()
{
    GetPlatform().OpenURL(moreGames);
}

void MainManager::ShowRanksPanel(bool can)
{
    if (AnimationManager* a = Animations())
        a->RanksPanelAnimation(can, RanksPanel);
    else
        SetActive(RanksPanel, can);
    if (can)
        AdManager().Mediation();
    else
        AdManager().hideBanner();
    PanelsChanged();
}

// Shows or leaves the garage, moving the camera by an animator flag. Both ways end with the saved
// car on display, whatever was browsed in between.
void MainManager::ShowGaradgePanel(bool can)
{
    if (CameraAnimator)
        CameraAnimator->SetBool("ingaradge", can);
    AnimationManager* a = Animations();
    if (can)
    {
        if (a)
            a->GaradgePanelAnimation(true, GaragePanel);
        else
            SetActive(GaragePanel, true);
        SetActive(CarParent, true);
        SetActive(MainMenuPanel, false);
        SetCurrentCar();
    }
    else
    {
        // A colour only previewed goes; the paid one comes back.
        if (LockManager::instance)
            LockManager::instance->ColorCar(prefs::Get(GetStore(), keys::CarColor, 1));
        SetActive(MainMenuPanel, true);
        SetActive(CarParent, true);
        if (a)
            a->GaradgePanelAnimation(false, GaragePanel);
        else
            SetActive(GaragePanel, false);
        // A message raised in the garage, such as the one for a car not owned, must not stay over
        // the main menu.
        ShowPopUp(false);
        // ChangeCar may have left another car on show; this puts the saved choice back. SetCar
        // stores its new choice before closing the garage, so that one appears.
        SetCurrentCar();
        AdManager().hideBanner();
    }
    PanelsChanged();
}

void MainManager::OpenGarage()
{
    GetScenes().LoadScene(flow::kGarage);
}

void MainManager::ShowPopUp(bool can)
{
    // The closing animation is played only for a pop-up that is open, because leaving the garage
    // asks for a close whether or not there is one.
    if (AnimationManager* a = Animations(); a && (can || IsActive(Popup)))
        a->PopUpPanelAnimation(can, Popup);
    else
        SetActive(Popup, can);
    SetActive(CarParent, true);
    PanelsChanged();
}

void MainManager::SetPopUpText(std::string_view text)
{
    if (PopUpText)
        PopUpText->text = std::string(text);
}

void MainManager::Say(std::string_view text)
{
    // The text is set before the panel appears, so the previous message does not flash up.
    SetPopUpText(text);
    ShowPopUp(true);
}

void MainManager::CommingSoon()
{
    Say(kComingSoon);
}

void MainManager::ShowRewardPopUp(kerbside::look::Sprite rewardImage)
{
    SetActive(RewardPanel, true);
    if (carImage)
        carImage->sprite = rewardImage;
    PanelsChanged();
}

void MainManager::CloseRewardPopup()
{
    SetActive(RewardPanel, false);
    PanelsChanged();
}

// Going on without entering data stores the guest name, so a name exists from then on. Back takes
// this path too when the data panel is on top.
void MainManager::SkipUserData()
{
    prefs::Set(GetStore(), keys::UserName, kGuest);
    SetActive(GetDataPanel, false);
    AdManager().LogEvent(kEventSkippedUserData);
    PanelsChanged();
}

// The order of the list is the order in which Back peels panels off, and the first active one
// wins. The loading panel is not in it, so the back key finds nothing to close during the opening.
// A new panel needs a place here, a branch in Back and an entry in the list Start hides.
engine::GameObject* MainManager::TopPanel() const
{
    // Modal pop-ups first, then the panels over the main menu, then the main menu itself.
    for (engine::GameObject* panel : {Popup, RewardPanel, GetDataPanel, QuitPanel, RateUsPanel, RanksPanel,
                                      SettingsPanel, LevelsPanel, ModesPanel, GaragePanel, MainMenuPanel})
        if (IsActive(panel))
            return panel;
    return nullptr;
}

// Closes through each panel's own method, so its ad calls, saved values and change report are not
// skipped. From the levels the way leads to the modes and then to the main menu. There the key
// opens the quit question, and pressing it again closes that, so the key alone does not end the
// game.
void MainManager::Back()
{
    engine::GameObject* top = TopPanel();
    if (!top)
        return;
    if (top == Popup)
        ShowPopUp(false);
    else if (top == RewardPanel)
        CloseRewardPopup();
    else if (top == GetDataPanel)
        SkipUserData();
    else if (top == QuitPanel)
        ShowQuitPanel(false);
    else if (top == RateUsPanel)
        ShowRateUsPanel(false);
    else if (top == RanksPanel)
        ShowRanksPanel(false);
    else if (top == SettingsPanel)
        ShowSettingsPanel(false);
    else if (top == LevelsPanel)
        ShowLevelsPanel(false);
    else if (top == ModesPanel)
        ShowModesPanel(false);
    else if (top == GaragePanel)
        ShowGaradgePanel(false);
    else if (top == MainMenuPanel)
        ShowQuitPanel(true);
}

void MainManager::PanelsChanged()
{
    if (onPanelsChanged)
        onPanelsChanged();
}

// ---------------------------------------------------------------------------------------------------
// Showroom

int MainManager::CarIndexRead() const
{
    // Car numbers in this key start at 1, unlike CarEquiped and the arrays here, which start at 0.
    return prefs::Get(GetStore(), keys::CarIndex, 1);
}

// Only owned cars get a select button. Ownership can change between visits, so this runs each time
// the display does.
void MainManager::RefreshSelectButtons()
{
    for (int i = 0; i < kCarCount; ++i)
        SetActive(carSelectButtons[static_cast<size_t>(i)], IsCarOwned(i + 1));
}

// Shows the saved car and its panel and hides the rest: number 3 shows entry 2. A saved number out
// of range leaves the display as it is.
void MainManager::SetCurrentCar()
{
    RefreshSelectButtons();
    const int k = CarIndexRead();
    if (k < 1 || k > kCarCount)
        return;
    for (int i = 0; i < kCarCount; ++i)
    {
        SetActive(cars[static_cast<size_t>(i)], i == k - 1);
        SetActive(carSelctionPanels[static_cast<size_t>(i)], i == k - 1);
    }
}

// Moves the display by a step, usually one either way, without saving anything; only SetCar makes
// a choice last. All cars are hidden first because the one on show may be the saved car rather
// than the one at currentcar.
void MainManager::ChangeCar(int i)
{
    for (int c = 0; c < kCarCount; ++c)
    {
        SetActive(cars[static_cast<size_t>(c)], false);
        SetActive(carSelctionPanels[static_cast<size_t>(c)], false);
    }
    // The ends do not wrap: a step forward from the last car stays on it.
    currentcar = std::clamp(currentcar + i, 0, kCarCount - 1);
    RefreshSelectButtons();
    SetActive(cars[static_cast<size_t>(currentcar)], true);
    SetActive(carSelctionPanels[static_cast<size_t>(currentcar)], true);
}

// Takes a number starting at 1. The first car is answered without its file, so a new player has
// something to drive; car 3 is looked up under the name at entry 2.
bool MainManager::IsCarOwned(int carIndex) const
{
    if (carIndex == 1)
        return true; // the starting car is always owned
    if (carIndex < 1 || carIndex > kCarCount)
        return false;
    // The rule the garage store and the level follow too: the car's save file says so.
    return ownership::OwnedOnFile(carNames[static_cast<size_t>(carIndex - 1)]);
}

// Equips a car and leaves the garage. A number outside the range stores nothing but still closes
// it, while a car not owned keeps it open.
void MainManager::SetCar(int i)
{
    if (i >= 1 && i <= kCarCount)
    {
        if (!IsCarOwned(i))
        {
            // The garage stays open on the car, so the player can buy it.
            Say(kCarNotOwned);
            return;
        }
        // One car for the menu and the level: the main-menu number and the store position agree.
        prefs::Set(GetStore(), keys::CarIndex, i);
        // The two keys count differently: car 3 is saved as 3 in CarIndex and as 2 here. They must
        // be written together or the menu and the store would show different cars.
        prefs::Set(GetStore(), keys::CarEquiped, i - 1);
    }
    ShowGaradgePanel(false);
}

void MainManager::SetCarsFalse()
{
    SetActive(CarParent, true);
}

void MainManager::SetCarTrue()
{
    if (IsActive(GaragePanel))
        SetActive(CarParent, true);
}

// ---------------------------------------------------------------------------------------------------
// Coins, settings and videos

void MainManager::Setcoins()
{
    // Reads the stored balance, so it has to be called after each change, as BuyCoins does. Both
    // labels get the same text.
    const std::string balance = std::to_string(prefs::Get(GetStore(), keys::Coins, 0));
    if (Coins)
        Coins->text = balance;
    if (garageCoins)
        garageCoins->text = balance;
}

void MainManager::BuyCoins(int coinsamount)
{
    engine::ProgressStore& store = GetStore();
    prefs::Add(store, keys::Coins, coinsamount);
    Setcoins();
}

void MainManager::setMusic(int i)
{
    // Anything but 0 or 1 is ignored before the speaker, the face or the store is touched.
    // setSound follows the same rule.
    if (i != 0 && i != 1)
        return;
    SetActive(SpeakerMusic, i == 1);
    if (musicSwitch)
    {
        const SwitchFace& face = i == 1 ? onSwitch : offSwitch;
        musicSwitch->sprite = face.sprite;
        musicSwitch->color = face.color;
    }
    prefs::Set(GetStore(), keys::MusicSwitch, i);
}

void MainManager::setSound(int i)
{
    if (i != 0 && i != 1)
        return;
    SetActive(SpeakerSound, i == 1);
    if (soundSwitch)
    {
        const SwitchFace& face = i == 1 ? onSwitch : offSwitch;
        soundSwitch->sprite = face.sprite;
        soundSwitch->color = face.color;
    }
    prefs::Set(GetStore(), keys::SoundSwitch, i);
}

void MainManager::ToggleMusic()
{
    const int music = prefs::Get(GetStore(), keys::MusicSwitch, 1);
    // 1 minus the value swaps 0 and 1; another stored number is left alone.
    if (music == 0 || music == 1)
        setMusic(1 - music);
}

void MainManager::ToggleSound()
{
    const int sound = prefs::Get(GetStore(), keys::SoundSwitch, 1);
    if (sound == 0 || sound == 1)
        setSound(1 - sound);
}

void MainManager::SetOrientation(int i)
{
    prefs::Set(GetStore(), keys::Orientation, i);
    if (i < 1 || i > 3)
        return;
    // The three comparisons exclude one another, so exactly one choice is marked.
    SetActive(currentOrientation1, i == 1);
    SetActive(currentOrientation2, i == 2);
    SetActive(currentOrientation3, i == 3);
}

void MainManager::RequestVideo(int rewardKind)
{
    // Without an ad manager there is no video to show: the player is told rather than left waiting.
    if (!DriveHooks::ads)
    {
        Say(kVideoNotAvailable);
        return;
    }
    // The kind of reward travels in this shared field, not as an argument, so it must be set
    // before the ad is asked for.
    DriveHooks::ads->Option = rewardKind;
    DriveHooks::ads->ShowRewardedAd();
}

void MainManager::WatchVideo()
{
    // The main menu's free-coins video pays the coins it promises.
    RequestVideo(1);
}

void MainManager::UnlockNextLevel_btn()
{
    RequestVideo(5);
}

void MainManager::SetEnviorment()
{
    // Sets the scene's ambient light, pavement, sun and sky colour to the day values; each part
    // the scene lacks is skipped.
    if (engine::Scene* scene = &GetScene())
        engine::RenderSettings::For(*scene).ambientSkyColor = dayambientColor;
    if (sideWalkMAterial)
        sideWalkMAterial->SetColor(engine::kColorProperty, daysideWalk);
    if (directionalLight)
        directionalLight->color = dayDirectionLight;
    if (mainCamera)
        mainCamera->backgroundColor = dayCameraColorBG;
}

// Must run again after a reward is taken or a rank gained, since the buttons hold only the result
// of the last call.
void MainManager::RefreshRewardButtons()
{
    // Rewards are claimed in order: only the lowest one not yet taken, once its rank is reached.
    const int taken = ranks::RewardsTaken(GetStore());
    const int claimable =
        ranks::ClaimableRewardRank(ranks::RankOf(ranks::CompletedLevelSum(GetStore())), taken);
    for (size_t b = 0; b < rewardButtons.size(); ++b)
    {
        if (!rewardButtons[b])
            continue;
        // Buttons are in rank order from the first rank that has a reward: if that rank were 2,
        // button 0 would stand for rank 2 and button 3 for rank 5. At most one matches the
        // claimable rank, and the rest are switched off.
        const int rank = static_cast<int>(b) + ranks::kFirstRewardRank;
        rewardButtons[b]->interactable = rank == claimable;
    }
}

} // namespace kerbside
