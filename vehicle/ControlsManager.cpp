/*
 * Runs the driving screen's controls: steering layout, engine switch, pop-ups and temporary cars.
 * A layout change sets CarUserControl's steering source together with the visible wheel or
 * buttons, so the two agree. Pop-ups go through DriveHooks when its animation is set and are
 * otherwise shown or hidden directly. The random-car offer ends by storing the chosen car and
 * moving to the next level.
 */
#include "vehicle/ControlsManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "progress/Keys.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/DriveHooks.h"
#include "vehicle/UserInput.h"

#include <chrono>
#include <utility>

namespace kerbside
{

namespace
{
void Show(engine::GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

void ShowAll(const std::vector<engine::GameObject*>& objects, bool shown)
{
    for (engine::GameObject* o : objects)
        Show(o, shown);
}

void Scale(engine::GameObject* o, const engine::Vec3& s)
{
    if (o)
        o->transform().SetLocalScale(s);
}

// Each panel's own anchor goes into its target, so panels anchored differently can share one
// centreX. The vertical target is 0 for them all.
void Slide(const std::vector<engine::ui::RectTransform*>& panels, float centreX, float seconds)
{
    for (engine::ui::RectTransform* panel : panels)
    {
        if (panel)
            engine::ui::TweenAnchorPos(
                *panel, {ControlsManager::AnchoredTarget(centreX, panel->anchorMin.x), 0.0f}, seconds);
    }
}
} // namespace

void ControlsManager::Awake()
{
    instance = this;
    // Seeded from the clock so that the random car differs from run to run.
    random.seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Show(neutralcarsound, false);
    Show(StopControlsPanel, true);
    // Here true means the engine is stopped and the next switch will start it, the opposite of
    // UserInput's engine flag.
    engine = true;
    Show(offImage, false);
    Show(onImage, true);
    // The right-hand panel's faces are left as the scene has them.
    Show(RandomCarPopUp, false);
}

void ControlsManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void ControlsManager::Start()
{
    // A reference that is already set is kept; the scene search is only a fallback, repeated in
    // SwitchEngine if this one finds nothing.
    if (!userInput)
        userInput = GetScene().FindObjectOfType<UserInput>(true);
    SetOrientation();
}

void ControlsManager::Update()
{
    // The desktop's engine key goes through the same switch as the on-screen button.
    if (GetInput().GetKeyDown(engine::Key::E))
        SwitchEngine();
    for (auto [button, panel] :
         {std::pair{EngineButtonLeft, DrivePanelLeft}, std::pair{EngineButtonRight, DrivePanelRight}})
    {
        // activeInHierarchy also covers a panel hidden through a parent, so the button disappears
        // with it. The comparison limits SetActive calls to frames where the state changes.
        if (button && panel && button->activeSelf() != panel->activeInHierarchy())
            button->SetActive(panel->activeInHierarchy());
    }
}

// ---- Layouts -------------------------------------------------------------------------------------

bool ControlsManager::ApplyLayout(int layout)
{
    // Layouts count from 1 and rows from 0, so layout 1 uses row 0. A number outside the table
    // changes nothing, and the false result stops callers from marking a choice.
    if (layout < 1 || layout > static_cast<int>(kLayouts.size()))
        return false;
    const Layout& row = kLayouts[static_cast<size_t>(layout - 1)];
    if (carUserControlscript)
    {
        carUserControlscript->Digitialinput = row.digital;
        // Button steering keeps its last value, so without this reset a turn made on the wheel
        // would carry on after the change to buttons.
        carUserControlscript->h = 0.0f;
    }
    Slide(leftpanel, row.leftX, kPanelSeconds);
    Slide(rightpanel, row.rightX, kPanelSeconds);
    // The wheel lets go of the axis when it is hidden, so nothing steers from a stale value.
    ShowAll(steeringwheel, !row.digital);
    ShowAll(buttons, row.digital);
    return true;
}

// Applies the stored layout, or layout 1 when nothing is stored.
void ControlsManager::SetOrientation()
{
    const int layout = prefs::Get(GetStore(), keys::Orientation, 1);
    if (!ApplyLayout(layout))
        return;
    MarkTempOrientation(layout); // the settings' choices show the layout in use
    if (engine::ui::RectTransform* warning = DriveHooks::WarningPanel())
        engine::ui::TweenAnchorPos(*warning, {0.0f, 0.0f}, kPanelSeconds);
}

// Tries a layout without storing it, so a later SetOrientation goes back to the saved one.
void ControlsManager::SetTempOrientation(int a)
{
    if (!ApplyLayout(a))
        return;
    MarkTempOrientation(a);
}

// Enlarges the chosen option and shrinks the other two, so no earlier choice stays marked.
void ControlsManager::MarkTempOrientation(int a)
{
    Scale(tempOrientation1, a == 1 ? bigVector : smallVector);
    Scale(tempOrientation2, a == 2 ? bigVector : smallVector);
    Scale(tempOrientation3, a == 3 ? bigVector : smallVector);
}

// ---- Engine switch -------------------------------------------------------------------------------

void ControlsManager::SwitchEngine()
{
    // A stored 1 selects the right-hand images; 0, also the default, selects the left-hand ones.
    // Only that side's pair changes.
    const bool rightHand = prefs::Get(GetStore(), keys::LeftDrive, 0) == 1;
    if (!userInput)
        userInput = GetScene().FindObjectOfType<UserInput>(true);
    if (engine)
    {
        // Starting: this flag goes false while UserInput's goes true. The start sound plays at
        // once and Fade brings in the idle sound later.
        engine = false;
        Show(rightHand ? OffImageRight : offImage, true);
        Show(rightHand ? OnImageRight : onImage, false);
        if (userInput)
            userInput->engine = true;
        DriveHooks::PlayEngineStartSound();
        Show(StopControlsPanel, false);
        StartCoroutine(Fade());
        return;
    }
    Show(StopControlsPanel, true);
    engine = true;
    Show(rightHand ? OffImageRight : offImage, false);
    Show(rightHand ? OnImageRight : onImage, true);
    if (userInput)
        userInput->engine = false;
    // The tutorial advances on a stop only; the start branch has already returned.
    if (GetScene().Name() == kTutorialSceneName)
        DriveHooks::NextTutorialStep();
    // A stop does not cancel a pending Fade: the idle sound still comes back when its time is up.
    Show(neutralcarsound, false);
}

// Runs as a coroutine: it is suspended during the delay while frames go on, then shows the idle
// sound's object.
engine::Routine ControlsManager::Fade()
{
    co_await engine::WaitForSeconds(kIdleDelaySeconds);
    Show(neutralcarsound, true);
}

void ControlsManager::ShowPopUp(bool can)
{
    if (popuptext)
        popuptext->text = std::string(kEngineMessage);
    PopUp(can);
}

void ControlsManager::PopUp(bool can)
{
    if (DriveHooks::animation)
        DriveHooks::GAmeplayPopUpPanel(can, GameplayPopUpPanel);
    else
        Show(GameplayPopUpPanel, can);
}

// ---- Temporary cars ------------------------------------------------------------------------------

void ControlsManager::SetTempCar(int a)
{
    // Cars count from 1, so car 1 is button index 0 and the loop below compares with a - 1.
    // Anything outside the buttons' range leaves car and highlight as they were.
    if (a < 1 || a > static_cast<int>(tempCarsButtons.size()))
        return;
    DriveHooks::AssignCollidersAndWheels();
    for (size_t i = 0; i < tempCarsButtons.size(); ++i)
        Scale(tempCarsButtons[i], static_cast<int>(i) == a - 1 ? bigVector : smallVector);
}

void ControlsManager::ShowGetRandomCarPopUp()
{
    if (DriveHooks::animation)
        DriveHooks::RandomCarPopUpAnimation(true, RandomCarPopUp);
    else
        Show(RandomCarPopUp, true);
}

void ControlsManager::GetRandomCar_BTN()
{
    // Without an ad manager there is no video to watch: the offer says so rather than do nothing.
    if (!DriveHooks::ads)
    {
        Say(kNoVideoMessage);
        return;
    }
    // Only asks for the ad; closing the offer and storing the car are done in GetRandomCar.
    DriveHooks::ShowRewardedAd(kRandomCarReward);
}

void ControlsManager::Say(std::string_view text)
{
    // Without a message label of its own, the text goes into the pop-up's label, and the pop-up
    // must then be opened for the text to be seen.
    engine::ui::Text* label = messageText ? messageText : popuptext;
    if (label)
        label->text = std::string(text);
    if (!messageText)
        PopUp(true);
}

void ControlsManager::GetRandomCar()
{
    if (DriveHooks::animation)
        DriveHooks::RandomCarPopUpAnimation(false, RandomCarPopUp);
    else
        Show(RandomCarPopUp, false);
    // Both keys are written before NextLevel, so the choice is already in the store when the level
    // change begins.
    prefs::Set(GetStore(), keys::TempCar, 1);
    // The bounds are inclusive: the result is 2, 3 or 4, never car 1.
    prefs::Set(GetStore(), keys::TempCarIndex, std::uniform_int_distribution<int>(2, 4)(random));
    DriveHooks::NextLevel();
}

} // namespace kerbside
