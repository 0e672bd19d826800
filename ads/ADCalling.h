#pragma once
// The ad placement per screen: screens never talk to the ad networks, they call one hook here when
// they open or close. Each hook reads its placement flag from the progress store and, when the flag
// is on ("true" or "True" exactly, nothing else), asks the ad manager for its kind of ad; several
// also send the screen's analytics event, whether or not the flag is on. The flags come from the
// remote configuration, so which screen shows which ad changes without a new build.
//
// One object for the whole run: it survives scene changes, and a later scene's duplicate destroys its
// own object. While it is the one, it is installed as the level's ad placement hook.
#include "engine/core/Behaviour.h"
#include "level/LevelHooks.h"
#include "progress/Keys.h"

#include <string_view>

namespace kerbside
{

/// Analytics events of the screens.
namespace screen_events
{
inline constexpr std::string_view kMainMenu = "MainMenuPanel";
inline constexpr std::string_view kSetting = "Settingpanel";
inline constexpr std::string_view kStore = "Store";
inline constexpr std::string_view kModeSelection = "ModeSelection";
inline constexpr std::string_view kLevelSelection = "LevelSelectionPanel";
inline constexpr std::string_view kLoading = "LoadingScreen";
inline constexpr std::string_view kPause = "GamePausePanel";
inline constexpr std::string_view kExit = "ExitPanel";
} // namespace screen_events

class ADCalling : public engine::Behaviour, public ADCallingHook
{
public:
    static inline ADCalling* _instance = nullptr;
    /// The placement object; set when the first one wakes.
    static ADCalling* instance() { return _instance; }

    /// The gameplay scene's two ad units for initializeAD (set by the builder).
    std::string levelBannerUnit;
    std::string levelRect1Unit;

    void Awake() override;
    void OnDestroy() override;

    /// Whether a placement flag is on: exactly "true" or "True".
    bool FlagOn(keys::StringKey flag) const;

    // Flag hooks, as the screens call them.
    void ZenitBanner() override;
    void MainPanel() override;
    void SettingPanel() override;
    void Store() override;
    void MapPanel() override;
    void LevelPanel() override;
    void LoadingPanel() override;
    void GameWinPanel() override;
    void GameFailPanel() override;
    void GamePausePanel() override;
    void ExitPanel() override;
    void NativeExitPanel() override;
    void NativeGameWinPanel() override;
    void NativeGameFailPanel() override;
    void NativeGamePausePanel() override;
    void NativeMainPanel() override;
    void NativeSplash() override;
    void NativeMapPanel() override;
    void NativeSettingPanel() override;
    void NativeStorePanel() override;
    void NativeLevelPanel() override;
    void NativeLoadingPanel() override;

    // Hooks that hide ads.
    void MenuBack() override;
    void Resume() override;
    void Home() override;

    /// The gameplay scene's banner and rectangle 1, made afresh.
    void initializeAD() override;

private:
    void Event(std::string_view name);
};

} // namespace kerbside
