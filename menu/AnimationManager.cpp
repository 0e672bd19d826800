/*
 * Builds and runs the tween sequences that open and close the menu and level panels. A panel
 * method normally asks Begin for a sequence, fills it with tweens from Move, Scale and Fade, and
 * on closing hangs the panel's deactivation on the completion of the sequence or of its shrink.
 * Begin records each sequence made for a non-null panel in m_running, which Forget uses to stop it
 * and IsAnimating to report on it. The Do... helpers start their tweens directly and leave no
 * record there. Start publishes the controller to the hooks other code calls it through, and
 * OnDestroy withdraws it.
 */
#include "menu/AnimationManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "progress/ProgressHooks.h"
#include "vehicle/ControlsManager.h"

#include <algorithm>
#include <string>

namespace kerbside
{
namespace
{
constexpr std::string_view kLogTag = "AnimationManager";
using engine::Ease;
using engine::Vec2;
using engine::Vec3;

// Every position in the family's table: resting places and the hidden places the closings fly to.
constexpr Vec2 kRest{0.0f, 0.0f};
// The 2000 units exceed the 1920 x 1080 canvas in both directions, so an element whose resting
// place is on screen ends up outside it.
constexpr Vec2 kRight{2000.0f, 0.0f};
constexpr Vec2 kLeft{-2000.0f, 0.0f};
constexpr Vec2 kUp{0.0f, 2000.0f};
constexpr Vec2 kDown{0.0f, -2000.0f};
// The classic mode element uses a shorter trip than the shared hidden places, 1200 units to the
// left.
constexpr Vec2 kClassicModeAway{-1200.0f, 0.0f};
// Images fade in to 1.1, as designed; a graphic's alpha is clamped to 1, so they are fully opaque a
// little before the fade's end.
constexpr float kFadedIn = 1.1f;
// The finished panel's next button rests a little larger than the others.
constexpr float kNextButtonScale = 1.6134f;
constexpr float kRanksPanelScale = 1.208f;
// A reservation, not a limit: with more entries than this the vector still grows, but that Begin
// call allocates.
constexpr size_t kRunningCapacity = 32;

// Takes the field's name as text because a null pointer cannot say which scene element it stood
// for.
void LogUnset(std::string_view field)
{
    engine::Log::Warning(kLogTag, std::string(field) + " is not set; its animation step is skipped");
}
} // namespace

// [SECTION] Lifecycle -------------------------------------------------------------------------------

void AnimationManager::Awake()
{
    // A frame of a running animation must not allocate; starting one may.
    m_running.reserve(kRunningCapacity);
}

// The assignments are unconditional, so when two controllers start, the later one becomes the
// current one.
void AnimationManager::Start()
{
    instance = this;
    LevelHooks::InstallAnimationManager(this);
    DriveHooks::animation = this;
}

// Clears instance and the drive hook only while they still point here, so the late destruction of
// an old scene's controller does not unpublish the one that replaced it.
void AnimationManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
    // The class has several bases, so the address of its AnimationManagerHook part need not equal
    // this; the cast names the part that is meant.
    LevelHooks::Uninstall(static_cast<AnimationManagerHook*>(this));
    if (DriveHooks::animation == this)
        DriveHooks::animation = nullptr;
}

// [SECTION] Building blocks --------------------------------------------------------------------------

void AnimationManager::Forget(const engine::GameObject* panel)
{
    engine::TweenManager& tweens = GetTweens();
    for (const Running& r : m_running)
    {
        // Killing comes before erasing because the entry holds the only handle kept here to the
        // running sequence.
        if (r.panel == panel)
            tweens.Kill(r.handle);
    }
    // Also drops finished entries of other panels, which is what keeps the list short. For
    // example, with A running and B finished, a Begin for A removes both entries and then adds one
    // new entry for A. Panel pointers are only compared here, not dereferenced.
    std::erase_if(m_running,
                  [&](const Running& r) { return r.panel == panel || !tweens.IsActive(r.handle); });
}

