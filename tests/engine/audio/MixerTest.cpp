#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using engine::Mixer;
using engine::VoiceHandle;
using engine::VoiceParams;

constexpr int kRate = 48000;

engine::AudioClipPtr Constant(float value, double seconds, int rate = kRate)
{
    return engine::MakeClip("constant", rate, 1,
                            std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

/// Renders frames and returns the last frame's left sample.
float RenderLast(Mixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    return out[out.size() - 2];
}

/// Frames rendered (in blocks of 16) until the voice ends; -1 if it is still going after limit frames.
int FramesUntilEnd(Mixer& mixer, VoiceHandle voice, int limit)
{
    std::vector<float> out(32);
    for (int done = 0; done < limit; done += 16)
    {
        if (!mixer.IsActive(voice))
            return done;
        mixer.Render(out.data(), 16);
    }
    return -1;
}

TEST(Mixer, OutputIsSampleTimesVolumeTimesMaster)
{
    struct Case
    {
        float volume, master, expected;
    };
    const float nan = std::nanf("");
    for (Case c : {Case{1, 1, 0.5f}, Case{0.5f, 1, 0.25f}, Case{1, 0.5f, 0.25f}, Case{0.5f, 0.5f, 0.125f},
                   Case{0, 1, 0}, Case{2, 1, 0.5f} /* held to 1 */, Case{nan, 1, 0}, Case{1, -3, 0}})
    {
        Mixer mixer(kRate);
        mixer.SetMasterVolume(c.master);
        VoiceParams p;
        p.volume = c.volume;
        mixer.Start(Constant(0.5f, 1.0), p);
        EXPECT_NEAR(RenderLast(mixer, 1024), c.expected, 1e-5f) << c.volume << " x " << c.master;
    }
}

TEST(Mixer, VolumeChangesGlideInsteadOfStepping)
{
    Mixer mixer(kRate);
    VoiceHandle v = mixer.Start(Constant(0.5f, 1.0), {});
    RenderLast(mixer, 256);
    mixer.Set(v, {.volume = 0.0f});
    std::vector<float> out(2 * 512);
    mixer.Render(out.data(), 512);
    // The first frame has barely moved, the glide is monotonic, and it lands on the new volume.
    EXPECT_GT(out[0], 0.49f);
    for (int i = 1; i < 512; ++i)
        EXPECT_LE(out[2 * i], out[2 * (i - 1)] + 1e-7f);
    EXPECT_NEAR(out[2 * 511], 0.0f, 1e-6f);
}

TEST(Mixer, VoicesSumAndTheLimiterKeepsTheOutputInRange)
{
    Mixer mixer(kRate);
    for (int i = 0; i < 4; ++i)
        mixer.Start(Constant(0.9f, 1.0), {});
    const float out = RenderLast(mixer, 512);
    EXPECT_GT(out, Mixer::kLimitKnee); // louder than one voice, but bent below full scale
    EXPECT_LE(out, 1.0f);

    // Full-scale noise on every voice at once.
    Mixer loud(kRate);
    std::vector<float> noise(kRate);
    uint32_t s = 1;
    for (float& x : noise)
    {
        s = s * 1664525u + 1013904223u;
        x = (s >> 8) / 8388608.0f - 1.0f;
    }
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        loud.Start(engine::MakeClip("noise", kRate, 1, noise), {});
    std::vector<float> buf(2 * 4096);
    loud.Render(buf.data(), 4096);
    for (float x : buf)
        ASSERT_TRUE(x >= -1.0f && x <= 1.0f) << x;
}

TEST(Mixer, SoftLimitIsTransparentBelowTheKneeAndBoundedAbove)
{
    EXPECT_FLOAT_EQ(Mixer::SoftLimit(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mixer::SoftLimit(-Mixer::kLimitKnee), -Mixer::kLimitKnee);
    EXPECT_EQ(Mixer::SoftLimit(std::nanf("")), 0.0f);
    EXPECT_EQ(Mixer::SoftLimit(INFINITY), 0.0f);
    float last = Mixer::SoftLimit(-50.0f);
    EXPECT_GE(last, -1.0f);
    for (float x = -50.0f; x <= 50.0f; x += 0.01f)
    {
        float y = Mixer::SoftLimit(x);
        ASSERT_GE(y, last) << x; // monotonic: louder in never comes out quieter
        ASSERT_LE(std::fabs(y), 1.0f);
        last = y;
    }
    EXPECT_GT(Mixer::SoftLimit(1.2f), 0.95f);
}

TEST(Mixer, PitchAndClipRateSetTheDuration)
{
    struct Case
    {
        int clipRate;
        float pitch;
        int expectedFrames; // of a 0.1 s clip at the 48 kHz device rate
    };
    for (Case c : {Case{kRate, 1.0f, 4800}, Case{kRate, 2.0f, 2400}, Case{kRate, 0.5f, 9600},
                   Case{24000, 1.0f, 4800}, Case{24000, 2.0f, 2400}, Case{96000, 1.0f, 4800}})
    {
        Mixer mixer(kRate);
        VoiceHandle v = mixer.Start(Constant(0.3f, 0.1, c.clipRate), {.pitch = c.pitch});
        int frames = FramesUntilEnd(mixer, v, 20000);
        EXPECT_NEAR(frames, c.expectedFrames, 17) << c.clipRate << " Hz at pitch " << c.pitch;
    }
}

TEST(Mixer, ALoopKeepsPlayingAndWrapsItsPosition)
{
    Mixer mixer(kRate);
    VoiceHandle v = mixer.Start(Constant(0.3f, 0.1), {.loop = true});
    EXPECT_EQ(FramesUntilEnd(mixer, v, kRate), -1); // ten lengths of the clip
    EXPECT_LT(mixer.Position(v), 0.1);
    EXPECT_NEAR(RenderLast(mixer, 64), 0.3f, 1e-5f);
    // Turning the loop off lets it play out.
    mixer.Set(v, {.loop = false});
    EXPECT_GT(FramesUntilEnd(mixer, v, kRate), 0);
}

TEST(Mixer, StopEndsAVoiceAndItsSlotIsReusedWithoutTheOldHandleReachingIt)
{
    Mixer mixer(kRate);
    VoiceHandle first = mixer.Start(Constant(0.5f, 1.0), {});
    RenderLast(mixer, 128);
    mixer.Stop(first);
    EXPECT_LE(FramesUntilEnd(mixer, first, 4800), 480); // a few milliseconds of fade
    EXPECT_EQ(mixer.ActiveVoices(), 1);                 // until collected on this thread
    mixer.Collect();
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    VoiceHandle second = mixer.Start(Constant(0.5f, 1.0), {});
    ASSERT_EQ(second.slot, first.slot);
    mixer.Set(first, {.volume = 0.0f});
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsActive(second));
    EXPECT_FALSE(mixer.IsActive(first));
    EXPECT_NEAR(RenderLast(mixer, 512), 0.5f, 1e-5f);
}

TEST(Mixer, WhenEveryVoiceIsTakenANewSoundIsDroppedAndLogged)
{
    engine::LogCapture log;
    Mixer mixer(kRate);
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        ASSERT_TRUE(mixer.Start(Constant(0.1f, 1.0), {}));
    EXPECT_FALSE(mixer.Start(Constant(0.1f, 1.0), {}));
    EXPECT_TRUE(log.Contains("every voice is playing"));
    EXPECT_FALSE(mixer.Start(nullptr, {}));
}

TEST(Mixer, PausedSuspendedOrStillVoicesHoldTheirPlaceInSilence)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        Mixer mixer(kRate);
        VoiceHandle v = mixer.Start(Constant(0.5f, 1.0), {});
        RenderLast(mixer, 4800);
        if (mode == 0)
            mixer.Set(v, {.paused = true});
        else if (mode == 1)
            mixer.SetSuspended(true);
        else
            mixer.Set(v, {.pitch = 0.0f});
        RenderLast(mixer, 480);
        const double held = mixer.Position(v);
        EXPECT_NEAR(RenderLast(mixer, 9600), 0.0f, 1e-6f) << mode;
        EXPECT_DOUBLE_EQ(mixer.Position(v), held) << mode;
        EXPECT_TRUE(mixer.IsActive(v));
    }
}

