// The game's own clips: each sounds, has its length, loops without a seam where it loops, and a
// busy moment of play stays clear of the limiter.
#include "level/GameSounds.h"
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace
{
namespace synth = kerbside::sounds;

float Rms(const std::vector<float>& s, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, to - from)));
}

/// First channel only, for checks that look along time.
std::vector<float> Channel0(const engine::AudioClip& clip)
{
    std::vector<float> out;
    for (size_t i = 0; i < clip.samples.size(); i += clip.channels)
        out.push_back(clip.samples[i]);
    return out;
}

/// How bright a sound is: the rate of change against the level (rises with pitch and harmonics).
float Brightness(const std::vector<float>& s)
{
    double change = 0.0;
    for (size_t i = 1; i < s.size(); ++i)
        change += std::fabs(s[i] - s[i - 1]);
    return static_cast<float>(change / s.size()) / Rms(s, 0, s.size());
}

struct Expect
{
    const char* file;
    std::function<engine::AudioClipPtr()> make;
    bool loops;
    float minSeconds, maxSeconds;
};

const Expect kClips[] = {
    {"engine-idle", synth::EngineIdleLoop, true, 1.0f, 4.0f},
    {"engine-drive", synth::EngineDriveLoop, true, 1.0f, 4.0f},
    {"brake-squeal", synth::BrakeSqueal, false, 0.5f, 2.0f},
    {"crash", synth::Crash, false, 0.6f, 2.5f},
    {"gear-clunk", synth::GearClunk, false, 0.1f, 0.6f},
    {"engine-start", synth::EngineStart, false, 1.0f, 3.0f},
    {"button-click", synth::ButtonClick, false, 0.02f, 0.2f},
    {"sparkle", synth::Sparkle, false, 0.5f, 2.0f},
    {"music", synth::MusicLoop, true, 8.0f, 40.0f},
};

// Every clip is written to the test folder as WAV, so it can be listened to and measured with sox.
TEST(GameSounds, EveryClipIsAudibleCleanAndSavesAsWav)
{
    const auto dir = std::filesystem::path(KERBSIDE_TEST_TMP) / "sounds";
    std::filesystem::create_directories(dir);
    for (const Expect& e : kClips)
    {
        SCOPED_TRACE(e.file);
        engine::AudioClipPtr clip = e.make();
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->name.empty());
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        float peak = 0.0f;
        for (float x : clip->samples)
        {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
        // Effects are loud enough to hear at volume 1 with headroom left; the loops that sound under
        // everything sit at a steady, lower loudness.
        const float rms = Rms(clip->samples, 0, clip->samples.size());
        EXPECT_LE(peak, 0.95f);
        if (e.loops)
        {
            EXPECT_GT(rms, 0.1f);
            EXPECT_LT(rms, 0.16f);
        }
        else
        {
            EXPECT_GE(peak, 0.6f);
            EXPECT_GT(rms, 0.04f);
        }

        std::vector<float> s = Channel0(*clip);
        if (!e.loops)
        {
            // Starts and ends on silence, so it neither pops on nor cuts off.
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
        const auto path = dir / (std::string(e.file) + ".wav");
        ASSERT_TRUE(engine::WriteWav(*clip, path));
        auto back = engine::LoadWav(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->FrameCount(), clip->FrameCount());
    }
}

TEST(GameSounds, LoopsJoinWithoutAClick)
{
    for (const Expect& e : kClips)
    {
        if (!e.loops)
            continue;
        SCOPED_TRACE(e.file);
        engine::AudioClipPtr clip = e.make();
        for (int c = 0; c < clip->channels; ++c)
        {
            std::vector<float> s;
            for (size_t i = c; i < clip->samples.size(); i += clip->channels)
                s.push_back(clip->samples[i]);
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::fabs(s[i] - s[i - 1]));
            std::sort(steps.begin(), steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            // The step from the last sample back to the first is one the clip makes anyway.
            EXPECT_LE(std::fabs(s.front() - s.back()), usual);
            // And the level does not dip or jump at the join (over a quarter second: half a beat).
            const size_t w = clip->sampleRate / 4;
            const float head = Rms(s, 0, w), tail = Rms(s, s.size() - w, s.size());
            EXPECT_GT(head, 0.3f * tail);
            EXPECT_GT(tail, 0.3f * head);
        }
    }
}

TEST(GameSounds, TheDrivingEngineIsBrighterThanTheIdleAndTheMusicIsStereo)
{
    EXPECT_GT(Brightness(Channel0(*synth::EngineDriveLoop())),
              1.5f * Brightness(Channel0(*synth::EngineIdleLoop())));
    auto music = synth::MusicLoop();
    ASSERT_EQ(music->channels, 2);
    double difference = 0.0;
    for (size_t i = 0; i < music->samples.size(); i += 2)
        difference += std::fabs(music->samples[i] - music->samples[i + 1]);
    EXPECT_GT(difference / music->FrameCount(), 0.01);
}

// A busy moment of play: music, the engine pulling, then the brake, a crash and the reward chime
// together. The clips' levels leave the limiter little to do, so nothing is squashed.
TEST(GameSounds, ABusyMixStaysClearOfTheLimiter)
{
    engine::Mixer mixer(48000);
    mixer.Start(synth::MusicLoop(), {.volume = 0.6f, .loop = true});
    mixer.Start(synth::EngineIdleLoop(), {.volume = 0.1f, .loop = true}); // faded out while driving
    mixer.Start(synth::EngineDriveLoop(), {.volume = 1.0f, .loop = true});
    std::vector<float> mix;
    std::vector<float> block(2 * 480);
    for (int b = 0; b < 400; ++b) // four seconds
    {
        if (b == 100)
            mixer.Start(synth::BrakeSqueal(), {.volume = 0.5f});
        if (b == 150)
            mixer.Start(synth::Crash(), {.volume = 1.0f});
        if (b == 160)
            mixer.Start(synth::Sparkle(), {.volume = 1.0f});
        mixer.Render(block.data(), 480);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    size_t bent = 0;
    for (float x : mix)
        bent += std::fabs(x) > engine::Mixer::kLimitKnee;
    EXPECT_LT(bent, mix.size() / 50);
    auto clip = engine::MakeClip("busy mix", 48000, 2, mix);
    EXPECT_TRUE(
        engine::WriteWav(*clip, std::filesystem::path(KERBSIDE_TEST_TMP) / "sounds" / "busy-mix.wav"));
}

} // namespace
