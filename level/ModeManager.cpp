#include "level/ModeManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "level/SceneRefs.h"
#include "level/StreetLights.h"
#include "progress/Keys.h"

namespace kerbside
{

using refs::Show;

namespace
{
// What each mode shows: the level display, skip, courses, revive buttons, practice ground, its
// buttons, the countdown and its clock; then the look.
struct ModeDress
{
    // The rows below fill these flags by position, so adding or moving one here means editing
    // every row to match.
    bool currentLevel, skip, levels, revive, practice, practiceButtons, timer, clock, night;
};

constexpr ModeDress kDay{true, true, true, true, false, false, false, false, false};
constexpr ModeDress kPractice{false, false, false, true, true, true, false, false, false};
constexpr ModeDress kNight{true, true, true, true, false, false, false, false, true};
constexpr ModeDress kTime{true, true, true, true, false, false, true, true, false};
// The one row that hides the revive buttons.
constexpr ModeDress kNoHit{true, true, true, false, false, false, false, false, false};

const ModeDress* DressFor(int mode)
{
    switch (mode)
    {
    case 1:
        return &kDay;
    case 2:
        return &kPractice;
    case 3:
        return &kNight;
    case 4:
        return &kTime;
    case 5:
        return &kNoHit;
    default:
        return nullptr; // an unknown mode leaves the scene as built
    }
}

void SetBackground(engine::Camera* camera, const engine::Color& colour)
{
    if (camera)
        camera->backgroundColor = colour;
}

// What is drawn behind the scene follows the camera's background colour: it is the sky at the
// horizon, the zenith is a deeper shade of it, and distance fades into it, so a night level never
// keeps a daytime sky or a pale haze.
void SkyFromBackground(engine::RenderSettings& look, const engine::Color& background)
{
    const engine::Color horizon{background.r, background.g, background.b, 1.0f};
    look.skyHorizonColor = horizon;
    look.skyTopColor = engine::Color{background.r * 0.42f, background.g * 0.63f, background.b * 0.91f, 1.0f};
    look.groundHorizonColor =
        engine::Color{background.r * 0.6f, background.g * 0.6f, background.b * 0.6f, 1.0f};
    look.fogColor = horizon;
}

void SetMainTexture(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Texture>& texture)
{
    // GetMaterial gives the renderer its own instance: other objects sharing the material keep theirs.
    if (renderer)
        renderer->GetMaterial().SetMainTexture(texture);
}
} // namespace

// Headlights go off first, so they end up lit in mode 3 alone, whatever state the scene was built
// in. This test is separate from the night flag in kNight; a second night mode would need both.
void ModeManager::Start()
{
    Show(civicheadlight, false);
    Show(teslaheadlight, false);
    Show(truckheadlight, false);
    Show(pradoheadlight, false);
    const int mode = prefs::Get(GetStore(), keys::Mode, 1);
    ShowForMode(mode);
    if (mode == 3)
    {
        Show(civicheadlight, true);
        Show(teslaheadlight, true);
        Show(truckheadlight, true);
        Show(pradoheadlight, true);
    }
    SetFloorTexture();
}

void ModeManager::ShowForMode(int mode)
{
    const ModeDress* dress = DressFor(mode);
    if (!dress)
        return;
    Show(CurrentLevel, dress->currentLevel);
    Show(SkipButton, dress->skip);
    Show(Levels, dress->levels);
    Show(revivebuttons, dress->revive);
    Show(ParingLevel, dress->practice);
    Show(PracticeModeButtons, dress->practiceButtons);
    Show(TimerMode, dress->timer);
    Show(TimerClock, dress->clock);
    ApplyLook(dress->night);
}

void ModeManager::ApplyLook(bool night)
{
    engine::RenderSettings& look = engine::RenderSettings::For(GetScene());
    const engine::Color& ambient = night ? nightambientColor : dayambientColor;
    look.ambientSkyColor = ambient;
    // The light bounced up from the ground is a dimmer share of the sky's.
    look.ambientGroundColor = engine::Color{ambient.r * 0.45f, ambient.g * 0.45f, ambient.b * 0.45f, 1.0f};
    SkyFromBackground(look, night ? nightCameraColorBG : dayCameraColorBG);
    if (streetLights)
        streetLights->SetLit(night);
    if (sideWalkMAterial)
        sideWalkMAterial->SetColor(night ? nightsideWalk : daysideWalk);
    if (directionalLight)
    {
        directionalLight->color = night ? nightDirectionLight : dayDirectionLight;
        // Moonlight is too faint to throw a shadow worth its pass; the night's light budget goes on
        // the headlights and the lamps instead.
        directionalLight->shadows = !night;
    }
    const engine::Color& background = night ? nightCameraColorBG : dayCameraColorBG;
    SetBackground(movingcamera, background);
    SetBackground(mainCamera, background);
    SetBackground(backviewCamera, background);
}

void ModeManager::Update()
{
    // The new draw is independent of the last, so the floor may keep the same texture.
    if (GetInput().GetKeyDown(engine::Key::K))
        SetFloorTexture();
}

void ModeManager::SetFloorTexture()
{
    // Both bounds are inclusive, matching the three choices: a draw of 2 picks floortexture3.
    std::uniform_int_distribution<int> pick(0, 2);
    const int r = pick(random);
    const std::shared_ptr<engine::Texture>* choices[] = {&floortexture1, &floortexture2, &floortexture3};
    SetMainTexture(floor, *choices[r]);
    SetMainTexture(floor2, floortexture1);
    SetMainTexture(floor3, floortexture1);
}

} // namespace kerbside
