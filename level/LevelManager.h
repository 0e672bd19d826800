#pragma once
// The controller of one level: shows the course of the current level, prepares the car, cameras and
// panels, applies the driver's settings and starts the intro; while the level runs it mirrors the
// progress bar and holds a failed car still. It owns the level's failure, both revivals, the success
// sequence with its reward and the unlocking of the next level, the skip and double-reward offers,
// and the pause and leave buttons. The same class runs the "Tutorial" scene, which keeps its own
// driving panels.
//
// Every scene reference is a public field the scene builder sets; any of them may be left null, in
// which case the step that touches it is skipped.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "vehicle/DriveHooks.h"

#include <string_view>
#include <vector>

namespace engine
{
class Animator;
class Camera;
class GameObject;
class Rigidbody;
class Transform;
namespace ui
{
class Button;
class Image;
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class CarUserControl;

/// Analytics event names; the level number (and the revival count) follow with no separator.
namespace level_events
{
inline constexpr std::string_view kPause = "USERHASPAUSE";
inline constexpr std::string_view kFail = "USERHASFAIL";
inline constexpr std::string_view kRevive = "USERHASREVIVE";
inline constexpr std::string_view kReviveLevel = "TIMELEVELNUMBER";
inline constexpr std::string_view kClear = "USERHASCLEAR";
} // namespace level_events

/// Log lines of the level controller.
namespace level_log
{
inline constexpr std::string_view kTag = "LevelManager";
inline constexpr std::string_view kRightHand = "in RightHand";
inline constexpr std::string_view kUnlockCalled = "Unlock Next Level Called";
inline constexpr std::string_view kModePrefix = "MODE: ";
inline constexpr std::string_view kModeDay = "Mode Name: DAY";
inline constexpr std::string_view kUnlockingNight = "UNLOCKING NIGHT LEVEL";
inline constexpr std::string_view kModeNight = "Mode Name: NIGHT";
inline constexpr std::string_view kModeTime = "Mode Name: TIME";
inline constexpr std::string_view kNoHitLevelPrefix = "NO HIT MODE CURRENT LEVEL: ";
inline constexpr std::string_view kModeNoHit = "Mode Name: NO HIT";
} // namespace level_log

class LevelManager : public engine::Behaviour, public ILevelControlsHook
{
public:
    // ---- Scene references and state, in the order a designer sees them ------------------------------
    engine::GameObject* GetRandomCarButton =
        nullptr; ///< temporary random car offer; hidden on a mode's last level
    engine::ui::Text* TimesFailedtext = nullptr;       ///< shows timesFailed
    engine::ui::Text* TotalLife = nullptr;             ///< the life total, written by the GUI controller
    engine::GameObject* startEnginePanel = nullptr;    ///< hidden on creation
    engine::GameObject* revivebuttons = nullptr;       ///< the revive buttons; shown on creation
    engine::GameObject* currentOrientation1 = nullptr; ///< marker of control layout 1
    engine::GameObject* currentOrientation2 = nullptr; ///< marker of control layout 2
    engine::GameObject* currentOrientation3 = nullptr; ///< marker of control layout 3
    std::vector<engine::GameObject*> Doors;            ///< kept for the scene; nothing uses it
    engine::Animator* driveranimator = nullptr;        ///< the driver figure; "reached" on success
    engine::ui::Button* Revivewithcoinsbutton = nullptr;
    engine::ui::Text* nohitbonuscoinstext = nullptr;    ///< success panel: "50" or "0"
    engine::ui::Text* norevicebonuscoinstext = nullptr; ///< success panel: "50" or "0"
    engine::ui::Text* totaltext = nullptr;              ///< success panel: the counted total
    bool hasRevived = false;                            ///< revived with coins in this level
    bool hasUsedBreaks = false;                    ///< nothing sets it; the no-brake bonus is always paid
    engine::GameObject* loadingpanel = nullptr;    ///< hidden as the level starts
    engine::Animator* StartingCamera = nullptr;    ///< the intro camera's animation; enabled at start
    engine::Camera* mainCamera = nullptr;          ///< the gameplay camera
    engine::Transform* steeringSize = nullptr;     ///< the on-screen steering control, scaled by the setting
    engine::GameObject* ParticleEffects = nullptr; ///< celebration; shown on success
    engine::ui::Button* breakbutton = nullptr;     ///< hidden while a revival counts down
    engine::GameObject* backinpanel = nullptr;     ///< shown while a revival counts down
    engine::Behaviour* followPlayerscript = nullptr; ///< the follow camera
    engine::Behaviour* cameraFollowScript = nullptr; ///< the orbit camera (a CameraTurningSpeedHook too)
    engine::Transform* objectToRotate = nullptr;     ///< camera pivot turned on success
    engine::Transform* player_transform = nullptr;   ///< the car
    engine::Transform* followplayer_transform =
        nullptr;                   ///< the follow camera, parented to the car on success
    bool resultsannounced = false; ///< a failure or success has been announced
    /// The level has its final result (parked, or out of lives): it stays ended, and no other
    /// result is announced or shown over it.
    bool ended = false;
    CarUserControl* player = nullptr;        ///< the car's driver input (its m_Car is the controller)
    std::vector<engine::GameObject*> Levels; ///< the courses, index = level number - 1
    engine::GameObject* Nextbutton = nullptr;
    engine::GameObject* homebutton = nullptr;
    engine::GameObject* Skipbutton = nullptr;
    engine::GameObject* GamePlayPanelleft = nullptr;  ///< driving controls, left-hand drive
    engine::GameObject* GamePlayPanelRight = nullptr; ///< driving controls, right-hand drive
    engine::GameObject* LevelFailedPanel = nullptr;
    engine::GameObject* LevelPassedPanel = nullptr;
    engine::GameObject* PausePanel = nullptr;
    engine::GameObject* CountDownPanel = nullptr;
    engine::GameObject* SpeakerSound = nullptr; ///< carries the effects' audio source
    engine::GameObject* SpeakerMusic = nullptr; ///< carries the music's audio source
    engine::Rigidbody* player_rigidbody = nullptr;
    engine::ui::Slider* cameraTurningSpeed = nullptr;
    engine::ui::Slider* carTurningAngle = nullptr; ///< degrees
    engine::ui::Slider* steeringSizeSlider = nullptr;
    /// The scene's level controller, while its object exists.
    static inline LevelManager* instance = nullptr;
    engine::ui::Text* currentLevelText = nullptr; ///< the mode-relative level number
    engine::ui::Text* countDownText = nullptr;    ///< revival countdown digit
    engine::ui::Image* randomimage = nullptr;     ///< revival countdown ring
    engine::GameObject* hitObject = nullptr;      ///< an obstacle to restore on revival; nothing records one
    int num = 0;                                  ///< revivals in this level
    int timesFailed = 0;                          ///< failures since the start or the last coin revival
    engine::ui::Image* fillbar = nullptr;         ///< a progress bar mirrored as a percentage
    engine::ui::Text* fillamount = nullptr;       ///< that percentage, no sign
    bool failed = false;                          ///< the level is failed: the car is held every frame
    engine::GameObject* SetOrientationPanel = nullptr; ///< the control-layout choice

