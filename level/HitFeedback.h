#pragma once
// Makes a touch of an obstacle felt and the lives readable at a glance. On every hit the screen's
// edge flashes red, the hit counter swells and settles, and the touched obstacle glows red for a
// moment (a parked car or a wall has no touch animation of its own to show it). The lives chip shows
// the hits the car can still take; the life total the level reads stays in its own label.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
class Material;
namespace ui
{
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class CollisionDetection;

class HitFeedback : public engine::Behaviour
{
public:
    CollisionDetection* car = nullptr;            ///< says which obstacle was touched
    engine::ui::Image* flash = nullptr;           ///< a red veil over the screen, clear at rest
    engine::ui::RectTransform* counter = nullptr; ///< the hits chip, pulsed
    engine::ui::Text* livesLeft = nullptr;        ///< the hits the car can still take

    static constexpr float kFlashSeconds = 0.45f; ///< the veil fades out over this, unscaled s
    static constexpr float kFlashAlpha = 0.35f;
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kPulseScale = 1.35f;
    static constexpr float kGlowSeconds = 0.6f;

    void Start() override;
    /// Reads the hits GUIManager counted this frame; unscaled time, so slow motion still shows it.
    void Update() override;

private:
    void Hit();
    void ShowLivesLeft();
    void Glow(engine::GameObject& obstacle);
    void SetGlow(float amount);

    int m_hits = 0;
    float m_since = 1.0e9f; ///< unscaled seconds since the latest hit
    struct Glowing
    {
        engine::Material* material; ///< the touched obstacle's own instance
        engine::Color rest;         ///< its emission before the glow
    };
    std::vector<Glowing> m_glowing;
};

} // namespace kerbside
