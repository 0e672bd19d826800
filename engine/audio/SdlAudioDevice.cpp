/*
 * Opens an SDL output device whose audio thread pulls frames from a mixer that the game side
 * installs. The two sides meet in two atomics, the mixer pointer and the callback counter. A
 * device opens paused; Start publishes the mixer and then unpauses, and Stop pauses and withdraws
 * it. Suspend and Resume only toggle the pause in between.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine
{

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int preferredRate)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning("audio", std::string("no audio device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = preferredRate > 0 ? preferredRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    // About 10 ms at 48 kHz: short enough that a button click is heard with its press.
    want.samples = 512;
    want.callback = [](void* self, Uint8* stream, int bytes) { Pull(self, stream, bytes); };
    // SDL keeps this raw pointer; it stays valid when the unique_ptr is returned, because the
    // object itself does not move.
    want.userdata = device.get();
    SDL_AudioSpec got{};
    // Only the rate may differ; SDL converts format and channel count for us.
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->m_device == 0)
    {
        Log::Warning("audio", std::string("no audio device (") + SDL_GetError() + "); playing silently");
        // The destructor skips its cleanup while m_device is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_sampleRate = got.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->m_driver = driver ? driver : "audio";
    return device;
}

std::unique_ptr<IAudioBackend> SdlAudioDevice::OpenOrSilent(int preferredRate)
{
    if (auto device = Open(preferredRate))
        return device;
    return std::make_unique<SilentAudioBackend>(preferredRate);
}

SdlAudioDevice::~SdlAudioDevice()
{
    Stop();
    if (m_device != 0)
    {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Pull(void* self, uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->m_callbacks.fetch_add(1, std::memory_order_relaxed);
    Mixer* mixer = device->m_mixer.load(std::memory_order_acquire);
    // A frame is one float per channel: with two channels, 4096 bytes make 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    if (!mixer)
    {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    mixer->Render(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Start(Mixer& mixer)
{
    // Stored before unpausing, so the first callback after it already finds the mixer.
    m_mixer.store(&mixer, std::memory_order_release);
    m_running = true;
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioDevice::Stop()
{
    if (m_device == 0)
        return;
    SDL_PauseAudioDevice(m_device, 1);
    // Waits for a callback in flight, so the mixer is not touched after this returns.
    SDL_LockAudioDevice(m_device);
    m_mixer.store(nullptr, std::memory_order_release);
    SDL_UnlockAudioDevice(m_device);
    m_running = false;
}

void SdlAudioDevice::Suspend()
{
    // Without a Start in force there is nothing to pause, and Resume likewise must not wake a
    // stopped device.
    if (m_running)
        SDL_PauseAudioDevice(m_device, 1);
}

void SdlAudioDevice::Resume()
{
    if (m_running)
        SDL_PauseAudioDevice(m_device, 0);
}

} // namespace engine
