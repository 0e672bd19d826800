#pragma once
// Where the mixer's stream goes. A device backend pulls from the mixer on its own thread; the
// silent backend renders on the game thread, once a frame, into nothing, so playback still moves
// on (a clip ends on time and a source stops playing) with no device or in headless runs.
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Mixer;

class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;
    virtual int SampleRate() const = 0; ///< frames per second the mixer renders at
    virtual std::string Name() const = 0;
    /// Begins pulling from the mixer, which outlives the backend's use of it (until Stop).
    virtual void Start(Mixer& mixer) = 0;
    /// Stops pulling; after it returns the mixer is no longer touched.
    virtual void Stop() = 0;
    /// Called on the game thread at the end of every frame with its real seconds.
    virtual void Advance(float realSeconds) { (void)realSeconds; }
    /// Suspend and resume the device (the app going to the background and back).
    virtual void Suspend() {}
    virtual void Resume() {}
};

class SilentAudioBackend final : public IAudioBackend
{
public:
    explicit SilentAudioBackend(int sampleRate = 48000);
    int SampleRate() const override { return m_sampleRate; }
    std::string Name() const override { return "silent"; }
    void Start(Mixer& mixer) override { m_mixer = &mixer; }
    void Stop() override { m_mixer = nullptr; }
    void Advance(float realSeconds) override;
    void Suspend() override { m_suspended = true; }
    void Resume() override { m_suspended = false; }

    /// Peak of the absolute sample values rendered since the last call (for tests).
    float TakePeak();

private:
    static constexpr int kBlockFrames = 256;
    int m_sampleRate;
    Mixer* m_mixer = nullptr;
    bool m_suspended = false;
    double m_owedFrames = 0.0; ///< fractional frames carried to the next frame
    float m_peak = 0.0f;
    std::vector<float> m_block;
};

} // namespace engine
