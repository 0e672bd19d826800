#pragma once
// A small CPU particle system for the game's two effects: a burst of confetti when a level is won
// and a puff of coloured smoke when a paint is applied. Simulated in LateUpdate on scaled time, drawn
// by the renderer as camera-facing quads.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <vector>

namespace engine
{

enum class ParticleStyle : uint8_t
{
    Confetti, ///< small flat flakes in bright colours that flutter down
    Smoke     ///< soft puffs that grow, rise a little and fade
};

struct Particle
{
    Vec3 position{0.0f}; ///< world metres
    Vec3 velocity{0.0f}; ///< metres per second
    Color color;
    float size = 0.1f;     ///< metres across
    float age = 0.0f;      ///< seconds
    float lifetime = 1.0f; ///< seconds
    float rotation = 0.0f; ///< radians, about the view direction
    float spin = 0.0f;     ///< radians per second
};

class ParticleSystem : public Behaviour
{
public:
    ParticleStyle style = ParticleStyle::Confetti;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f}; ///< smoke colour; confetti uses it when randomColors is off
    bool randomColors = true;                 ///< confetti in a party palette
    int burstCount = 90;                      ///< particles per Play
    int maxParticles = 600;
    float startSpeed = 7.0f;      ///< metres per second
    float startSize = 0.14f;      ///< metres
    float startLifetime = 3.0f;   ///< seconds
    float spreadAngle = 35.0f;    ///< degrees off the object's up axis
    float gravityModifier = 1.0f; ///< times 9.81 m/s^2 downwards
    float drag = 1.2f;            ///< per second
    float emissionRate = 0.0f;    ///< particles per second while playing after the burst (0: burst only)
    bool playOnAwake = false;

    /// Emits a burst and keeps emitting at emissionRate until Stop.
    void Play();
    /// Stops emitting; live particles finish unless clear is true.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return m_emitting || !m_particles.empty(); }
    bool isEmitting() const { return m_emitting; }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void OnEnable() override;
    void LateUpdate() override;
    /// Advances the particles by dt seconds (LateUpdate calls this with the frame's time).
    void Simulate(float dt);

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_emitCarry = 0.0f;
    uint32_t m_rng = 0x9E3779B9u;
};

} // namespace engine
