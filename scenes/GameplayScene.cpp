/*
 * Builds one playable level: it reads the stored level, mode and drive side, then creates the
 * world, the car, the cameras, the screen and the level's behaviours, keeping pointers to the
 * parts in a Gameplay. The order follows the dependencies, since later builders take earlier parts
 * as arguments or read them from the half-filled Gameplay. The Wire functions come last and copy
 * those pointers into the behaviours. The objects live in the scene, so the Gameplay itself can be
 * dropped afterwards.
 */
#include "scenes/GameplayScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "garage/CarSelectionManager.h"
#include "garage/GarageData.h"
#include "level/GUIManager.h"
#include "level/GameSounds.h"
#include "level/KeyboardPause.h"
#include "level/Layers.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/ScoreCounter.h"
#include "level/ShowLevel.h"
#include "level/TimerMode.h"
#include "menu/AnimationManager.h"
#include "progress/Keys.h"
#include "scenes/GameplayWiring.h"
#include "scenes/Speaker.h"
#include "vehicle/ControlsManager.h"
#include "vehicle/KeyboardPedals.h"
#include "vehicle/UserInput.h"

#include <string>

namespace kerbside
{

namespace gameplay
{

using engine::GameObject;
namespace ui = engine::ui;

Gameplay BuildGameplay(engine::Scene& scene, const GameplaySetup& setup)
{
    engine::ProgressStore& store = scene.GetEngine().Store();
    Gameplay g;
    // With nothing stored, the scene is level 1 in mode 1.
    g.level = prefs::Get(store, keys::CurrentLevel, 1);
    g.mode = prefs::Get(store, keys::Mode, 1);
    // A stored 1 picks the right-hand panel; any other value, or none, picks the left.
    g.rightHand = prefs::Get(store, keys::LeftDrive, 0) == 1;
    const GarageData garage = LoadGarageData(setup.assetsDir);

    // The event system first, so touches reach the controls before any other update.
    GameObject& eventObject = scene.CreateObject("EventSystem");
    eventObject.AddComponent<ui::EventSystem>();

    GameObject& managers = scene.CreateObject("Managers");
    g.levelManager = &managers.AddComponent<LevelManager>();
    g.gui = &managers.AddComponent<GUIManager>();
    g.counter = &managers.AddComponent<ScoreCounter>();

    // The world, the car and the cameras.
    g.sun = &BuildSun(scene);
    g.courses =
        BuildCourses(scene, setup.assetsDir, setup.courses, g.level, g.mode == LevelManager::kPracticeMode);
    // With bayWins false the spot gets no ParkingSpot behaviour, layer or marker here. The layer
    // matters to the view too: the rig leaves kParkingSpot out of the camera's blockers, so the
    // bay does not pull the camera in.
    if (g.courses.built.parkingSpot && setup.bayWins)
    {
        g.courses.built.parkingSpot->AddComponent<ParkingSpot>();
        layers::SetLayerRecursively(*g.courses.built.parkingSpot, layers::kParkingSpot);
        BuildBayMarker(*g.courses.built.parkingSpot);
    }
    layers::RestrictParkingSpotLayer(scene);
    g.car = BuildPlayerCar(scene, setup.assetsDir, garage, g.courses.data);
    CarUserControl& driver = *g.car.parts.userControl;
    GameObject& inputObject = scene.CreateObject("UserInput");
    g.input = &inputObject.AddComponent<UserInput>();
    g.input->Controller = &driver;
    inputObject.AddComponent<KeyboardPedals>().input = g.input;
    // The car must exist by now: the pivot copies the body's position and rotation, and the mirror
    // camera and the confetti become children of the body.
    g.rig = BuildGameplayRig(scene, *g.car.parts.body, *g.levelManager);

    // The screen: HUD, both driving panels, the modal panels.
    ui::Canvas& canvas = ui::CreateCanvas(scene, "Canvas", 0);
    g.hud = BuildHud(canvas.gameObject());
    // Both sides are built whatever the setting, on the same UserInput and driver; Active() picks
    // the one in use.
    g.left = BuildDrivePanel(*g.hud.gameplayPanel, "GamePlayPanelLeft", false, *g.input, driver);
    g.right = BuildDrivePanel(*g.hud.gameplayPanel, "GamePlayPanelRight", true, *g.input, driver);
    g.controls = &managers.AddComponent<ControlsManager>();
    g.panels = BuildPanels(canvas.gameObject());
    g.popUps = BuildPopUps(canvas.gameObject());
    g.animations = &managers.AddComponent<AnimationManager>();
    BuildPauseButton(g.hud);
    managers.AddComponent<KeyboardPause>().level = g.levelManager;
    g.speakerSound = &Speaker(scene, "SpeakerSound", nullptr, false);
    g.speakerMusic = &Speaker(scene, "SpeakerMusic", sounds::MusicLoop(), true);
    // This builder and the next two receive g part-filled: the modes, timer, selection and show
    // pointers are still null here.
    g.controlsUi = BuildControlsUi(g);
    g.sound = &BuildSound(g);
    BuildGamepad(g);

    // The behaviours that dress and time the level.
    g.modes = &scene.CreateObject("ModeManager").AddComponent<ModeManager>();
    g.timer = &g.hud.timer->AddComponent<TimerMode>();
    g.selection = &scene.CreateObject("CarSelectionManager").AddComponent<CarSelectionManager>();
    g.selection->SetColours(garage.colours);
    g.show = &g.rig.introObject->AddComponent<ShowLevel>();

    if (g.courses.loadFailed)
    {
        g.hud.notice->text =
            "Level " + std::to_string(g.level) + "'s course could not be loaded: practice ground";
        g.hud.notice->transform().Parent()->gameObject().SetActive(true);
    }
    // A mode's last level has no next level, on either result panel.
    if (LevelManager::IsLastLevelOfMode(g.level))
        g.panels.winButtons.next->gameObject().SetActive(false);

    // Wiring needs the finished parts, so a new part has to be made above this point. Run it once
    // per scene: some of these calls append to lists, add components or add listeners, and a
    // repeat would double them.
    WireControls(*g.controls, g);
    BindPanelButtons(g.panels, *g.levelManager, *g.gui, *g.animations);
    WireAnimations(*g.animations, g);
    WireHudButtons(g);
    WireLevelManager(*g.levelManager, g);
    WireGui(*g.gui, g);
    WireDriver(driver, g);
    WireModes(*g.modes, g);
    WireTimer(*g.timer, g);
    WireSelection(*g.selection, g);
    WireIntro(*g.show, g);
    WireSoundButtons(*g.sound, g);
    WireHitFeedback(g);
    return g;
}

} // namespace gameplay

void BuildGameplayScene(engine::Scene& scene, const std::filesystem::path& assetsDir)
{
    // The empty CourseSource selects the course files under assetsDir, and bayWins keeps its
    // default of true. The returned Gameplay is discarded, so no callback may hold a reference to
    // it.
    gameplay::BuildGameplay(scene, {assetsDir, {}});
}

} // namespace kerbside
