#pragma once
// The opening and closing animations of the panels of the main menu and of the level scene. Each is
// a sequence of tweens on UI elements (moving an element's anchored position, scaling it, fading an
// image's alpha) that runs on scaled time, so a pause stops it; most closings end by deactivating
// their panel. A panel's resting place is its element's anchored position (0, 0); the scene sets the
// elements up hidden (off-screen, scale 0, alpha 0), and each closing returns them there.
//
//   AnimationManager::instance->PopUpPanelAnimation(true, popUp);   // drops in and grows
//   AnimationManager::instance->PopUpPanelAnimation(false, popUp);  // flies up, shrinks, deactivates
//
// Two things the plain rules leave to chance are settled here. A new animation of a panel stops the
// one still running on it, so a panel reopened during its closing stays open (the old closing's
// deactivation never comes). And an element the scene left unset is skipped with a log line naming
// it; the rest of the animation runs.
//
// The controller publishes itself (instance, and the level's and the controls' animation hooks) when
// its scene starts, before the first frame, not on creation: use it from scene-start work onward.
// Scene starts run in creation order, so a builder adds it before the controllers whose own scene
// start opens a panel (the main menu's opening animation).
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"
#include "level/LevelHooks.h"
#include "vehicle/DriveHooks.h"

#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class RectTransform;
} // namespace ui
} // namespace engine

namespace kerbside
{

class ControlsManager;

class AnimationManager : public engine::Behaviour, public AnimationManagerHook, public IPanelAnimationHook
{
public:
    using Element = engine::ui::RectTransform*;
    using ImageElement = engine::ui::Image*;

    /// The scene's controller, from its scene start until it goes.
    static inline AnimationManager* instance = nullptr;

    // Constant vectors (anchored positions use x and y, UI units).
    const engine::Vec3 zeroVector{0.0f, 0.0f, 0.0f};
    const engine::Vec3 oneVector{1.0f, 1.0f, 1.0f};
    const engine::Vec3 rightVector{2000.0f, 0.0f, 0.0f};
    const engine::Vec3 leftVector{-2000.0f, 0.0f, 0.0f};
    const engine::Vec3 upVector{0.0f, 2000.0f, 0.0f};
    const engine::Vec3 downVector{0.0f, -2000.0f, 0.0f};

    // Durations of the shared building blocks, seconds (scene data).
    float slideTime = 0.5f;    ///< DoSlide
    float popuptime = 0.5f;    ///< DoPopUpAnimation
    float popdowntime = 0.35f; ///< DoPopDownAnimation
    float fadeintime = 0.5f;   ///< DoImageFadeInAnimation
    float fadeouttime = 0.35f; ///< DoImageFadeOutAnimation

