#include "menu/MenuManager.h"

#include "camera/StoreCameraMovement.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "garage/CatalogueManager.h"
#include "garage/StoreManager.h"
#include "level/LevelHooks.h"
#include "level/LevelNumbers.h"
#include "menu/MenuScreen.h"
#include "menu/MenuSystem.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kerbside
{

MenuManager* MenuManager::Instance = nullptr;

namespace
{
// Build indexes and names of the scenes this menu leads to.
constexpr int kSceneMainMenu = 1;
constexpr int kSceneGameplay = 2;
constexpr std::string_view kSceneNameTutorial = "Tutorial";
// "CarColor" when the car wears its own garage paint rather than a main-menu colour.
constexpr int kCarOwnPaint = 0;

void SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}
} // namespace

MenuManager::~MenuManager()
{
    if (Instance == this)
        Instance = nullptr;
    MenuHooks::Uninstall(static_cast<const IGarageMenuHooks*>(this));
}

void MenuManager::Awake()
{
    Instance = this;
    MenuHooks::InstallGarageMenu(this);
}

void MenuManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
    MenuHooks::Uninstall(static_cast<const IGarageMenuHooks*>(this));
}

// ---- Scene start --------------------------------------------------------------------------------

void MenuManager::Start()
{
    GetTime().timeScale = 1.0f;
    LookUpScreens();
    if (menuSystem && mainMenu)
        menuSystem->ShowScreen(mainMenu);
    OpenLevelButtons();
    const engine::ProgressStore& store = GetStore();
    if (HardMode && prefs::Get(store, keys::LevelClear, 0) > kLevelsPerScreen)
        HardMode->interactable = true;
    ShowSideOfDrive(prefs::Get(store, keys::LeftDrive, 0) == 1);
    if (SoundSlider)
        SoundSlider->SetValueWithoutNotify(StoredSoundVolume(store));
    if (MusicSlider)
        MusicSlider->SetValueWithoutNotify(StoredMusicVolume(store));
    if (engine::AudioSource* sound = SourceOn("Sound Manager"); sound && SoundSlider)
        sound->volume = SoundSlider->value();
    if (engine::AudioSource* music = SourceOn("Music Manager"); music && MusicSlider)
        music->volume = MusicSlider->value();
}

void MenuManager::LookUpScreens()
{
    menuSystem = FindObjectOfType<MenuSystem>();
    if (!menuSystem)
    {
        engine::Log::Error("Garage", "the garage menu has no screen stack");
        return;
    }
    mainMenu = menuSystem->GetScreen("MainPanel");
    GenralSetting = menuSystem->GetScreen("Setting");
    ModePanel = menuSystem->GetScreen("ModePanel");
    LevelPanelNormal = menuSystem->GetScreen("LevelPanelNormal");
    LevelPanelThunder = menuSystem->GetScreen("LevelPanelThunder");
    CarStore = menuSystem->GetScreen("CarStore");
    ExitPanel = menuSystem->GetScreen("ExitPanel");
    LoadingPanel = menuSystem->GetScreen("LoadingPanel");
    SettingPanel = menuSystem->GetScreen("Setting");
    MoreGamePanel = menuSystem->GetScreen("MoreGamePanel");
    AboutUSPanel = menuSystem->GetScreen("ABoutUsPanel");
    DailyRewardPanel = menuSystem->GetScreen("DailyRewardPanel");
}

// More cleared levels than buttons opens every button and no more.
void MenuManager::OpenLevelButtons()
{
    const int cleared = prefs::Get(GetStore(), keys::LevelClear, 0);
    for (int i = 0; i < cleared && i < static_cast<int>(Levels.size()); ++i)
        if (engine::ui::Button* button = Levels[static_cast<std::size_t>(i)])
            button->interactable = true;
}

void MenuManager::ShowSideOfDrive(bool right)
{
    if (LeftToggle)
        LeftToggle->SetIsOnWithoutNotify(!right);
    if (RightToggle)
        RightToggle->SetIsOnWithoutNotify(right);
}

