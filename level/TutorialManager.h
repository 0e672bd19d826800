#pragma once
// The first-run tutorial: the same car, controls and level controller as a level, with a row of
// instruction panels shown one at a time. The driving controls advance it (UserInput's pedals and
// gear lever, and the engine switch when it stops the engine), through the tutorial hook it installs.
// The first use of a control moves on at once; after that each step waits two seconds of scaled time
// after the input, so the player sees what the control did, and at most one step passes in each
// two-second window. Finishing stores "Tutorial" = 1 and opens a real level.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "vehicle/DriveHooks.h"

#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class TutorialManager : public engine::Behaviour, public ITutorialHook
{
public:
    std::vector<engine::GameObject*> Steps; ///< the instruction panels, in order
    int Current = 0;                        ///< index of the panel shown

    /// The scene's tutorial, while its object exists.
    static inline TutorialManager* Instance = nullptr;

    static constexpr float kStepDelaySeconds = 2.0f;
    static constexpr std::string_view kGameplaySceneName = "Gameplay new";
    static constexpr std::string_view kActivateNextPanel = "ActivateNextPanel";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The player did what the panel asked.
    void NextStep() override;
    /// Moves to the next panel; leaving panels 1 and 4 lets go of the accelerator.
    void ActivateNextPanel();
    /// The back button: the panel before.
    void PreviousStep();
    /// The last panel's button: remembers the tutorial as done and opens the first real level.
    void StartGamePlay();

private:
    void ShowStep(int index, bool shown);
    int LastStep() const { return static_cast<int>(Steps.size()) - 1; }
};

/// Makes a tutorial hint breathe: its object grows and shrinks and its image fades a little in and
/// out, so the eye finds the control the words are about.
class TutorialPulse : public engine::Behaviour
{
public:
    float period = 1.1f;                   ///< seconds a breath takes
    float grow = 0.18f;                    ///< extra scale at the top of a breath
    engine::Vec2 bob{0.0f};                ///< canvas units an arrow travels towards its control and back
    engine::GameObject* follows = nullptr; ///< the control pointed at: while it is hidden, so is the hint

    void Start() override;
    void Update() override;

private:
    float m_phase = 0.0f;
    engine::Vec3 m_scale{1.0f};
    engine::Vec2 m_position{0.0f};
};

} // namespace kerbside