// A null panel still gets a working sequence, but it has no target and no entry in m_running, so a
// later Begin cannot stop it. Callers add their steps to the returned reference straight away.
engine::Sequence& AnimationManager::Begin(engine::GameObject* panel)
{
    // The old animation of this panel stops where it is, before its completion (a closing's
    // deactivation) can undo what the new one does.
    if (panel)
        Forget(panel);
    engine::Sequence& seq = GetTweens().CreateSequence();
    if (panel)
    {
        seq.SetTarget(panel);
        m_running.push_back({panel, seq.Handle()});
    }
    return seq;
}

// Asks the tween manager as well as the list, because the entry of a finished sequence stays in
// m_running until the next Begin with a non-null panel prunes it.
bool AnimationManager::IsAnimating(const engine::GameObject* panel) const
{
    return std::any_of(m_running.begin(), m_running.end(),
                       [&](const Running& r) { return r.panel == panel && GetTweens().IsActive(r.handle); });
}

// Returns a tween in either case, so callers can append, join or add a completion without checking
// the element. With the element unset, a 0.3 second move becomes a 0.3 second wait and the next
// step still starts on time.
engine::Tween& AnimationManager::Move(Element element, std::string_view field, Vec2 to, float seconds,
                                      Ease ease)
{
    if (!element)
    {
        LogUnset(field);
        return GetTweens().Delay(seconds);
    }
    return engine::ui::TweenAnchorPos(*element, to, seconds).SetEase(ease);
}

engine::Tween& AnimationManager::Scale(Element element, std::string_view field, float to, float seconds,
                                       Ease ease)
{
    if (!element)
    {
        LogUnset(field);
        return GetTweens().Delay(seconds);
    }
    return engine::ui::TweenScale(*element, Vec3(to), seconds).SetEase(ease);
}

// Takes no ease, unlike Move and Scale: fades built through it use the default one.
engine::Tween& AnimationManager::Fade(ImageElement image, std::string_view field, float to, float seconds)
{
    if (!image)
    {
        LogUnset(field);
        return GetTweens().Delay(seconds);
    }
    return engine::ui::TweenAlpha(*image, to, seconds).SetEase(kDefaultEase);
}

// Reports a null panel, whereas Deactivate ignores one silently; a closing with a null panel
// therefore just plays its tweens.
void AnimationManager::Activate(engine::GameObject* panel, std::string_view what)
{
    if (panel)
        panel->SetActive(true);
    else
        LogUnset(what);
}

void AnimationManager::Deactivate(engine::GameObject* panel)
{
    if (panel)
        panel->SetActive(false);
}

void AnimationManager::DoSlide(Element panel)
{
    Move(panel, "DoSlide panel", kRest, slideTime);
}

// The scale is set to 0 first so the growth starts from nothing, whatever scale the panel was left
// at. Out-back overshoots 1 a little before settling.
void AnimationManager::DoPopUpAnimation(Element panel)
{
    if (!panel)
        return LogUnset("DoPopUpAnimation panel");
    panel->transform().SetLocalScale(Vec3(0.0f));
    engine::ui::TweenScale(*panel, Vec3(1.0f), popuptime).SetEase(Ease::OutBack);
}

// panel is the element that shrinks and obj the object switched off afterwards; they may differ.
// The tween is not recorded under obj, so IsAnimating does not report it and a later Begin for obj
// does not stop it.
void AnimationManager::DoPopDownAnimation(Element panel, engine::GameObject* obj)
{
    if (!panel)
    {
        // Without the element there is nothing to shrink, but the panel still closes.
        LogUnset("DoPopDownAnimation panel");
        return Deactivate(obj);
    }
    engine::ui::TweenScale(*panel, Vec3(0.0f), popdowntime).OnComplete([this, obj] { Deactivate(obj); });
}

void AnimationManager::DoImageFadeInAnimation(ImageElement image)
{
    if (!image)
        return LogUnset("DoImageFadeInAnimation image");
    image->SetAlpha(0.0f);
    engine::ui::TweenAlpha(*image, kFadedIn, fadeintime);
}