    static constexpr std::string_view kTutorialScene = "Tutorial";
    static constexpr int kMenuSceneIndex = 1; ///< "home": the main menu's build index
    static constexpr int kTargetFrameRate = 300;
    static constexpr float kDriveTorque = 2000.0f;   ///< N·m granted when driving starts or resumes
    static constexpr float kReverseTorque = 1000.0f; ///< N·m granted when a revival ends
    static constexpr int kRevivePrice = 100;         ///< coins
    static constexpr int kClearReward = 100;         ///< coins for a cleared level
    static constexpr int kBonus = 50;                ///< coins per bonus
    static constexpr int kPracticeMode = 2;

    // ---- Lifecycle ---------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Settings and layout -----------------------------------------------------------------------
    /// Stores the control layout i and shows its marker (1..3; other values keep the markers).
    void SetOrientation(int i);
    void ShowSetOrientationPanel(bool can);
    void InitializeSteeringSize();
    void setCurrentLevelText();
    void StartLevel();
    void OpenDoors() {}
    void CloseDoor() {}
    /// Effects volume, 0..1.
    void setSound(float i);
    /// Music volume, 0..1.
    void setMusic(float i);
    /// Maximum steer angle, degrees; stored.
    void SetTurningAngle(float f);
    /// Slider handlers: the argument is ignored, the slider's value is used.
    void SetCarTurningAngle(float ignored);
    void SetCameraTurningSpeed(float ignored);
    void SetSteeringSize();
    /// Hides the countdown and shows the driving panel of the chosen side.
    void ResetControls() override;

    // ---- Navigation ---------------------------------------------------------------------------------
    void Pause();
    void Resume();
    void Home();
    void ReloadScene();
    /// The next level of the mode; a mode's last level has none, so it goes home instead.
    void NextLevel();
    /// A mode's last level (20, 40, 70, 100) has no next level.
    static bool IsLastLevelOfMode(int level);
    /// The level is over for good: out of lives. Nothing else is announced after this.
    void EndLevel();

    // ---- Results ------------------------------------------------------------------------------------
    /// One failure (the timed mode's time-out); at the car's sensor value the level fails.
    void LevelFailed();
    /// Watch a video to revive.
    void Revivebtn();
    /// Pay 100 coins to revive.
    void ReviveWithCoins();
    void DemoREvive();
    /// The video revival, when the video was watched to the end.
    void Revive();
    /// The success sequence: reward, next level unlocked, camera turn, finished panel.
    void LevelCleared();
    /// Advances the current mode's completed-level counter when its newest level was won.
    void _UnlockNextLevel();
    void ShowFinishedPanel();
    void TimeDecrease();
    void SkipBtn();
    void Get2TimesReward();
    /// Doubles the whole coin balance, then the next level.
    void Give2xreward();
    void Skip();

    // Routines; started by the operations above.
    engine::Routine _CloseDoors();
    engine::Routine StartAnimationForFailurePanel();
    engine::Routine ShowGamePlayPanel();
    engine::Routine ResetTorque();
    engine::Routine CallAdsWithDelay();

private:
    void SetUpPanels();
    void ShowDrivingPanelOfSide();
    void ShowLevelCourse();
    void ShowLastLevelButtons(int level);
    void HoldCar();
    void RestoreHitObject();
    void SendReviveEvent();
    void UpdateFillLabel();
    int CurrentLevel() const;
    int CurrentMode() const;

    int m_shownPercent = -1;    ///< percentage last written to fillamount
    bool m_coinRevival = false; ///< the revival under way was paid with coins
};

} // namespace kerbside
