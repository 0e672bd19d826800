#include "engine/audio/Synth.h"

namespace engine::synth
{

int Frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}
float Decay(double t, double tau)
{
    return static_cast<float>(std::exp(-t / tau));
}
double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Scales so the loudest sample sits at peak.
void Normalise(std::vector<float>& s, float peak)
{
    float m = 0.0f;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    if (m > 0.0f)
        for (float& x : s)
            x *= peak / m;
}

/// Scales a steady sound (a loop that plays under everything else) to a loudness, leaving room for
/// the effects on top: rms is the target level, and the peak is kept at or below maxPeak.
void NormaliseLoudness(std::vector<float>& s, float rms, float maxPeak)
{
    double sum = 0.0;
    float m = 0.0f;
    for (float x : s)
    {
        sum += double(x) * x;
        m = std::max(m, std::fabs(x));
    }
    const float now = static_cast<float>(std::sqrt(sum / std::max<size_t>(1, s.size())));
    if (now <= 0.0f)
        return;
    const float gain = std::min(rms / now, maxPeak / m);
    for (float& x : s)
        x *= gain;
}

/// A short fade at both ends of a one-shot so it starts and ends on silence.
void FadeEnds(std::vector<float>& s, double inSeconds, double outSeconds)
{
    const int in = std::min<int>(Frames(inSeconds), static_cast<int>(s.size()));
    const int out = std::min<int>(Frames(outSeconds), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

AudioClipPtr Mono(const char* name, std::vector<float> s)
{
    return MakeClip(name, kSampleRate, 1, std::move(s));
}

std::vector<float> EngineLoop(const EngineTone& tone)
{
    Rng rng{tone.seed};
    const int period = kSampleRate / tone.firingHz;
    const int length = period * tone.cycles;
    // One loop of excitation: a pulse per firing, each a little different, plus steady roar.
    std::vector<float> pulses(length, 0.0f), noise(length, 0.0f), ticks(length, 0.0f);
    for (int k = 0; k < tone.cycles; ++k)
    {
        const float amp = tone.cylinderGain[k % 4] * (1.0f + tone.jitter * rng.Next());
        const int start = k * period + static_cast<int>(rng.Unit() * period * 0.03f);
        for (int j = 0; j < period * 2; ++j)
        {
            const double t = j / kRate;
            const float shape = (1.0f - Decay(t, 0.0004)) * Decay(t, tone.pulseDecay);
            pulses[(start + j) % length] += amp * shape * (1.0f + tone.pulseNoise * rng.Next());
        }
        if (tone.tick > 0.0f && k % 2 == 0)
        {
            const int at = (start + period / 3) % length;
            for (int j = 0; j < Frames(0.004); ++j)
                ticks[(at + j) % length] += tone.tick * rng.Next() * Decay(j / kRate, 0.0008);
        }
    }
    for (float& n : noise)
        n = rng.Next();

    // Filters run over three copies and the last is kept, so the loop's end flows into its start.
    std::array<Biquad, 3> res;
    for (int i = 0; i < 3; ++i)
        res[i] = Biquad::BandPass(tone.resonance[i], 4.0);
    Biquad muffler = Biquad::LowPass(tone.lowPass, 0.8), muffler2 = Biquad::LowPass(tone.lowPass * 1.4, 0.6);
    Biquad roarBand = Biquad::BandPass(tone.roarHz, 0.9);
    Biquad tickBand = Biquad::BandPass(4200.0, 2.0);
    DcBlock dc;
    std::vector<float> out(length);
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < length; ++i)
        {
            const float p = pulses[i];
            float x = 0.5f * p;
            for (int r = 0; r < 3; ++r)
                x += tone.resonanceGain[r] * res[r].Process(p);
            x += tone.roar * roarBand.Process(noise[i]) * (0.6f + 0.4f * p);
            x = muffler2.Process(muffler.Process(dc.Process(x)));
            x += tickBand.Process(ticks[i]);
            x = std::tanh(tone.drive * x) / tone.drive;
            if (pass == 2)
                out[i] = x;
        }
    }
    // Remove what offset the saturation left, over the whole loop so the ends still meet.
    double mean = 0.0;
    for (float x : out)
        mean += x;
    mean /= length;
    for (float& x : out)
        x -= static_cast<float>(mean);
    return out;
}

} // namespace engine::synth
