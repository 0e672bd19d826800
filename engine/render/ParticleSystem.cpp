#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kGravity = 9.81f;
const Color kConfettiPalette[] = {
    {0.96f, 0.26f, 0.21f, 1}, {1.0f, 0.76f, 0.03f, 1}, {0.30f, 0.69f, 0.31f, 1}, {0.13f, 0.59f, 0.95f, 1},
    {0.61f, 0.15f, 0.69f, 1}, {1.0f, 0.34f, 0.13f, 1}, {0.0f, 0.74f, 0.83f, 1},  {1.0f, 1.0f, 1.0f, 1}};
} // namespace

float ParticleSystem::Random01()
{
    // xorshift32: cheap, and each system has its own stream so effects do not share a pattern.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<float>(m_rng & 0xFFFFFF) / 16777216.0f;
}

void ParticleSystem::OnEnable()
{
    m_rng ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
    if (m_rng == 0)
        m_rng = 0x9E3779B9u;
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play()
{
    m_emitting = true;
    m_emitCarry = 0.0f;
    Emit(burstCount);
    if (emissionRate <= 0.0f)
        m_emitting = false; // a burst only: playing lasts as long as its particles
}

void ParticleSystem::Stop(bool clear)
{
    m_emitting = false;
    if (clear)
        m_particles.clear();
}

void ParticleSystem::Emit(int count)
{
    const Transform& t = transform();
    const Vec3 origin = t.Position();
    const Vec3 up = t.Up(), right = t.Right(), forward = t.Forward();
    const float spread = glm::radians(math::Clamp(spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i)
    {
        // A direction inside the cone around up, uniform over its cap.
        const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(spread));
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 6.2831853f * Random01();
        const Vec3 dir = up * cosTheta + (right * std::cos(phi) + forward * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed * (0.6f + 0.4f * Random01());
        p.lifetime = startLifetime * (0.7f + 0.3f * Random01());
        p.size = startSize * (0.7f + 0.6f * Random01());
        p.rotation = 6.2831853f * Random01();
        p.spin = (Random01() - 0.5f) * 12.0f;
        if (style == ParticleStyle::Confetti && randomColors)
            p.color = kConfettiPalette[static_cast<int>(Random01() * 8.0f) % 8];
        else
            p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::LateUpdate()
{
    Simulate(GetTime().deltaTime);
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    if (m_emitting && emissionRate > 0.0f)
    {
        m_emitCarry += emissionRate * dt;
        const int n = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    const bool smoke = style == ParticleStyle::Smoke;
    // Smoke floats upward a little; confetti falls, and flutters against the air once it does.
    const float gravity = smoke ? -0.15f * kGravity * gravityModifier : kGravity * gravityModifier;
    const float damping = std::exp(-drag * dt);
    for (Particle& p : m_particles)
    {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= damping;
        if (!smoke && p.velocity.y < -1.5f)
            p.velocity.y = math::Lerp(p.velocity.y, -1.5f, 1.0f - std::exp(-4.0f * dt));
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        if (smoke)
            p.size += startSize * 1.5f * dt;
    }
    // Keep the order stable so the draw does not flicker, and keep the capacity for the next burst.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
}

} // namespace engine
