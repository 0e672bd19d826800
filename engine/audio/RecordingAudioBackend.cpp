/*
 * Turns elapsed real time into whole mixer frames and appends them to one growing interleaved
 * buffer, from which a clip can be made at any point.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/Mixer.h"

#include <cmath>

namespace engine
{

RecordingAudioBackend::RecordingAudioBackend(int sampleRate)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 44100)
{
}

void RecordingAudioBackend::Advance(float realSeconds)
{
    if (!m_mixer || !std::isfinite(realSeconds) || realSeconds <= 0.0f)
        return;
    m_owedFrames += static_cast<double>(realSeconds) * m_sampleRate;
    // The fraction carries over: at 44100 Hz a 0.0167 s step owes 736.47 frames, so 736 are
    // rendered and 0.47 waits.
    const auto frames = static_cast<int>(m_owedFrames);
    m_owedFrames -= frames;
    const size_t at = m_samples.size();
    m_samples.resize(at + static_cast<size_t>(frames) * Mixer::kChannels);
    m_mixer->Render(m_samples.data() + at, frames);
}

AudioClipPtr RecordingAudioBackend::Clip(std::string name) const
{
    return MakeClip(std::move(name), m_sampleRate, Mixer::kChannels, m_samples);
}

} // namespace engine
