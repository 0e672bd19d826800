#pragma once
// The main menu's controller: the opening (a loading overlay that fills in three seconds, then the
// main menu panel), the choice of a mode and a level, the practice ground, the settings, the
// four-car showroom, the ranks, rate, share, more games and quit, the first-run user-data panel, two
// rewarded-video buttons and a small message pop-up the garage and the ranks talk through.
//
// Choices of this game on top of the menu's old rules:
// - A level or the practice ground goes through the loading screen to the level.
// - The balance is lifted to 10000 coins on every visit but never lowered.
// - Level buttons are locked beyond each mode's completed-level counter; a locked one says so.
// - SetCar takes only an owned car and writes both "CarIndex" and "CarEquiped", so the level drives
//   and shows the car chosen here.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "look/Icons.h"
#include "progress/ProgressHooks.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Animator;
class Camera;
class GameObject;
class Light;
class Material;
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

/// One face of a settings switch: its sprite and tint.
struct SwitchFace
{
    kerbside::look::Sprite sprite = kerbside::look::Sprite::None;
    engine::Color color = engine::Color::White();
};

class MainManager : public engine::Behaviour
{
public:
    /// The main menu's controller while its scene is loaded (spelled as the game always has).
    static MainManager* instacne;

    // Texts and log lines.
    static constexpr std::string_view kComingSoon = "Coming Soon";
    static constexpr std::string_view kLevelLocked = "Win the level before this one to open it";
    static constexpr std::string_view kVideoNotAvailable = "Video not available right now";
    static constexpr std::string_view kCarNotOwned = "Buy this car first";
    static constexpr std::string_view kGuest = "Guest";
    static constexpr std::string_view kEventSkippedUserData = "USER_SKIPPED_DATA_ENTRY";

    static constexpr int kStartingCoins = 10000;
    static constexpr float kOpeningSeconds = 3.0f;
    static constexpr int kCarCount = 4;

    // ---- Scene references (set by the scene's builder) --------------------------------------------
    engine::GameObject* loadingPanel = nullptr;
    engine::ui::Image* loadingfillbar = nullptr;
    engine::ui::Text* loadingfillamount = nullptr;
    engine::GameObject* MainMenuPanel = nullptr;
    engine::GameObject* LevelsPanel = nullptr;
    engine::GameObject* ModesPanel = nullptr;
    engine::GameObject* QuitPanel = nullptr;
    engine::GameObject* RateUsPanel = nullptr;
    engine::GameObject* SettingsPanel = nullptr;
    engine::GameObject* GaragePanel = nullptr;
    engine::GameObject* RanksPanel = nullptr;
    engine::GameObject* RewardPanel = nullptr;
    engine::GameObject* GetDataPanel = nullptr;
    engine::GameObject* Popup = nullptr;
    engine::ui::Text* PopUpText = nullptr;
    engine::ui::Text* Coins = nullptr;
    engine::ui::Text* garageCoins = nullptr; ///< the balance again, in the showroom (the top bar hides there)
    /// Lock icons over the level buttons of each mode, one per level in level order (20, 20, 30, 30).
    std::vector<engine::GameObject*> daylocks, nightlocks, timelocks, nohitlocks;
    /// The level buttons, parallel to the lock arrays (the lock rule also makes them look locked).
    std::vector<engine::ui::Button*> daybuttons, nightbuttons, timebuttons, nohitbuttons;
    /// The levels panel's page of each mode (day, night, time, no-hit); one is shown at a time.
    std::array<engine::GameObject*, 4> levelPages{};
    engine::ui::Text* levelsTitle = nullptr; ///< the levels panel's heading, named after the mode
    engine::ui::Image* soundSwitch = nullptr;
    engine::ui::Image* musicSwitch = nullptr;
    SwitchFace onSwitch, offSwitch;
    engine::GameObject* SpeakerSound = nullptr;
    engine::GameObject* SpeakerMusic = nullptr;
    engine::GameObject* currentOrientation1 = nullptr;
    engine::GameObject* currentOrientation2 = nullptr;
    engine::GameObject* currentOrientation3 = nullptr;
    std::array<engine::GameObject*, kCarCount> cars{};
    std::array<engine::GameObject*, kCarCount> carSelctionPanels{};
    /// Each car's select button: shown only for a car the player owns (the buy button takes its place).
    std::array<engine::GameObject*, kCarCount> carSelectButtons{};
    engine::GameObject* CarParent = nullptr;
    engine::Animator* CameraAnimator = nullptr; ///< boolean "ingaradge" moves it to the garage view
    engine::ui::Image* carImage = nullptr;
    std::vector<engine::GameObject*> starsimg;      ///< the rate-us panel's five stars
    std::vector<engine::ui::Button*> rewardButtons; ///< the rank-reward buttons of ranks 2 to 9
    engine::Color dayambientColor, daysideWalk, dayDirectionLight, dayCameraColorBG;
    std::shared_ptr<engine::Material> sideWalkMAterial;
    engine::Light* directionalLight = nullptr;
    engine::Camera* mainCamera = nullptr;

