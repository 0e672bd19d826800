/*
 * Turns a change in GUIManager's hit count into three short effects and a lives figure. Update
 * compares that count with its own copy, m_hits; a rise calls Hit, which restarts the shared clock
 * m_since, and a fall only rewrites the lives. Veil, counter and glow are then all worked out from
 * m_since, so a new hit during an effect simply starts it again.
 */
#include "level/HitFeedback.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/CollisionDetection.h"
#include "level/GUIManager.h"

#include <algorithm>
#include <string>

namespace kerbside
{

namespace
{
constexpr engine::Color kGlowColour{1.6f, 0.12f, 0.08f, 1.0f};
}

void HitFeedback::Start()
{
    // Off at rest: a clear veil would still cost a full-screen blend every frame.
    if (flash)
        flash->gameObject().SetActive(false);
    // Hits counted before this object starts are taken over without an effect.
    if (const GUIManager* gui = GUIManager::Instance)
        m_hits = gui->failedNumbers;
    ShowLivesLeft();
}

void HitFeedback::Update()
{
    const GUIManager* gui = GUIManager::Instance;
    if (gui && gui->failedNumbers != m_hits)
    {
        const bool more = gui->failedNumbers > m_hits;
        m_hits = gui->failedNumbers;
        ShowLivesLeft();
        if (more)
            Hit();
    }
    // Tested before the clock advances, so one frame runs past the longest effect (0.6 s) and
    // writes the exact rest values.
    if (m_since > std::max({kFlashSeconds, kPulseSeconds, kGlowSeconds}))
        return;
    m_since += GetTime().unscaledDeltaTime;
    if (flash)
    {
        const float alpha = kFlashAlpha * std::clamp(1.0f - m_since / kFlashSeconds, 0.0f, 1.0f);
        flash->color.a = alpha;
        flash->gameObject().SetActive(alpha > 0.0f);
    }
    if (counter)
    {
        // The swell eases out by a square: halfway, t is 0.5 and the scale is 1 + 0.35 * 0.25 =
        // 1.0875.
        const float t = std::clamp(m_since / kPulseSeconds, 0.0f, 1.0f);
        const float scale = 1.0f + (kPulseScale - 1.0f) * (1.0f - t) * (1.0f - t);
        counter->transform().SetLocalScale(engine::Vec3(scale, scale, 1.0f));
    }
    SetGlow(std::clamp(1.0f - m_since / kGlowSeconds, 0.0f, 1.0f));
}

void HitFeedback::Hit()
{
    // Must come before Glow: if the same obstacle is hit again mid-glow, its reddened emission
    // would be recorded as its rest colour.
    SetGlow(0.0f); // the previous obstacle lets its glow go
    m_glowing.clear();
    if (car && car->lastTouched)
        Glow(*car->lastTouched);
    m_since = 0.0f;
}

void HitFeedback::ShowLivesLeft()
{
    const GUIManager* gui = GUIManager::Instance;
    if (livesLeft && gui)
        livesLeft->text = std::to_string(std::max(0, gui->LifeTotal() - m_hits));
}

void HitFeedback::Glow(engine::GameObject& obstacle)
{
    // The obstacle's own material instances, so the cones beside it keep their colour.
    std::vector<engine::MeshRenderer*> renderers;
    obstacle.GetComponentsInChildren<engine::MeshRenderer>(renderers);
    for (engine::MeshRenderer* renderer : renderers)
    {
        engine::Material& material = renderer->GetMaterial();
        const engine::Color rest = material.HasProperty(engine::kEmissionProperty)
                                       ? material.GetColor(engine::kEmissionProperty)
                                       : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
        m_glowing.push_back({&material, rest});
    }
}

void HitFeedback::SetGlow(float amount)
{
    for (const Glowing& g : m_glowing)
    {
        // Blends from rest to red; 0 gives back the rest colour.
        const engine::Color glow{g.rest.r + (kGlowColour.r - g.rest.r) * amount,
                                 g.rest.g + (kGlowColour.g - g.rest.g) * amount,
                                 g.rest.b + (kGlowColour.b - g.rest.b) * amount, 1.0f};
        g.material->SetColor(engine::kEmissionProperty, glow);
    }
}

} // namespace kerbside