// A fresh install has written neither volume yet; a silent garage would then look broken, so the
// sliders follow the main menu's switches, which start on (and a volume once set is kept as it is).
float MenuManager::StoredMusicVolume(const engine::ProgressStore& store)
{
    // "Music" is the main menu's switch and this slider at once; the store reads either as a float.
    return prefs::Has(store, keys::MusicVolume)
               ? std::clamp(prefs::Get(store, keys::MusicVolume, 0.0f), 0.0f, 1.0f)
               : 1.0f;
}

float MenuManager::StoredSoundVolume(const engine::ProgressStore& store)
{
    if (prefs::Has(store, keys::SoundVolume))
        return std::clamp(prefs::Get(store, keys::SoundVolume, 0.0f), 0.0f, 1.0f);
    return prefs::Get(store, keys::SoundSwitch, 1) == 0 ? 0.0f : 1.0f;
}

engine::AudioSource* MenuManager::SourceOn(std::string_view objectName) const
{
    engine::GameObject* object = GetScenes().Find(objectName);
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

// ---- Every frame --------------------------------------------------------------------------------

void MenuManager::Update()
{
    const engine::ProgressStore& store = GetStore();
    if (coins)
        coins->text = std::to_string(prefs::Get(store, keys::Coins, 0));
    if (gems)
        gems->text = std::to_string(prefs::Get(store, keys::Gems, 0));
    // Once per press: a held back key must not walk through the exit screen and quit.
    if (GetInput().GetKeyDown(engine::Key::Escape))
    {
        if (Showing(mainMenu))
            Exitbtn();
        else if (Showing(ExitPanel))
            Quit();
        else
            BackBtn();
    }
    SetUpGarage();
}

bool MenuManager::Showing(const MenuScreen* screen) const
{
    return screen && screen->IsActiveAndEnabled();
}

void MenuManager::SetUpGarage()
{
    if (Showing(mainMenu))
    {
        SetActive(MainGarage, true);
        SetActive(MainCamera, true);
        SetActive(StoreGarage, false);
    }
    else if (Showing(CarStore))
    {
        SetActive(StoreGarage, true);
        SetActive(MainGarage, false);
        SetActive(MainCamera, false);
    }
    else
    {
        SetActive(MainCamera, true);
        SetActive(MainGarage, false);
        SetActive(StoreGarage, false);
    }
}

// ---- Screens ------------------------------------------------------------------------------------

void MenuManager::Playbtn()
{
    CarStoreBtn();
}

void MenuManager::CarStoreBtn()
{
    if (menuSystem && CarStore)
        menuSystem->ShowScreen(CarStore);
}

void MenuManager::Modebtn()
{
    if (menuSystem && ModePanel)
        menuSystem->ShowScreen(ModePanel);
    if (StoreManager::Instance)
    {
        StoreManager::Instance->Equiped();
        StoreManager::Instance->Equiped();
    }
    LevelHooks::ADCalling().MapPanel();
}

void MenuManager::ShowLevels(int i)
{
    if (!menuSystem)
        return;
    if (i == 0 && LevelPanelNormal)
    {
        menuSystem->ShowScreen(LevelPanelNormal);
        MoveSlider(NormalSlider);
    }
    else if (i == 1 && LevelPanelThunder)
    {
        menuSystem->ShowScreen(LevelPanelThunder);
        MoveSliderHard(HardSlider);
    }
}

// 0.04 per cleared level, in whole hundredths; the scroll bar holds the value inside 0..1.
void MenuManager::MoveSlider(engine::ui::Scrollbar* slider)
{
    if (!slider)
        return;
    const int cleared = prefs::Get(GetStore(), keys::LevelClear, 0);
    slider->SetValue(std::trunc(static_cast<float>(cleared) * 100.0f / 25.0f) * 0.01f);
}

void MenuManager::MoveSliderHard(engine::ui::Scrollbar* slider)
{
    if (!slider)
        return;
    const int cleared = prefs::Get(GetStore(), keys::LevelClear, 0);
    slider->SetValue(std::trunc((static_cast<float>(cleared) * 100.0f - 2500.0f) / 25.0f) * 0.01f);
}

void MenuManager::laodlevel(int level)
{
    engine::ProgressStore& store = GetStore();
    if (prefs::Get(store, keys::Tutorial, 0) == 0)
    {
        GetScenes().LoadSceneAsync(kSceneNameTutorial);
        return;
    }
    if (menuSystem && LoadingPanel)
        menuSystem->ShowScreen(LoadingPanel);
    prefs::Set(store, keys::CurrentLevel, level);
    // The level dresses itself by "Mode": one left from the practice ground (or another mode)
    // would start the practice ground or this level in the wrong mode, so the level's own mode
    // goes with it.
    if (const int mode = levels::ModeOfLevel(level); mode != 0)
        prefs::Set(store, keys::Mode, mode);
    GetScenes().LoadSceneAsync(kSceneGameplay);
}

void MenuManager::BackBtn()
{
    if (menuSystem)
        menuSystem->GoBack(0.5f);
}

void MenuManager::Exitbtn()
{
    if (!Showing(mainMenu))
    {
        BackBtn();
        return;
    }
    if (menuSystem && ExitPanel)
        menuSystem->ShowScreen(ExitPanel);
    LevelHooks::ADCalling().ExitPanel();
}

void MenuManager::Quit()
{
    GetPlatform().Quit();
}

void MenuManager::Setting()
{
    if (menuSystem && GenralSetting)
        menuSystem->ShowScreen(GenralSetting);
    LevelHooks::ADCalling().SettingPanel();
}

void MenuManager::MoreBtn()
{
    if (menuSystem && MoreGamePanel)
        menuSystem->ShowScreen(MoreGamePanel);
}

void MenuManager::AboutUS()
{
    if (menuSystem && AboutUSPanel)
        menuSystem->ShowScreen(AboutUSPanel);
}

// A link the settings leave empty is not set: nothing is opened or shared.
void MenuManager::OpenLink(const std::string& URL)
{
    if (URL.empty())
    {
        engine::Log::Warning("Garage", "no link set for this button");
        return;
    }
    GetPlatform().OpenURL(URL);
}

void MenuManager::Ratebtn()
{
    if (!storePageAddress.empty())
        OpenLink(storePageAddress + GetPlatform().AppIdentifier());
}

void MenuManager::Share()
{
    if (!storePageAddress.empty())
        GetPlatform().Share(shareTitle, storePageAddress + GetPlatform().AppIdentifier());
}

void MenuManager::FreeCoins()
{
    LevelHooks::AdsManager().Option = 1;
    LevelHooks::AdsManager().ShowRewardedAd();
}

void MenuManager::DailyRewardBtn()
{
    if (menuSystem && DailyRewardPanel)
        menuSystem->ShowScreen(DailyRewardPanel);
}

void MenuManager::HomeBtn()
{
    GetScenes().LoadScene(kSceneMainMenu);
}

// ---- Settings -----------------------------------------------------------------------------------

void MenuManager::Music()
{
    if (!MusicSlider)
        return;
    if (engine::AudioSource* music = SourceOn("Music Manager"))
        music->volume = MusicSlider->value();
    prefs::Set(GetStore(), keys::MusicVolume, MusicSlider->value());
}

void MenuManager::Sound()
{
    if (!SoundSlider)
        return;
    if (engine::AudioSource* sound = SourceOn("Sound Manager"))
        sound->volume = SoundSlider->value();
    prefs::Set(GetStore(), keys::SoundVolume, SoundSlider->value());
}

void MenuManager::LeftHandDrive()
{
    prefs::Set(GetStore(), keys::LeftDrive, 0);
    ShowSideOfDrive(false);
}

void MenuManager::RightHandDrive()
{
    prefs::Set(GetStore(), keys::LeftDrive, 1);
    ShowSideOfDrive(true);
}

// ---- Car store panels ---------------------------------------------------------------------------

void MenuManager::ShowPanel(engine::GameObject* shown)
{
    for (engine::GameObject* panel : {PaintPanel, RimPanel, DecalePanel})
        SetActive(panel, panel == shown);
}

void MenuManager::Paint()
{
    if (StoreCameraMovement::Instance)
        StoreCameraMovement::Instance->MovetoGenral();
    ShowPanel(PaintPanel);
}

void MenuManager::Rim()
{
    if (StoreCameraMovement::Instance)
        StoreCameraMovement::Instance->MovetoRim();
    ShowPanel(RimPanel);
}

void MenuManager::Decale()
{
    if (StoreCameraMovement::Instance)
        StoreCameraMovement::Instance->MovetoRim();
    ShowPanel(DecalePanel);
}

// ---- Customisation ------------------------------------------------------------------------------
// Each is applied to the car the store shows, which is also the car Equiped then saves: changing
// one car and saving another would paint the wrong car.

CarItem* MenuManager::CarOnDisplay() const
{
    return StoreManager::Instance ? StoreManager::Instance->ShownCar() : nullptr;
}

void MenuManager::Colour(int i)
{
    CarItem* car = CarOnDisplay();
    if (!PaintManager::Instance || !PaintManager::Instance->isUnlocked(i) || !car || !car->Unlocked)
    {
        ShowMessage(kPaintLocked);
        return;
    }
    car->Paint = i;
    ShowMessage(kPaintApplied);
    car->ChangeColour(i); // indexes without a colour are recorded and leave the body as it is
    // The newest paint is the one a level shows: a main-menu colour ("CarColor" 1..8) would paint
    // over the car's own, so it is set aside (0 is no colour for the main menu and the level).
    if (i >= 0 && i < static_cast<int>(CarItem::PaintColours().size()))
        prefs::Set(GetStore(), keys::CarColor, kCarOwnPaint);
    StoreManager::Instance->Equiped();
}

void MenuManager::Rim(int i)
{
    CarItem* car = CarOnDisplay();
    if (!RimManager::Instance || !RimManager::Instance->isUnlocked(i) || !car || !car->Unlocked)
    {
        ShowMessage(kRimLocked);
        return;
    }
    car->Rim = i;
    ShowMessage(kRimApplied);
    car->ChangeRimColour(i);
    StoreManager::Instance->Equiped();
}

void MenuManager::Sensor(int i)
{
    CarItem* car = CarOnDisplay();
    if (!SensorManager::Instance || !SensorManager::Instance->isUnlocked(i) || !car || !car->Unlocked)
    {
        ShowMessage(kSensorLocked);
        return;
    }
    if (const int value = SensorManager::SensorValue(i); value != 0)
    {
        car->Sensor = value;
        car->ShowSensors();
        ShowMessage(kSensorApplied);
    }
    StoreManager::Instance->Equiped();
}

// ---- Messages -----------------------------------------------------------------------------------

// The same rule as the level's message label: a newer message gets its own two seconds instead of
// vanishing when an older one's time runs out.
void MenuManager::ShowMessage(std::string_view msg)
{
    m_lastMessage = msg;
    if (!Message)
        return;
    Message->text = std::string(msg);
    MessageShown().SetActive(true);
    if (m_messageRoutine)
        StopCoroutine(m_messageRoutine);
    m_messageRoutine = StartCoroutine(HideMessage());
}

engine::GameObject& MenuManager::MessageShown() const
{
    return MessageBox ? *MessageBox : Message->gameObject();
}

engine::Routine MenuManager::HideMessage()
{
    co_await engine::WaitForSeconds(kMessageSeconds);
    if (Message)
        MessageShown().SetActive(false);
    m_messageRoutine = {};
}

} // namespace kerbside
