#pragma once
// The garage menu: its screens on the scene's screen stack (main screen, car store with the paint,
// rim and decal panels, mode and level screens, settings, exit, loading, more-games, about), the
// coin and gem balances, level buttons opened by "LevelClear" with the hard levels behind 25 of
// them, side of drive, music and sound volumes, the paint, rim and sensor applied to the car on
// display, a two-second message line and the back key.
//
// The level buttons: `Levels` holds the normal screen's buttons (levels 1..25) followed by the hard
// screen's (26..50), so one "LevelClear" count opens both lists in level order.
#include "engine/core/Behaviour.h"
#include "garage/MenuHooks.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioSource;
class ProgressStore;
class GameObject;
} // namespace engine
namespace engine::ui
{
class Button;
class Scrollbar;
class Slider;
class Text;
class Toggle;
} // namespace engine::ui

namespace kerbside
{

class CarItem;
class MenuScreen;
class MenuSystem;

class MenuManager : public engine::Behaviour, public IGarageMenuHooks
{
public:
    /// The scene's garage menu, set on creation.
    static MenuManager* Instance;

    // The game's own texts.
    static constexpr std::string_view kPaintLocked = "Paint or Car is Locked";
    static constexpr std::string_view kPaintApplied = "Color Has been Applied";
    static constexpr std::string_view kRimLocked = "Rim is Locked";
    static constexpr std::string_view kRimApplied = "Rim Has been Applied";
    static constexpr std::string_view kSensorLocked = "Sensor is Locked";
    static constexpr std::string_view kSensorApplied = "Sensor Has been Applied";
    /// Seconds a message stays on the line; a newer message gets its own full time.
    static constexpr float kMessageSeconds = 2.0f;
    /// Levels on each of the two level screens.
    static constexpr int kLevelsPerScreen = 25;

    // Scene references.
    engine::ui::Text* Message = nullptr; ///< the message line; on only while a message shows
    engine::GameObject* MessageBox =
        nullptr;                       ///< shown and hidden with the message (its backing); null: the label
    engine::ui::Text* coins = nullptr; ///< "Coins" balance
    engine::ui::Text* gems = nullptr;  ///< "gems" balance
    std::vector<engine::ui::Button*> Levels;       ///< level buttons in level order (normal, then hard)
    engine::ui::Button* HardMode = nullptr;        ///< opens the hard level screen
    engine::ui::Scrollbar* NormalSlider = nullptr; ///< scroll position of the normal level screen
    engine::ui::Scrollbar* HardSlider = nullptr;   ///< scroll position of the hard level screen
    engine::ui::Toggle* LeftToggle = nullptr;      ///< left-hand drive
    engine::ui::Toggle* RightToggle = nullptr;     ///< right-hand drive
    engine::ui::Slider* MusicSlider = nullptr;     ///< music volume, 0..1
    engine::ui::Slider* SoundSlider = nullptr;     ///< sound volume, 0..1
    engine::GameObject* PaintPanel = nullptr;      ///< car store: paints
    engine::GameObject* RimPanel = nullptr;        ///< car store: rims
    engine::GameObject* DecalePanel = nullptr;     ///< car store: decals (the sensors)
    engine::GameObject* MainGarage = nullptr;      ///< the showroom set-up of the main screen
    engine::GameObject* StoreGarage = nullptr;     ///< the set-up of the car store
    engine::GameObject* MainCamera = nullptr;      ///< the main screen's camera

    // Settings the builder copies from the game's settings file.
    std::string storePageAddress; ///< followed by the app's identifier
    std::string shareTitle;       ///< the title handed to the share sheet

    // Screens, looked up by name when the scene starts.
    MenuSystem* menuSystem = nullptr;
    MenuScreen* mainMenu = nullptr;
    MenuScreen* GenralSetting = nullptr;
    MenuScreen* ModePanel = nullptr;
    MenuScreen* LevelPanelNormal = nullptr;
    MenuScreen* LevelPanelThunder = nullptr;
    MenuScreen* CarStore = nullptr;
    MenuScreen* ExitPanel = nullptr;
    MenuScreen* LoadingPanel = nullptr;
    MenuScreen* SettingPanel = nullptr;
    MenuScreen* MoreGamePanel = nullptr;
    MenuScreen* AboutUSPanel = nullptr;
    MenuScreen* DailyRewardPanel = nullptr; ///< "DailyRewardPanel": the daily reward's claim
    MenuScreen* SensitivityPanel = nullptr; ///< no screen fills it
    MenuScreen* GraphicsSetting = nullptr;  ///< no screen fills it

    // Buttons.
    void Playbtn();
    void CarStoreBtn();
    void Modebtn();
    /// 0: the normal level screen, 1: the hard one; other values do nothing.
    void ShowLevels(int i);
    void MoveSlider(engine::ui::Scrollbar* slider);
    void MoveSliderHard(engine::ui::Scrollbar* slider);
    /// Starts a level, or the tutorial while it has not been played.
    void laodlevel(int level);
    void BackBtn();
    void Exitbtn();
    void Quit();
    void Setting();
    void MoreBtn();
    void AboutUS();
    void OpenLink(const std::string& URL);
    void Ratebtn();
    void Share();
    void FreeCoins();
    void Music();
    void Sound();
    void LeftHandDrive();
    void RightHandDrive();
    void Paint();
    void Rim();
    void Decale();
    /// Shows the daily reward's screen.
    void DailyRewardBtn();
    /// Back to the main menu scene.
    void HomeBtn();

    // Customisation of the car on display.
    void Colour(int i);
    void Rim(int i);
    void Sensor(int i) override;
    void ShowMessage(std::string_view msg) override;

    /// The volumes the sliders start at: the stored ones, or on a fresh install the main menu's
    /// switches (on unless switched off there).
    static float StoredMusicVolume(const engine::ProgressStore& store);
    static float StoredSoundVolume(const engine::ProgressStore& store);

    /// The car the store shows, or null without a store.
    CarItem* CarOnDisplay() const;
    /// The last message shown ("" until one is).
    const std::string& LastMessage() const { return m_lastMessage; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~MenuManager() override;

private:
    void LookUpScreens();
    void OpenLevelButtons();
    void ShowSideOfDrive(bool right);
    engine::AudioSource* SourceOn(std::string_view objectName) const;
    void SetUpGarage();
    bool Showing(const MenuScreen* screen) const;
    engine::Routine HideMessage();
    engine::GameObject& MessageShown() const;
    void ShowPanel(engine::GameObject* shown);

    engine::RoutineHandle m_messageRoutine{};
    std::string m_lastMessage;
};

} // namespace kerbside
