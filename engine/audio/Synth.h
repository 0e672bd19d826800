#pragma once
// The synthesiser's workbench: the small pieces a game builds its own sounds from in code (noise,
// filters, oscillators, envelopes, loudness), an engine-note generator (firing pulses through exhaust
// resonances, made as a seamless loop) and a stereo loop buffer whose notes' tails wrap round.
// Everything here is the same on every run: randomness comes from seeded generators. The game's own
// clips are recipes made from these, kept with the game (level/GameSounds.h).
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth
{

constexpr int kSampleRate = 44100; ///< frames per second of every clip made here
constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

/// Small, fast and the same everywhere, unlike the standard distributions.
struct Rng
{
    uint32_t state;
    float Next() ///< -1..1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Unit() { return 0.5f * (Next() + 1.0f); } ///< 0..1
};

/// RBJ cookbook biquads; band-pass has 0 dB at its centre.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    static Biquad Make(double f, double q, int kind)
    {
        const double w = kTwoPi * std::clamp(f, 10.0, kRate * 0.45) / kRate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        if (kind == 0) // low-pass
        {
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        }
        else if (kind == 1) // band-pass
        {
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        else // high-pass
        {
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        }
        const double a0 = 1 + alpha;
        Biquad bq;
        bq.b0 = b0 / a0, bq.b1 = b1 / a0, bq.b2 = b2 / a0;
        bq.a1 = -2 * cw / a0, bq.a2 = (1 - alpha) / a0;
        return bq;
    }
    static Biquad LowPass(double f, double q = 0.707) { return Make(f, q, 0); }
    static Biquad BandPass(double f, double q) { return Make(f, q, 1); }
    static Biquad HighPass(double f, double q = 0.707) { return Make(f, q, 2); }

    /// Moves the corner without losing the state, for sweeps.
    void Retune(const Biquad& other)
    {
        b0 = other.b0, b1 = other.b1, b2 = other.b2, a1 = other.a1, a2 = other.a2;
    }
    float Process(float x)
    {
        // Transposed direct form II: well behaved when the coefficients move.
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};

/// Removes the offset that one-sided pulses leave (a 20 Hz high-pass).
struct DcBlock
{
    float x1 = 0, y1 = 0;
    float Process(float x)
    {
        const float r = 1.0f - static_cast<float>(kTwoPi * 20.0 / kRate);
        float y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

/// A sine by rotation: two multiplies a sample instead of a call to sin, for the many steady partials.
struct Osc
{
    double c, s, dc, ds;
    Osc(double hz, double phase = 0.0)
        : c(std::cos(phase)), s(std::sin(phase)), dc(std::cos(kTwoPi * hz / kSampleRate)),
          ds(std::sin(kTwoPi * hz / kSampleRate))
    {
    }
    double Next() ///< the current value, then one sample on
    {
        const double out = s;
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        return out;
    }
};

/// Seconds to frames at kSampleRate.
int Frames(double seconds);
/// exp(-t / tau): an exponential fall with time constant tau seconds.
float Decay(double t, double tau);
/// A MIDI note's frequency, Hz (69 is A 440).
double Midi(int note);
/// Scales so the loudest sample sits at peak.
void Normalise(std::vector<float>& s, float peak);
/// Scales a steady sound (a loop that plays under everything else) to a loudness, leaving room for
/// the effects on top: rms is the target level, and the peak is kept at or below maxPeak.
void NormaliseLoudness(std::vector<float>& s, float rms, float maxPeak);
/// A short fade at both ends of a one-shot so it starts and ends on silence.
void FadeEnds(std::vector<float>& s, double inSeconds, double outSeconds);
/// A mono clip at kSampleRate.
AudioClipPtr Mono(const char* name, std::vector<float> s);

// --- Engine loops ------------------------------------------------------------------------------

struct EngineTone
{
    int firingHz;                      ///< firings a second; divides the sample rate so cycles are whole
    int cycles;                        ///< firings in one loop
    std::array<float, 4> cylinderGain; ///< uneven cylinders give the low burble
    double pulseDecay;                 ///< seconds each exhaust pulse rings down
    float pulseNoise;                  ///< combustion roughness in each pulse
    float jitter;                      ///< cycle-to-cycle strength wobble
    std::array<double, 3> resonance;   ///< exhaust and body resonances, Hz
    std::array<float, 3> resonanceGain;
    double lowPass; ///< muffler corner, Hz
    float roar;     ///< steady filtered noise under the pulses (intake, road)
    double roarHz;
    float drive; ///< saturation, 1 is clean
    float tick;  ///< valve-train ticking
    uint32_t seed;
};

/// One seamless loop of an engine note: a pulse per firing through the exhaust and body resonances.
std::vector<float> EngineLoop(const EngineTone& tone);

// --- Music -------------------------------------------------------------------------------------

/// A stereo loop whose notes' tails wrap round to the start, as they do when the loop repeats.
struct LoopBuffer
{
    std::vector<float> left, right;
    explicit LoopBuffer(int frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    int Size() const { return static_cast<int>(left.size()); }
    void Add(int i, float x, float pan) ///< pan 0 left .. 1 right, equal power
    {
        const int n = Size();
        const int at = ((i % n) + n) % n;
        if (pan != m_pan)
        {
            m_pan = pan;
            m_left = static_cast<float>(std::cos(pan * kTwoPi / 4.0) * 1.4142);
            m_right = static_cast<float>(std::sin(pan * kTwoPi / 4.0) * 1.4142);
        }
        left[at] += x * m_left;
        right[at] += x * m_right;
    }

private:
    float m_pan = -1.0f, m_left = 0.0f, m_right = 0.0f;
};

} // namespace engine::synth
