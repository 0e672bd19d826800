#include "level/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/Keys.h"
#include "vehicle/UserInput.h"

#include <cmath>

namespace kerbside
{

void TutorialManager::Awake()
{
    Instance = this;
    DriveHooks::tutorial = this;
}

void TutorialManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
    if (DriveHooks::tutorial == this)
        DriveHooks::tutorial = nullptr;
}

void TutorialManager::Start()
{
    Current = 0;
    ShowStep(0, true);
}

void TutorialManager::ShowStep(int index, bool shown)
{
    if (index >= 0 && index <= LastStep() && Steps[static_cast<size_t>(index)])
        Steps[static_cast<size_t>(index)]->SetActive(shown);
}

void TutorialManager::NextStep()
{
    // The panels decide which buttons they offer; extra input at the last one goes nowhere.
    if (Current >= LastStep())
        return;
    if (Current == 0)
    {
        ShowStep(0, false);
        Current = 1;
        ShowStep(Current, true);
        return;
    }
    // Every input schedules a run; the first run cancels the rest.
    Invoke(
        kActivateNextPanel, [this] { ActivateNextPanel(); }, kStepDelaySeconds);
}

void TutorialManager::ActivateNextPanel()
{
    if (Current == 1 || Current == 4)
    {
        // Those panels end with the car rolling: let go of the pedal before the next lesson. This
        // comes back to NextStep, and the run it schedules is cancelled below.
        if (UserInput* input = GetScene().FindObjectOfType<UserInput>(true))
            input->Forward(false);
    }
    if (Current < LastStep())
    {
        ShowStep(Current, false);
        Current += 1;
        ShowStep(Current, true);
    }
    CancelInvoke();
}

void TutorialManager::PreviousStep()
{
    if (Current <= 0)
        return;
    ShowStep(Current, false);
    Current -= 1;
    ShowStep(Current, true);
}

void TutorialManager::StartGamePlay()
{
    prefs::Set(GetStore(), keys::Tutorial, 1);
    GetScenes().LoadScene(kGameplaySceneName);
}

// ---- TutorialPulse -------------------------------------------------------------------------------

void TutorialPulse::Start()
{
    m_scale = transform().LocalScale();
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
        m_position = rect->anchoredPosition;
}

void TutorialPulse::Update()
{
    // Unscaled, so a hint still breathes while the game is paused behind it.
    m_phase = std::fmod(m_phase + GetTime().unscaledDeltaTime / period, 1.0f);
    const float wave = 0.5f - 0.5f * std::cos(m_phase * 6.2831853f);
    transform().SetLocalScale(m_scale * (1.0f + grow * wave));
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = m_position + bob * wave;
    // A control the chosen layout hides (the wheel or the steering buttons) gets no hint either.
    const bool shown = !follows || follows->activeInHierarchy();
    if (auto* graphic = gameObject().GetComponent<engine::ui::Graphic>())
        graphic->color.a = shown ? 0.65f + 0.35f * (1.0f - wave) : 0.0f;
}

} // namespace kerbside
