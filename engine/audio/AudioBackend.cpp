#include "engine/audio/AudioBackend.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{

SilentAudioBackend::SilentAudioBackend(int sampleRate)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 48000),
      m_block(static_cast<size_t>(kBlockFrames) * Mixer::kChannels)
{
}

void SilentAudioBackend::Advance(float realSeconds)
{
    if (!m_mixer || m_suspended || !std::isfinite(realSeconds) || realSeconds <= 0.0f)
        return;
    // A long stall (a debugger, a slow load) is not replayed in full: at most a second of audio.
    m_owedFrames += std::min(static_cast<double>(realSeconds), 1.0) * m_sampleRate;
    auto frames = static_cast<int64_t>(m_owedFrames);
    m_owedFrames -= static_cast<double>(frames);
    while (frames > 0)
    {
        int n = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        m_mixer->Render(m_block.data(), n);
        for (int i = 0; i < n * Mixer::kChannels; ++i)
            m_peak = std::max(m_peak, std::fabs(m_block[i]));
        frames -= n;
    }
}

float SilentAudioBackend::TakePeak()
{
    float peak = m_peak;
    m_peak = 0.0f;
    return peak;
}

} // namespace engine
