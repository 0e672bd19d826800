// Particle effects: a burst is the size asked for, capped, lives its lifetime, and each style moves
// the way it should.
#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

class ParticleSystemTest : public ::testing::Test
{
protected:
    Engine engine;
    // Set by the scene's build callback, so it is null until LoadSceneNow has run. The scene owns
    // the component.
    ParticleSystem* ps = nullptr;
    void SetUp() override
    {
        engine.scenes.SetBuildList({{"Test", [this](Scene& s)
                                     {
                                         GameObject& o = s.CreateObject("Effects");
                                         // The emitter sits at height 1, which is the level the
                                         // smoke test compares against.
                                         o.transform().SetPosition(Vec3(0, 1, 0));
                                         ps = &o.AddComponent<ParticleSystem>();
                                     }}});
        engine.scenes.LoadSceneNow(0);
    }
    // Needs at least one live particle. With none it divides zero by zero, and the resulting NaN
    // fails any comparison made with it.
    float MeanHeight() const
    {
        float y = 0.0f;
        for (const Particle& p : ps->Particles())
            y += p.position.y;
        return y / static_cast<float>(ps->Particles().size());
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenStops)
{
    ps->burstCount = 50;
    ps->startLifetime = 1.0f;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_EQ(ps->Particles().size(), 50u);
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFrames(30, 1.0f / 60.0f); // half a second: the shortest live for 0.7 s
    EXPECT_EQ(ps->Particles().size(), 50u);
    // Together 70 frames, about 1.17 s, which is past the one-second lifetime of the longest-lived
    // particle.
    engine.RunFrames(40, 1.0f / 60.0f);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsAreCappedAndStopCanClear)
{
    ps->burstCount = 80;
    ps->maxParticles = 100;
    ps->Play();
    ps->Play();
    // Two bursts ask for 160, so the second Play can add only the 20 that still fit under the cap.
    EXPECT_EQ(ps->Particles().size(), 100u);
    ps->Stop();
    EXPECT_EQ(ps->Particles().size(), 100u); // stopping lets live particles finish
    ps->Stop(true);
    EXPECT_TRUE(ps->Particles().empty());
}

TEST_F(ParticleSystemTest, ConfettiFallsAndSmokeRisesInItsColour)
{
    ps->style = ParticleStyle::Confetti;
    // The 180 frames below take 3 s, so a ten-second lifetime keeps the burst alive for the second
    // mean.
    ps->startLifetime = 10.0f;
    ps->Play();
    const float start = MeanHeight();
    engine.RunFrames(180, 1.0f / 60.0f);
    EXPECT_LT(MeanHeight(), start);
    // Clearing the confetti matters: fallen pieces left over would pull down the mean height
    // measured for the smoke.
    ps->Stop(true);

    ps->style = ParticleStyle::Smoke;
    ps->startColor = Color{0.2f, 0.6f, 0.9f, 1.0f};
    ps->startSpeed = 0.5f;
    ps->Play();
    // The ten-second lifetime set above still applies, so the front particle is the same one after
    // the 60 frames and its growth can be compared.
    const float size = ps->Particles().front().size;
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_GT(MeanHeight(), 1.0f);
    EXPECT_GT(ps->Particles().front().size, size);
    for (const Particle& p : ps->Particles())
        EXPECT_EQ(p.color, ps->startColor);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesParticles)
{
    ps->Play();
    // Frames keep running below, but a scale of zero makes their game time zero, so particles must
    // move by scaled time.
    engine.time.timeScale = 0.0f;
    const Vec3 before = ps->Particles().front().position;
    engine.RunFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(ps->Particles().front().position, before);
}

} // namespace