void AnimationManager::DoImageFadeOutAnimation(ImageElement image)
{
    Fade(image, "DoImageFadeOutAnimation image", 0.0f, fadeouttime);
}

void AnimationManager::PlayButtonSound()
{
    LevelHooks::SoundManager().PlaySparkleSound();
}

void AnimationManager::SetObjectFalse(engine::GameObject* obj)
{
    Deactivate(obj);
}

// [SECTION] Pop-ups ----------------------------------------------------------------------------------

// The message pop-ups drop into place while growing, and leave flying up while shrinking: 2000 units
// above at scale 0 is where the next opening starts from.
void AnimationManager::PopUp(bool can, Element element, std::string_view field, engine::GameObject* panel)
{
    // Begin runs for both directions, so an opening cancels a closing still in flight and the
    // other way round.
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        Activate(panel, "pop-up panel object");
        // Move and Scale are joined over the same 0.5 seconds, so position and size arrive
        // together. An unset element is logged twice, once by each.
        seq.Append(Move(element, field, kRest, 0.5f, Ease::OutBack));
        seq.Join(Scale(element, field, 1.0f, 0.5f, Ease::OutBack));
    }
    else
    {
        seq.Append(Move(element, field, kUp, 0.35f, Ease::OutBack));
        seq.Join(Scale(element, field, 0.0f, 0.35f, Ease::OutBack));
        // Set on the whole sequence, so the panel stays active until both tweens end after 0.35
        // seconds. With the element unset, the two waits take the same time and the panel still
        // closes.
        seq.OnComplete([this, panel] { Deactivate(panel); });
    }
}

// The three message pop-ups differ only in the element they animate; panel is the object switched
// on and off, and the key under which the animation is recorded.
void AnimationManager::PopUpPanelAnimation(bool can, engine::GameObject* panel)
{
    PopUp(can, PopUpPanel, "PopUpPanel", panel);
}

void AnimationManager::GAmeplayPopUpPanel(bool can, engine::GameObject* panel)
{
    PopUp(can, GameplayPopUpPanel, "GameplayPopUpPanel", panel);
}

void AnimationManager::RandomCarPopUpAnimation(bool can, engine::GameObject* panel)
{
    PopUp(can, RandomCarPopPanel, "RandomCarPopPanel", panel);
}

// [SECTION] Main menu panels -------------------------------------------------------------------------

void AnimationManager::MainMenuAnimation(bool can, engine::GameObject* panel)
{
    // The main menu never closes by animation.
    if (!can)
        return;
    // Comes after the check above, so a call with can false leaves a running opening untouched.
    engine::Sequence& seq = Begin(panel);
    Activate(panel, "main menu panel object");
    seq.Append(Move(UpBar, "UpBar", kRest, 0.3f));
    seq.Append(Move(ExitButton, "ExitButton", kRest, 0.3f));
    seq.Append(Move(GuestButton, "GuestButton", kRest, 0.3f));
    seq.Append(Move(RanksBar, "RanksBar", kRest, 0.3f));
    seq.Append(Move(DownBar, "DownBar", kRest, 0.3f));
    // Five single steps of 0.3 seconds come before this one, so the pair starts at 1.5 seconds.
    seq.Append(Move(MoreButton, "MoreButton", kRest, 0.3f));
    seq.Join(Move(SettingsButton, "SettingsButton", kRest, 0.3f));
    seq.Append(Move(ShareButton, "ShareButton", kRest, 0.3f));
    seq.Join(Move(RateUsButton, "RateUsButton", kRest, 0.3f));
    // Starts at 2.1 seconds, after seven steps of 0.3. The move bounces for 0.3 seconds while the
    // joined scale takes 0.5, so the button is still growing when it has arrived.
    seq.Append(Move(GetFreeCoinsButton, "GetFreeCoinsButton", kRest, 0.3f, Ease::OutBounce));
    seq.Join(Scale(GetFreeCoinsButton, "GetFreeCoinsButton", 1.0f, 0.5f));
    seq.Append(Move(GaradgeBar, "GaradgeBar", kRest, 0.3f));
}

