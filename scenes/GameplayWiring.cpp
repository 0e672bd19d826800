/*
 * Connects the level's behaviours to the parts that BuildGameplay has made, mostly by copying
 * pointers from the Gameplay into their fields. Where a behaviour serves both sides of drive it
 * gets both panels; where it needs the controls in use, they come from Active(), so the drive side
 * has to be settled first. Some functions also add components or button listeners, and those
 * callbacks hold the behaviours or copies, not the Gameplay, which may be gone when they run.
 */
#include "scenes/GameplayWiring.h"

#include "camera/CameraAngleManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "garage/CarSelectionManager.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"
#include "level/HitFeedback.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ShowLevel.h"
#include "level/TimerMode.h"
#include "level/course/CourseLoader.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/RearViewMirror.h"

namespace kerbside::gameplay
{

namespace ui = engine::ui;

void WireLevelManager(LevelManager& lm, const Gameplay& g)
{
    const Hud& hud = g.hud;
    const Panels& panels = g.panels;
    const GameplayRig& rig = g.rig;
    // Only the wheel and the release button depend on the side in use; the roots of both drive
    // panels are handed over further down.
    const DrivePanel& active = g.Active();
    lm.GetRandomCarButton = hud.randomCar;
    lm.TimesFailedtext = panels.failures;
    lm.TotalLife = hud.lives;
    lm.revivebuttons = panels.reviveButtons;
    lm.currentOrientation1 = panels.orientationMarks[0];
    lm.currentOrientation2 = panels.orientationMarks[1];
    lm.currentOrientation3 = panels.orientationMarks[2];
    lm.Revivewithcoinsbutton = panels.reviveCoins;
    lm.nohitbonuscoinstext = panels.noBrakeBonus;
    lm.norevicebonuscoinstext = panels.noReviveBonus;
    lm.totaltext = panels.total;
    lm.loadingpanel = panels.loading;
    // This is the Animator on the camera's mount, which the rig leaves disabled with the intro
    // clip loaded, not the separate intro camera.
    lm.StartingCamera = rig.introAnimator;
    lm.mainCamera = rig.mainCamera;
    lm.steeringSize = &active.wheel->transform();
    lm.breakbutton = active.release;
    lm.backinpanel = panels.backIn;
    lm.followPlayerscript = rig.followPlayer;
    lm.cameraFollowScript = rig.cameraFollow;
    // The rig sets pivot and followTransform to the same transform, so objectToRotate and
    // followplayer_transform are one object: turning or moving it through either field shows in
    // the other. player_transform is the car's body.
    lm.objectToRotate = rig.pivot;
    lm.player_transform = &g.car.parts.body->transform();
    lm.followplayer_transform = rig.followTransform;
    lm.player = g.car.parts.userControl;
    lm.Levels = g.courses.levels;
    lm.Nextbutton = panels.next;
    lm.homebutton = panels.home;
    lm.Skipbutton = panels.skip;
    lm.GamePlayPanelleft = g.left.root;
    lm.GamePlayPanelRight = g.right.root;
    lm.LevelFailedPanel = panels.failed.root;
    lm.LevelPassedPanel = panels.passed.root;
    lm.PausePanel = panels.pause.root;
    lm.CountDownPanel = panels.countdown.root;
    lm.SpeakerSound = g.speakerSound;
    lm.SpeakerMusic = g.speakerMusic;
    lm.player_rigidbody = g.car.parts.rigidbody;
    lm.cameraTurningSpeed = panels.cameraSpeed;
    lm.carTurningAngle = panels.turningAngle;
    lm.steeringSizeSlider = panels.steeringSize;
    lm.currentLevelText = hud.level;
    lm.countDownText = panels.countdownDigit;
    lm.randomimage = panels.countdownRing;
    lm.fillbar = panels.loadingFill;
    lm.fillamount = panels.loadingPercent;
    lm.SetOrientationPanel = panels.orientation.root;
    lm.ParticleEffects = rig.celebration;
}

void WireGui(GUIManager& gui, const Gameplay& g)
{
    gui.GamePlayPanel = g.hud.gameplayPanel;
    // LevelManager holds this same pause root, and the two drive panel roots as well, so a change
    // to their active state by one manager is seen by the other. The game-over and win panels here
    // are separate from its failed and passed panels.
    gui.GamePuasePanel = g.panels.pause.root;
    gui.GameOverPanel = g.panels.gameOver.root;
    gui.GameWinpanel = g.panels.win.root;
    gui.LeftDrivePanel = g.left.root;
    gui.RightDrivePanel = g.right.root;
    gui.Message = g.hud.message;
    gui.levels = g.courses.levels;
    gui.Fialed = g.hud.hits;
    gui.coins = g.hud.coins;
    gui.LevelRewardCoins = g.panels.winCoins;
    gui.LevelRewarGems = g.panels.winGems;
    gui.Cars = g.car.bodies;
    gui.shownCar = static_cast<int>(g.car.shown);
}

void WireControls(ControlsManager& controls, const Gameplay& g)
{
    controls.carUserControlscript = g.car.parts.userControl;
    // Left goes in before right in both lists, so a wheel and the steer buttons at the same
    // position belong to the same panel. Keep the two appends together.
    for (const DrivePanel* panel : {&g.left, &g.right})
    {
        controls.steeringwheel.push_back(&panel->wheel->gameObject());
        controls.buttons.push_back(panel->steerButtons);
    }
    WireControlsUi(controls, g);
}

void WireDriver(CarUserControl& driver, const Gameplay& g)
{
    // The brake and reverse lights come from the car model on show, so they match the body the
    // player sees. The pedals and the zoom slider come from the active panel, while the gear
    // buttons of both panels are set.
    const CarModel& shownModel = g.car.ShownModel();
    const DrivePanel& active = g.Active();
    driver.CarBreakLights = shownModel.brakeLights;
    driver.CarReverseLights = shownModel.reverseLights;
    driver.racePadel = active.accelerator;
    driver.breakPadel = active.brake;
    driver.BackViewMirror = g.rig.mirrorCamera;
    driver.BackViewMirrorPanel = g.hud.mirrorFrame;
    // The rig gives the mirror camera a provisional viewport. This component joins that camera to
    // the glass in the HUD frame.
    RearViewMirror& mirror = g.hud.mirrorFrame->AddComponent<RearViewMirror>();
    mirror.view = g.rig.mirror;
    mirror.opening = g.hud.mirrorGlass;
    driver.driveGear = g.left.driveGear;
    driver.reverseeGear = g.left.reverseGear;
    driver.DriveGearRight = g.right.driveGear;
    driver.ReverseGearRight = g.right.reverseGear;
    driver.mainCamera = g.rig.mainCamera;
    driver.fovSlider = active.zoom;
    // Only the driver's side is on screen, so its slider is the one that zooms.
    active.zoom->onValueChanged.AddListener([&driver](float) { driver.Zoom(); });
}

void WireHitFeedback(const Gameplay& g)
{
    HitFeedback& feedback = g.hud.gameplayPanel->AddComponent<HitFeedback>();
    // Looked up on the car's body, so the car must be fully built before this runs.
    feedback.car = g.car.parts.body->GetComponent<CollisionDetection>();
    feedback.flash = g.hud.hitFlash;
    feedback.counter = g.hud.hits->gameObject().GetComponent<ui::RectTransform>();
    feedback.livesLeft = g.hud.livesLeft;
}

void WireHudButtons(const Gameplay& g)
{
    LevelManager& lm = *g.levelManager;
    if (g.rig.angles)
        g.rig.angles->anglename = g.hud.angleName;
    // The action is copied into the callback because g does not outlive the build. The check
    // matters because calling an empty std::function throws.
    g.hud.cameraAngle->onClick.AddListener(
        [onCameraAngle = g.rig.onCameraAngle]
        {
            if (onCameraAngle)
                onCameraAngle();
        });
    // The HUD keeps skip as a plain object, so its Button is looked up; without one, no listener
    // is added.
    if (ui::Button* skipButton = g.hud.skip->GetComponent<ui::Button>())
        skipButton->onClick.AddListener([&lm] { lm.SkipBtn(); });
    g.hud.pause->onClick.AddListener([&lm] { lm.Pause(); });
}

void WireModes(ModeManager& modes, const Gameplay& g)
{
    // This reads the rig's main camera and adds a StreetLights component to the mode manager's
    // object, so the rig must be built first and a second call would add a second set of lamps.
    ConfigureModeLook(modes, g.car.parts.body->GetScene(), *g.sun, g.rig, g.courses.built, g.car.headlights);
    modes.CurrentLevel = g.hud.levelChip;
    modes.SkipButton = g.hud.skip;
    // Here Levels is the root object of the courses, while LevelManager and GUIManager take
    // courses.levels under similar names.
    modes.Levels = g.courses.root;
    modes.ParingLevel = g.courses.practice;
    modes.revivebuttons = g.panels.reviveButtons;
    modes.TimerMode = g.hud.timer;
    modes.TimerClock = g.hud.timerClock;
}

void WireTimer(TimerMode& timer, const Gameplay& g)
{
    // Each level starts with the fallback time, and only the level being built can get its
    // course's own. Levels count from 1 and slots from 0, so level 3 writes slot 2. A course time
    // of zero or less, or a level outside 1 to kLevelCount, leaves the fallbacks alone; the range
    // check also keeps level 0 from wrapping to a huge index.
    timer.TimeToComplete.assign(kLevelCount, kFallbackTimeToComplete);
    if (g.courses.data.timeToComplete > 0.0f && g.level >= 1 && g.level <= kLevelCount)
        timer.TimeToComplete[static_cast<size_t>(g.level - 1)] = g.courses.data.timeToComplete;
    timer.timerImage = g.hud.timerRing;
    timer.Timer = g.hud.timerClock;
    timer.TimeLeft = g.hud.timeLeft;
}

void WireSelection(CarSelectionManager& selection, const Gameplay& g)
{
    // Paint and root are taken from the same shown model, the one WireDriver takes the lights
    // from. The wheels and their visuals come from the car's shared parts instead.
    const CarModel& shownModel = g.car.ShownModel();
    selection.CarController = g.car.parts.controller;
    selection.Player = g.car.parts.body;
    selection.TruckBody = shownModel.paint;
    selection.TruckColliders = g.car.parts.wheels;
    selection.TruckWheelHubs = g.car.parts.wheelVisuals;
    selection.Truck = shownModel.root;
}

void WireIntro(ShowLevel& show, const Gameplay& g)
{
    show.camerachangeanglebutton = g.hud.cameraAngle;
    show.mainCamera = &g.rig.mainCamera->gameObject();
    // realCamera receives the rig's pivot, the transform that follows the car, while mainCamera
    // receives the object carrying the Camera. The camera hangs below the pivot through its mount,
    // so moving the pivot carries the view along.
    show.realCamera = g.rig.followTransform;
    show.scriptfollowplayer = g.rig.followPlayer;
}

} // namespace kerbside::gameplay