    // ---- Settings of the scene --------------------------------------------------------------------
    std::string storePage;  ///< the store-page address; the app's identifier is appended
    std::string moreGames;  ///< the page of the maker's other games
    std::string shareTitle; ///< the share text's title
    /// Car names of the store list, position 0..3, whose save files say which cars are owned.
    std::array<std::string, kCarCount> carNames{"Civic", "Tesla", "Truck", "Prado"};

    int currentcar = 0; ///< the showroom car the arrows stepped to

    // ---- Lifecycle --------------------------------------------------------------------------------
    ~MainManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Levels and modes -------------------------------------------------------------------------
    /// Writes the level and its mode and goes through the loading screen to it.
    void OpenLevel(int i);
    /// Writes "Mode" for level i (nothing for a number outside 1..100).
    void SetMode(int i);
    void OpenPracticeGame();
    void ShowLevelsPanel(bool can);
    void ShowModesPanel(bool can);
    /// Opens the levels panel on the page of a mode (1 day, 3 night, 4 time, 5 no-hit).
    void ShowModeLevels(int mode);
    /// The mode whose page of levels is shown (1 day when none was chosen).
    int ShownMode() const { return m_shownMode; }
    /// Whether level i can be played: its place in its mode is at most that mode's counter.
    bool IsLevelOpen(int i) const;
    /// What a level button does: a locked level says so, an open one starts.
    void LevelButton(int i);
    /// Levels beyond the four counters (lock icons minus the counters' sum), as the ad rule counts.
    int LockedLevelCount() const;

    // ---- Panels -----------------------------------------------------------------------------------
    void ShowSettingsPanel(bool can);
    void ShowQuitPanel(bool can);
    void QuitApplication();
    void ShowRateUsPanel(bool can);
    void SetStars(int stars);
    void RateUs();
    void Share();
    void More();
    void ShowRanksPanel(bool can);
    void ShowGaradgePanel(bool can);
    /// Loads the garage menu scene.
    void OpenGarage();
    void ShowMainMenuPanel();
    void ShowPopUp(bool can);
    void SetPopUpText(std::string_view text);
    void CommingSoon();
    void ShowRewardPopUp(kerbside::look::Sprite rewardImage);
    void CloseRewardPopup();
    void SkipUserData();
    /// The back key or Escape: closes the top panel, or offers to quit from the main menu.
    void Back();

    // ---- Showroom ---------------------------------------------------------------------------------
    void ChangeCar(int i);
    /// Car 1..4, when owned, becomes the car the levels use; then the garage closes in every case.
    void SetCar(int i);
    /// Chooses the showroom car the arrows stepped to.
    void SetShownCar() { SetCar(currentcar + 1); }
    void SetCarsFalse();
    void SetCarTrue();
    void SetCurrentCar();
    /// Whether main-menu car 1..4 is owned (car 1 always is).
    bool IsCarOwned(int carIndex) const;
    /// Shows each car's select button only when the car is owned (after a purchase, say).
    void RefreshSelectButtons();

    // ---- Coins, settings, videos ------------------------------------------------------------------
    void Setcoins();
    void BuyCoins(int coinsamount);
    void setMusic(int i);
    void setSound(int i);
    void ToggleMusic();
    void ToggleSound();
    void SetOrientation(int i);
    void WatchVideo();
    void UnlockNextLevel_btn();
    /// The grant of the next-level video: one more level of the shown mode opens.
    void UnlockNextLevel();
    /// Shows each level's lock from its mode's counter.
    void UnlockLevels();
    void SetEnviorment();
    /// Ends the loading overlay (it starts no level).
    void StartLevel();

    // ---- For the scene's own wiring and tests -----------------------------------------------------
    /// Called whenever a panel opens or closes (the keyboard focus follows the top panel).
    std::function<void()> onPanelsChanged;
    /// The panel the player sees on top (null during the opening).
    engine::GameObject* TopPanel() const;

private:
    // What the garages, the ranks and the panel animations reach the menu through.
    class Hooks final : public IMainMenuHooks
    {
    public:
        explicit Hooks(MainManager& menu) : m_menu(menu) {}
        void SetPopUpText(std::string_view text) override { m_menu.SetPopUpText(text); }
        void ShowPopUp(bool can) override { m_menu.ShowPopUp(can); }
        void Setcoins() override { m_menu.Setcoins(); }
        void BuyCoins(int coins) override { m_menu.BuyCoins(coins); }
        engine::GameObject* ModesPanel() override { return m_menu.ModesPanel; }
        bool UnlockNextLevel() override
        {
            m_menu.UnlockNextLevel();
            return true;
        }

    private:
        MainManager& m_menu;
    };

    engine::Routine ModesAdLater();
    void StartOpening();
    void RequestVideo(int rewardKind);
    void RefreshRewardButtons();
    void ShowLockState(int mode);
    void PanelsChanged();
    void Say(std::string_view text);
    int CarIndexRead() const;

    Hooks m_hooks{*this};
    int m_shownMode = 1;
    bool m_opening = false;
};

} // namespace kerbside