void AnimationManager::GaradgePanelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        Activate(panel, "garage panel object");
        // Opens in three stages of 0.5 seconds: the colour elements and GameAd, then the two
        // arrows, then the coins button, 1.5 seconds in all.
        seq.Append(Move(ColorsPanel, "ColorsPanel", kRest, 0.5f));
        seq.Join(Move(ColorsLocksPanel, "ColorsLocksPanel", kRest, 0.5f));
        seq.Join(Move(ApplyColorsButton, "ApplyColorsButton", kRest, 0.5f));
        seq.Join(Move(GameAd, "GameAd", kRest, 0.5f));
        seq.Append(Move(NextButton, "NextButton", kRest, 0.5f, Ease::OutBounce));
        seq.Join(Move(PreviousButton, "PreviousButton", kRest, 0.5f, Ease::OutBounce));
        seq.Append(Move(GetFreeCoinsButtonGaradge, "GetFreeCoinsButtonGaradge", kRest, 0.5f));
        return;
    }
    seq.Append(Move(ColorsPanel, "ColorsPanel", kRight, 0.5f));
    seq.Join(Move(ColorsLocksPanel, "ColorsLocksPanel", kRight, 0.5f));
    seq.Join(Move(ApplyColorsButton, "ApplyColorsButton", kRight, 0.5f));
    seq.Join(Move(GameAd, "GameAd", kRight, 0.5f));
    seq.Join(Move(NextButton, "NextButton", kRight, 0.5f));
    seq.Join(Move(GetFreeCoinsButtonGaradge, "GetFreeCoinsButtonGaradge", kRight, 0.5f));
    // Everything leaves at once in 0.5 seconds; the previous button alone goes left, while the
    // others go right.
    seq.Join(Move(PreviousButton, "PreviousButton", kLeft, 0.5f));
    seq.OnComplete([this, panel] { Deactivate(panel); });
}

void AnimationManager::ModesPanelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        Activate(panel, "modes panel object");
        // One mode after another, five steps of 0.35 seconds, so the last arrives at 1.75 seconds.
        seq.Append(Move(TimerMode, "TimerMode", kRest, 0.35f));
        seq.Append(Move(ChallengeModeMode, "ChallengeModeMode", kRest, 0.35f));
        seq.Append(Move(NightMode, "NightMode", kRest, 0.35f));
        seq.Append(Move(ClassicMode, "ClassicMode", kRest, 0.35f));
        seq.Append(Move(MissionsMode, "MissionsMode", kRest, 0.35f));
        return;
    }
    seq.Append(Move(ClassicMode, "ClassicMode", kClassicModeAway, 0.5f));
    seq.Join(Move(TimerMode, "TimerMode", kRight, 0.5f));
    seq.Join(Move(ChallengeModeMode, "ChallengeModeMode", kRight, 0.5f));
    seq.Join(Move(NightMode, "NightMode", kDown, 0.5f));
    // Appended rather than joined: the missions element leaves only after the other four are gone,
    // which puts the deactivation at 1 second.
    seq.Append(Move(MissionsMode, "MissionsMode", kDown, 0.5f));
    seq.OnComplete([this, panel] { Deactivate(panel); });
}

void AnimationManager::LevelsPanelAnimation(bool can, engine::GameObject* panel)
{
    // The caller activates the levels panel; closing it brings the modes panel back.
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        seq.Append(Scale(Chapters, "Chapters", 1.0f, 0.5f, Ease::OutBack));
        seq.Append(Move(GameAd1, "GameAd1", kRest, 0.5f));
        seq.Join(Move(GameAd2, "GameAd2", kRest, 0.5f));
        return;
    }
    // The opening in reverse: the ads leave first, then the chapters shrink. The switch to the
    // modes panel waits for both steps, 1 second in all.
    seq.Append(Move(GameAd1, "GameAd1", kRight, 0.5f));
    seq.Join(Move(GameAd2, "GameAd2", kRight, 0.5f));
    seq.Append(Scale(Chapters, "Chapters", 0.0f, 0.5f));
    // If a new animation of the levels panel stops this one, the callback does not run, so the
    // modes panel is not opened over a reopened levels panel.
    seq.OnComplete([this, panel] { closelevelopenmodes(panel); });
}