    // Main menu.
    Element UpBar = nullptr, ExitButton = nullptr, GuestButton = nullptr, RanksBar = nullptr,
            DownBar = nullptr, MoreButton = nullptr, SettingsButton = nullptr, ShareButton = nullptr,
            RateUsButton = nullptr, GetFreeCoinsButton = nullptr, GaradgeBar = nullptr;
    // Garage.
    Element ColorsPanel = nullptr, ColorsLocksPanel = nullptr, ApplyColorsButton = nullptr, GameAd = nullptr,
            NextButton = nullptr, PreviousButton = nullptr, GetFreeCoinsButtonGaradge = nullptr;
    // Modes.
    Element ClassicMode = nullptr, MissionsMode = nullptr, TimerMode = nullptr, ChallengeModeMode = nullptr,
            NightMode = nullptr;
    // Levels (the chapter buttons are not animated by code).
    Element Chapters = nullptr, GameAd1 = nullptr, GameAd2 = nullptr, NextChapterButton = nullptr,
            PreviousChapterButton = nullptr;
    // Rate-us.
    ImageElement RateUsPanelBG = nullptr;
    Element RateUsPanel = nullptr, Stars = nullptr;
    // Ranks.
    ImageElement RanksPanelBG = nullptr;
    Element RanksPanel = nullptr;
    // Message pop-ups.
    Element PopUpPanel = nullptr, GameplayPopUpPanel = nullptr, RandomCarPopPanel = nullptr;
    // Level result.
    Element LevelPassedPanel = nullptr;
    ImageElement LevelPassedBG = nullptr;
    Element starsLevelClear1 = nullptr, starsLevelClear2 = nullptr, starsLevelClear3 = nullptr;
    Element Grey1 = nullptr, Grey2 = nullptr, Grey3 = nullptr;
    Element NextButtonlevelclear = nullptr, getrandomcarbutton = nullptr;
    Element LevelFailedPanel = nullptr;
    ImageElement LevelFailedBG = nullptr;
    // Controls (the warning panel is moved by the control layout).
    Element TopPanel = nullptr, WarningPanel = nullptr;
    /// The control-scheme controller ControlsPanelAnimation lays out; found in the scene when unset.
    ControlsManager* controlsManager = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Panel animations: can true opens, false closes.
    void MainMenuAnimation(bool can, engine::GameObject* panel);
    void GaradgePanelAnimation(bool can, engine::GameObject* panel);
    void ModesPanelAnimation(bool can, engine::GameObject* panel);
    void LevelsPanelAnimation(bool can, engine::GameObject* panel);
    void RateUsPanelAnimation(bool can, engine::GameObject* panel);
    void RanksPanelAnimation(bool can, engine::GameObject* panel);
    void PopUpPanelAnimation(bool can, engine::GameObject* panel) override;
    void GAmeplayPopUpPanel(bool can, engine::GameObject* panel) override;
    void RandomCarPopUpAnimation(bool can, engine::GameObject* panel) override;
    void FinishlevelAnimation(bool can, engine::GameObject* panel) override;
    void FailedlevelAnimation(bool can, engine::GameObject* panel) override;

    /// Deactivates obj, then opens the main menu's modes panel again.
    void closelevelopenmodes(engine::GameObject* obj);
    /// Lays out the stored control layout, then slides TopPanel in when it is set.
    void ControlsPanelAnimation() override;
    /// Moves panel to (0, 0) over slideTime.
    void DoSlide(Element panel);
    /// Scale of panel to 0 at once, then to 1 over popuptime, out-back.
    void DoPopUpAnimation(Element panel);
    /// Scale of panel to 0 over popdowntime; then obj is deactivated.
    void DoPopDownAnimation(Element panel, engine::GameObject* obj);
    /// Alpha to 0 at once, then to 1.1 over fadeintime.
    void DoImageFadeInAnimation(ImageElement image);
    /// Alpha to 0 over fadeouttime.
    void DoImageFadeOutAnimation(ImageElement image);
    /// The sound controller's sparkle sound.
    void PlayButtonSound();
    /// Deactivates obj.
    void SetObjectFalse(engine::GameObject* obj);

    engine::ui::RectTransform* WarningPanelElement() override { return WarningPanel; }

    /// Whether an animation started for this panel is still running (for tests and the level).
    bool IsAnimating(const engine::GameObject* panel) const;

private:
    // One running animation of a panel: a new one for the same panel stops it first.
    /// The tweening library's default, used where an animation names no ease.
    static constexpr engine::Ease kDefaultEase = engine::Ease::OutQuad;

    struct Running
    {
        const engine::GameObject* panel;
        engine::TweenHandle handle;
    };

    /// A new sequence for panel, after stopping what still runs on it; tied to the panel.
    engine::Sequence& Begin(engine::GameObject* panel);
    // One tween of an element, or, when the scene left the element unset, a wait of the same length
    // (logged), so the steps after it keep their times.
    engine::Tween& Move(Element element, std::string_view field, engine::Vec2 to, float seconds,
                        engine::Ease ease = kDefaultEase);
    engine::Tween& Scale(Element element, std::string_view field, float to, float seconds,
                         engine::Ease ease = kDefaultEase);
    engine::Tween& Fade(ImageElement image, std::string_view field, float to, float seconds);
    void Activate(engine::GameObject* panel, std::string_view what);
    void Deactivate(engine::GameObject* panel);
    void PopUp(bool can, Element element, std::string_view field, engine::GameObject* panel);
    void Forget(const engine::GameObject* panel);

    std::vector<Running> m_running;
};

} // namespace kerbside
