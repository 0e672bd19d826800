#pragma once
// A backend that keeps what the mixer plays: it renders on the game thread once a frame, as the silent
// backend does, and appends the frames to a stereo recording. Used to render a stretch of play to a
// WAV file offline (tests and tools), where a real device would be unreliable and not repeatable.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine
{

class RecordingAudioBackend final : public IAudioBackend
{
public:
    explicit RecordingAudioBackend(int sampleRate = 44100);
    int SampleRate() const override { return m_sampleRate; }
    std::string Name() const override { return "recording"; }
    void Start(Mixer& mixer) override { m_mixer = &mixer; }
    void Stop() override { m_mixer = nullptr; }
    void Advance(float realSeconds) override;

    /// Interleaved stereo, -1..1, everything rendered so far.
    const std::vector<float>& Samples() const { return m_samples; }
    /// The recording as a stereo clip (for WriteWav).
    AudioClipPtr Clip(std::string name) const;

private:
    int m_sampleRate;
    Mixer* m_mixer = nullptr;
    double m_owedFrames = 0.0;
    std::vector<float> m_samples;
};

} // namespace engine