void AnimationManager::RateUsPanelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        Activate(panel, "rate-us panel object");
        seq.Append(Fade(RateUsPanelBG, "RateUsPanelBG", kFadedIn, 0.5f));
        seq.Join(Scale(RateUsPanel, "RateUsPanel", 1.0f, 0.5f));
        // The stars start only once the backdrop and panel are done, at 0.5 seconds.
        seq.Append(Scale(Stars, "Stars", 1.0f, 0.5f));
        return;
    }
    seq.Append(Fade(RateUsPanelBG, "RateUsPanelBG", 0.0f, 0.5f));
    seq.Join(Scale(RateUsPanel, "RateUsPanel", 0.0f, 0.5f));
    seq.Append(Scale(Stars, "Stars", 0.0f, 0.5f));
    seq.OnComplete([this, panel] { Deactivate(panel); });
}

void AnimationManager::RanksPanelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    if (can)
    {
        Activate(panel, "ranks panel object");
        seq.Append(Fade(RanksPanelBG, "RanksPanelBG", 1.0f, 0.5f));
        seq.Join(Scale(RanksPanel, "RanksPanel", kRanksPanelScale, 0.5f));
        return;
    }
    seq.Append(Fade(RanksPanelBG, "RanksPanelBG", 0.0f, 0.5f));
    // The deactivation hangs on the scale tween here, not on the sequence. It also works with
    // RanksPanel unset, since Scale then returns a wait that completes after the same 0.5 seconds.
    seq.Join(Scale(RanksPanel, "RanksPanel", 0.0f, 0.5f).OnComplete([this, panel] { Deactivate(panel); }));
}

// Closes obj before looking for the modes panel, so obj is gone even when there is none to open.
// The modes opening is recorded under its own panel and can be stopped separately.
void AnimationManager::closelevelopenmodes(engine::GameObject* obj)
{
    Deactivate(obj);
    engine::GameObject* modes = ProgressHooks::MainMenu().ModesPanel();
    if (!modes)
    {
        LogUnset("the main menu's ModesPanel");
        return;
    }
    ModesPanelAnimation(true, modes);
}

// [SECTION] Level scene ------------------------------------------------------------------------------