TEST(Mixer, StartOffsetAndPosition)
{
    Mixer mixer(kRate);
    VoiceHandle v = mixer.Start(Constant(0.5f, 1.0), {}, 0.75);
    EXPECT_NEAR(mixer.Position(v), 0.75, 1e-9); // before the audio thread has begun it
    RenderLast(mixer, 4800);
    EXPECT_NEAR(mixer.Position(v), 0.85, 1e-4);
    VoiceHandle late = mixer.Start(Constant(0.5f, 1.0), {}, 5.0); // past the end: ends at once
    RenderLast(mixer, 16);
    EXPECT_FALSE(mixer.IsActive(late));
}

// The game thread starting, changing and stopping voices while another thread renders. Run under
// a thread sanitiser this shows the hand-over is free of races; here it must simply finish clean.
TEST(Mixer, ControlAndAudioThreadsRunTogether)
{
    Mixer mixer(kRate);
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            std::vector<float> out(2 * 64);
            while (!done.load())
            {
                mixer.Render(out.data(), 64);
                for (float x : out)
                    if (!(x >= -1.0f && x <= 1.0f))
                        std::abort();
            }
        });
    auto clip = Constant(0.5f, 0.01);
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < 5000; ++i)
    {
        if (VoiceHandle v = mixer.Start(clip, {.volume = 0.3f, .loop = i % 3 == 0}))
            voices.push_back(v);
        for (VoiceHandle v : voices)
            mixer.Set(v, {.volume = (i % 10) / 10.0f, .pitch = 1.0f + (i % 4) * 0.25f, .loop = true});
        if (voices.size() > 20)
        {
            mixer.Stop(voices.front());
            voices.erase(voices.begin());
        }
        mixer.Collect();
    }
    for (VoiceHandle v : voices)
        mixer.Stop(v);
    // Every stopped voice is acknowledged by the audio thread before its slot frees.
    while (mixer.ActiveVoices() > 0)
    {
        mixer.Collect();
        std::this_thread::yield();
    }
    done = true;
    audio.join();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

} // namespace
