#pragma once
// The desktop's sound card through SDL: the mixer renders straight into SDL's callback on SDL's
// audio thread. When there is no device the game plays on silently (logged), as it does headless.
#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine
{

class SdlAudioDevice final : public IAudioBackend
{
public:
    /// Opens the default output device at about preferredRate frames per second; null (logged) when
    /// SDL has no usable device.
    static std::unique_ptr<SdlAudioDevice> Open(int preferredRate = 48000);
    /// The device, or the silent backend when there is none.
    static std::unique_ptr<IAudioBackend> OpenOrSilent(int preferredRate = 48000);

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int SampleRate() const override { return m_sampleRate; }
    std::string Name() const override { return "SDL " + m_driver; }
    void Start(Mixer& mixer) override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;

    /// Callbacks run so far (tests use it to see the device pulling).
    uint64_t Callbacks() const { return m_callbacks.load(std::memory_order_relaxed); }

private:
    SdlAudioDevice() = default;
    static void Pull(void* self, uint8_t* stream, int bytes);

    uint32_t m_device = 0;
    int m_sampleRate = 48000;
    std::string m_driver;
    std::atomic<Mixer*> m_mixer{nullptr};
    std::atomic<uint64_t> m_callbacks{0};
    bool m_running = false;
};

} // namespace engine