void AnimationManager::FinishlevelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    // Insert at 0 starts shrink and fade together. Only the shrink triggers the deactivation, so a
    // fadeouttime longer than popdowntime (both 0.35 by default) would still be running when the
    // panel goes.
    if (!can)
    {
        // The panel shrinks away and goes when the shrink ends; the backdrop fades alongside.
        if (LevelPassedPanel)
            seq.Insert(0.0f, engine::ui::TweenScale(*LevelPassedPanel, Vec3(0.0f), popdowntime)
                                 .OnComplete([this, panel] { Deactivate(panel); }));
        else
        {
            LogUnset("LevelPassedPanel");
            // With no element to shrink there is no completion to wait for, so the panel closes at
            // once.
            Deactivate(panel);
        }
        seq.Insert(0.0f, Fade(LevelPassedBG, "LevelPassedBG", 0.0f, fadeouttime));
        return;
    }
    // The caller activates the panel. Each star lands with a sparkle, one every half second; then the
    // greys slide in and the buttons grow. 3.25 seconds in all.
    seq.Append(Scale(starsLevelClear1, "starsLevelClear1", 1.0f, 0.5f, Ease::OutBounce)
                   .OnComplete([this] { PlayButtonSound(); }));
    // Runs from 0.5 to 1 second, so its sparkle sounds at 1 second; the first sounds at 0.5 and
    // the third at 1.5.
    seq.Append(Scale(starsLevelClear2, "starsLevelClear2", 1.0f, 0.5f, Ease::OutBounce)
                   .OnComplete([this] { PlayButtonSound(); }));
    seq.Append(Scale(starsLevelClear3, "starsLevelClear3", 1.0f, 0.5f, Ease::OutBounce)
                   .OnComplete([this] { PlayButtonSound(); }));
    seq.Append(Move(Grey1, "Grey1", kRest, 0.25f, Ease::OutBack));
    seq.Append(Move(Grey2, "Grey2", kRest, 0.25f, Ease::OutBack));
    seq.Append(Move(Grey3, "Grey3", kRest, 0.25f, Ease::OutBack));
    // Starts at 2.25 seconds, after three stars of 0.5 and three greys of 0.25, and ends at 3.25.
    seq.Append(Scale(NextButtonlevelclear, "NextButtonlevelclear", kNextButtonScale, 1.0f, Ease::OutBack));
    seq.Join(Scale(getrandomcarbutton, "getrandomcarbutton", 1.0f, 1.0f, Ease::OutBack));
    // The panel's pop and the backdrop's fade run alongside from the start; they are part of the same
    // sequence only so that a closing stops them too.
    if (LevelPassedPanel)
    {
        LevelPassedPanel->transform().SetLocalScale(Vec3(0.0f));
        seq.Insert(0.0f, Scale(LevelPassedPanel, "LevelPassedPanel", 1.0f, popuptime, Ease::OutBack));
    }
    else
        LogUnset("LevelPassedPanel");
    // Needs its own null check because it touches the image directly; the unset case is logged by
    // the Fade below.
    if (LevelPassedBG)
        LevelPassedBG->SetAlpha(0.0f);
    // With the out-quad ease the image is opaque after about 70% of the time: 1.1 x (1 - 0.3 x
    // 0.3) is about 1.0, reached near 0.35 of the default 0.5 seconds.
    seq.Insert(0.0f, Fade(LevelPassedBG, "LevelPassedBG", kFadedIn, fadeintime));
}

// Works like FinishlevelAnimation without the stars, greys and buttons: panel and backdrop run
// side by side from 0, so with the default times the opening takes 0.5 seconds. The opening does
// not activate the panel itself.
void AnimationManager::FailedlevelAnimation(bool can, engine::GameObject* panel)
{
    engine::Sequence& seq = Begin(panel);
    if (!can)
    {
        if (LevelFailedPanel)
            seq.Insert(0.0f, engine::ui::TweenScale(*LevelFailedPanel, Vec3(0.0f), popdowntime)
                                 .OnComplete([this, panel] { Deactivate(panel); }));
        else
        {
            LogUnset("LevelFailedPanel");
            Deactivate(panel);
        }
        seq.Insert(0.0f, Fade(LevelFailedBG, "LevelFailedBG", 0.0f, fadeouttime));
        return;
    }
    if (LevelFailedPanel)
    {
        LevelFailedPanel->transform().SetLocalScale(Vec3(0.0f));
        seq.Insert(0.0f, Scale(LevelFailedPanel, "LevelFailedPanel", 1.0f, popuptime, Ease::OutBack));
    }
    else
        LogUnset("LevelFailedPanel");
    if (LevelFailedBG)
        LevelFailedBG->SetAlpha(0.0f);
    seq.Insert(0.0f, Fade(LevelFailedBG, "LevelFailedBG", kFadedIn, fadeintime));
}

void AnimationManager::ControlsPanelAnimation()
{
    // The scene search runs on each call while the field is unset, as its result is not stored.
    ControlsManager* controls = controlsManager ? controlsManager : FindObjectOfType<ControlsManager>();
    if (controls)
        controls->SetOrientation();
    else
        LogUnset("the control-scheme controller");
    // Checked here so that an unset TopPanel is passed over quietly; DoSlide would log it.
    if (TopPanel)
        DoSlide(TopPanel);
}

} // namespace kerbside
