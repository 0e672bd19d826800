#pragma once
// The gameplay scene as one set of parts, and the wiring that sets the references the level's
// behaviours read. BuildGameplay makes the whole scene; the game and the level tests both call it, so
// what the tests drive is what the player gets. Each Wire function sets one behaviour's references from
// the parts; a new reference of a behaviour is set in its Wire function.
#include "scenes/GameplayAnimations.h"
#include "scenes/GameplayCar.h"
#include "scenes/GameplayControls.h"
#include "scenes/GameplayDriving.h"
#include "scenes/GameplayHud.h"
#include "scenes/GameplayPanels.h"
#include "scenes/GameplayRig.h"
#include "scenes/GameplayWorld.h"

#include <filesystem>

namespace engine
{
class Light;
class Scene;
} // namespace engine

namespace kerbside
{
class AnimationManager;
class CarSelectionManager;
class CarUserControl;
class ControlsManager;
class GUIManager;
class LevelManager;
class ModeManager;
class ScoreCounter;
class ShowLevel;
class TimerMode;
class UserInput;
} // namespace kerbside

namespace kerbside::gameplay
{

/// What a gameplay scene is built from.
struct GameplaySetup
{
    std::filesystem::path assetsDir;
    CourseSource courses; ///< empty: the course files under assetsDir
    bool bayWins = true;  ///< parking in the bay wins the level (the tutorial's bay is only painted)
};

/// Every part of a built gameplay scene.
struct Gameplay
{
    int level = 1;
    int mode = 1;
    bool rightHand = false; ///< the right-hand drive panel is the one the player uses
    LevelManager* levelManager = nullptr;
    GUIManager* gui = nullptr;
    ScoreCounter* counter = nullptr;
    ControlsManager* controls = nullptr;
    ModeManager* modes = nullptr;
    TimerMode* timer = nullptr;
    CarSelectionManager* selection = nullptr;
    ShowLevel* show = nullptr;
    UserInput* input = nullptr;
    engine::Light* sun = nullptr;
    engine::GameObject* speakerSound = nullptr;
    engine::GameObject* speakerMusic = nullptr;
    Courses courses;
    PlayerCar car;
    GameplayRig rig;
    Hud hud;
    DrivePanel left, right;
    Panels panels;
    ControlsUi controlsUi;
    SoundManager* sound = nullptr;
    PopUps popUps;
    AnimationManager* animations = nullptr;

    const DrivePanel& Active() const { return rightHand ? right : left; }
};

/// Builds the level named by the stored "CurrentLevel" and "Mode" and wires every behaviour.
Gameplay BuildGameplay(engine::Scene& scene, const GameplaySetup& setup);

void WireLevelManager(LevelManager& level, const Gameplay& g);
void WireGui(GUIManager& gui, const Gameplay& g);
void WireControls(ControlsManager& controls, const Gameplay& g);
void WireDriver(CarUserControl& driver, const Gameplay& g);
void WireHudButtons(const Gameplay& g);
void WireModes(ModeManager& modes, const Gameplay& g);
void WireTimer(TimerMode& timer, const Gameplay& g);
void WireSelection(CarSelectionManager& selection, const Gameplay& g);
void WireIntro(ShowLevel& show, const Gameplay& g);
/// The feel of a hit and the lives left, on the driving screen.
void WireHitFeedback(const Gameplay& g);

} // namespace kerbside::gameplay
