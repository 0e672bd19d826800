#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

TEST(SdlAudioDevice, WithNoDeviceTheGamePlaysOnSilentlyAndSaysSo)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    auto backend = engine::SdlAudioDevice::OpenOrSilent();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), "silent");
    EXPECT_TRUE(log.Contains("no audio device"));
}

TEST(SdlAudioDevice, ADevicePullsFromTheMixerOnItsOwnThread)
{
    // SDL's dummy driver behaves like a sound card that plays into nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::SdlAudioDevice::Open(44100);
    if (!device)
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    engine::SdlAudioDevice* raw = device.get();
    EXPECT_GT(raw->SampleRate(), 0);
    engine::Engine engine;
    {
        engine::AudioSystem audio(engine, std::move(device));
        EXPECT_EQ(audio.GetMixer().SampleRate(), raw->SampleRate());
        auto clip = engine::MakeClip("short", 44100, 1, std::vector<float>(441, 0.5f));
        engine::VoiceHandle voice = audio.GetMixer().Start(clip, {});
        // Waits for SDL's thread to play the clip out; the deadline only guards a broken device.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (audio.GetMixer().IsActive(voice) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_FALSE(audio.GetMixer().IsActive(voice));
        EXPECT_GT(raw->Callbacks(), 0u);
        audio.Suspend();
        audio.Resume();
    } // the device stops before the mixer goes
    EXPECT_EQ(engine.Audio(), nullptr);
}

} // namespace
