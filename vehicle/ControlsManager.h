#pragma once
// How the driving controls are laid out and whether they may be used.
//
// Layouts, from the stored "Orientation": 1 the steering wheel with the side panels in, 2 the wheel
// alone with the side panels slid off the screen, 3 left and right steering buttons instead of the
// wheel. The side panels' targets are written on the 1920-wide reference canvas, measured from its
// centre; each panel is anchored to the screen edge it belongs to and the target is converted to
// that anchor, so on a wider phone (20:9) a panel lands as far from its edge, under the same thumb,
// as on 16:9.
//
// The engine switch: every level starts with the engine off and the stop-controls panel over the
// driving controls; the engine button (or E, or a gamepad's X) starts it with the start sound, and
// the idle sound comes in two seconds later. A stop is the same button again.
//
// The temporary random car: a rewarded video, then the next level with car 2, 3 or 4.
//
// What lies outside the vehicle folder (the sound controller, the panel animations, the ad manager,
// the level controller, the car selection and the tutorial) is reached through DriveHooks; a hook
// nobody installed does nothing (a pop-up without the panel animations is simply shown or hidden).
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class CarUserControl;
class UserInput;

class ControlsManager : public engine::Behaviour
{
public:
    // ---- Scene references (set by the builder; any may be null) ---------------------------------
    engine::GameObject* neutralcarsound = nullptr; ///< the idle sound's object: on 2 s after a start
    engine::GameObject* RandomCarPopUp = nullptr;  ///< the temporary-random-car offer
    CarUserControl* carUserControlscript = nullptr;
    UserInput* userInput = nullptr;                     ///< the scene's UserInput; found when not set
    std::vector<engine::GameObject*> steeringwheel;     ///< the wheel of each side's driving panel
    std::vector<engine::GameObject*> buttons;           ///< the steering buttons of each side's panel
    std::vector<engine::ui::RectTransform*> leftpanel;  ///< side panel at the pedal edge, each side's
    std::vector<engine::ui::RectTransform*> rightpanel; ///< side panel at the wheel edge, each side's
    engine::GameObject* GameplayPopUpPanel = nullptr;   ///< in-game message pop-up
    engine::ui::Text* popuptext = nullptr;
    engine::GameObject* StopControlsPanel = nullptr; ///< over the controls while the engine is stopped
    engine::GameObject* onImage = nullptr;           ///< engine button face while stopped, left-hand panel
    engine::GameObject* OnImageRight = nullptr;      ///< the same, right-hand panel
    engine::GameObject* offImage = nullptr;          ///< engine button face while running, left-hand panel
    engine::GameObject* OffImageRight = nullptr;     ///< the same, right-hand panel
    engine::GameObject* tempOrientation1 = nullptr;  ///< the three layout choices of the settings
    engine::GameObject* tempOrientation2 = nullptr;
    engine::GameObject* tempOrientation3 = nullptr;
    std::array<engine::GameObject*, 4> tempCarsButtons{}; ///< the four temporary-car choices
    engine::ui::Text* messageText = nullptr; ///< where "video not available" is said; null uses popuptext
    /// Each side's engine button lies over the stop-controls veil, outside its driving panel, and is
    /// shown while that side's panel is (the level shows the panel of the side of drive).
    engine::GameObject* EngineButtonLeft = nullptr;
    engine::GameObject* EngineButtonRight = nullptr;
    engine::GameObject* DrivePanelLeft = nullptr;
    engine::GameObject* DrivePanelRight = nullptr;

    // ---- State ------------------------------------------------------------------------------------
    bool engine = true; ///< true while the engine is STOPPED, false while it runs (as the game names it)
    engine::Vec3 bigVector{1.2f, 1.2f, 1.2f};
    engine::Vec3 smallVector{1.0f, 1.0f, 1.0f};
    std::mt19937 random; ///< draws the random car; seeded from the clock on creation

    /// The scene's controls controller, while its object exists.
    static inline ControlsManager* instance = nullptr;

    static constexpr std::string_view kEngineMessage = "You Need to Start The Engine First";
    static constexpr std::string_view kNoVideoMessage = "Video not available right now. Try again later!";
    static constexpr float kIdleDelaySeconds = 2.0f;
    static constexpr float kPanelSeconds = 1.0f;
    static constexpr float kReferenceWidth = 1920.0f; ///< the canvas the targets are written on
    static constexpr int kRandomCarReward = 6;        ///< the ad manager's reward kind for this offer

    /// One row of the layout table: targets on the reference canvas, from its centre.
    struct Layout
    {
        bool digital; ///< steering from the buttons
        float leftX;  ///< leftpanel's target x
        float rightX; ///< rightpanel's target x
    };
    static constexpr std::array<Layout, 3> kLayouts{
        {{false, 877.0f, -632.0f}, {false, 2354.0f, -2341.0f}, {true, 877.0f, -632.0f}}};
    /// A target written from the reference canvas's centre, in the frame of a panel with this anchor.
    /// The table is written for left-hand drive; a panel anchored to the other edge (right-hand drive
    /// mirrors the driving panel) takes the mirrored target.
    static float AnchoredTarget(float centreX, float anchorX)
    {
        if (anchorX != 0.5f && (centreX > 0.0f) != (anchorX > 0.5f))
            centreX = -centreX;
        return centreX - (anchorX - 0.5f) * kReferenceWidth;
    }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    /// Applies the stored layout; any value but 1, 2 or 3 changes nothing at all.
    void SetOrientation();
    /// Previews layout a in the settings without storing it.
    void SetTempOrientation(int a);
    /// The engine button: starts a stopped engine, stops a running one.
    void SwitchEngine();
    /// Shows or hides the "start the engine first" pop-up.
    void ShowPopUp(bool can);
    /// Previews temporary car a (1..4) without storing it.
    void SetTempCar(int a);
    void ShowGetRandomCarPopUp();
    void GetRandomCar_BTN();
    /// The reward of the random-car video: the next level with car 2, 3 or 4.
    void GetRandomCar();

    /// True while the engine runs.
    bool EngineRunning() const { return !engine; }

private:
    void MarkTempOrientation(int a);
    bool ApplyLayout(int layout);
    void PopUp(bool can);
    engine::Routine Fade();
    void Say(std::string_view text);
};

} // namespace kerbside
