/*
 * Synthesises the game's sound effects, two engine loops and background music in code, so no audio
 * assets are read here. Each public function at the end hands out one clip, built by its Make
 * function on the first call and kept in a local static. The one-shot effects sum decaying sines
 * and filtered noise into a float buffer, fade its ends, set its level and wrap it as mono. The
 * music goes another way: the small instrument functions add notes at beat positions into one
 * shared stereo LoopBuffer, which MakeMusicLoop then limits and interleaves. Noise comes from
 * generators with fixed seeds, so the order of the draws is part of the sound.
 */
#include "level/GameSounds.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kerbside::sounds
{

using engine::AudioClipPtr;
using namespace engine::synth;

namespace
{

// --- Music -------------------------------------------------------------------------------------

constexpr double kBeat = 0.5; // 120 beats a minute
// Turns a position in beats into a frame index; beat 1.5 lies 0.75 s into the loop. Every
// instrument places its notes through this, so a new tempo needs only kBeat changed, though decay
// times given in seconds stay as they are.
int BeatFrame(double beat)
{
    return Frames(beat * kBeat);
}

// Melody voice. The note is held 20 ms short of its written length and then given 0.12 s to die
// away: a one-beat note sounds for 0.48 s and is rendered for 0.6 s.
void Lead(LoopBuffer& buf, double beat, double beats, int note)
{
    const double f = Midi(note), len = beats * kBeat - 0.02;
    const int n = Frames(len + 0.12);
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        // The vibrato waits 0.12 s and reaches its full 0.4 % depth at 0.245 s, so half-beat
        // notes, held for 0.23 s, stay nearly straight while longer ones sing.
        const double vib =
            1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, (t - 0.12) * 8));
        // The frequency changes from frame to frame, so the phase is summed up step by step;
        // computing it as frequency times t would make the vibrato swing wider the longer the note
        // lasts.
        phase += kTwoPi * f * vib / kRate;
        // Odd harmonics falling off quickly: a soft square, friendly rather than buzzy.
        double x = std::sin(phase) + std::sin(3 * phase) / 5.0 + std::sin(5 * phase) / 14.0 +
                   std::sin(2 * phase) * 0.12;
        double env = std::min(1.0, t / 0.008);
        env *= 0.7 + 0.3 * std::exp(-t / 0.08);
        // After the held part the tone falls with a 30 ms time constant. The 0.12 s tail is four
        // of these, which leaves about 2 % at the cut, too little to click.
        if (t > len)
            env *= std::exp(-(t - len) / 0.03);
        buf.Add(BeatFrame(beat) + i, static_cast<float>(0.2 * x * env), 0.55f);
    }
}

// Chord pluck of fixed length: it takes no duration, as the partials fade by themselves. The
// slowest falls at 9 per second, so about 1 % of it is left when the 0.5 s run out.
void Pluck(LoopBuffer& buf, double beat, int note, float gain, float pan)
{
    const double f = Midi(note);
    const int n = Frames(0.5);
    std::array<Osc, 6> partial{Osc(f), Osc(2 * f), Osc(3 * f), Osc(4 * f), Osc(5 * f), Osc(6 * f)};
    std::array<double, 6> level, fall;
    for (int k = 0; k < 6; ++k)
    {
        // Upper partials die away faster, as on a plucked string.
        level[k] = 1.0 / (k + 1);
        // A factor per frame, multiplied into the level below, gives the exponential decay without
        // calling exp for each sample. The rates run from 9 per second for the first partial to 29
        // for the sixth.
        fall[k] = std::exp(-(5.0 + 4.0 * (k + 1)) / kRate);
    }
    for (int i = 0; i < n; ++i)
    {
        double x = 0.0;
        for (int k = 0; k < 6; ++k)
        {
            x += partial[k].Next() * level[k];
            level[k] *= fall[k];
        }
        buf.Add(BeatFrame(beat) + i, static_cast<float>(gain * x * std::min(1.0, i / (0.003 * kRate))), pan);
    }
}

void Pad(LoopBuffer& buf, double beat, double beats, int note)
{
    const double len = beats * kBeat;
    const int n = Frames(len + 0.5);
    constexpr int kPartials = 7;
    for (int side = 0; side < 2; ++side)
    {
        // Each side slightly detuned: width without a chorus effect.
        const double f = Midi(note) * (side == 0 ? 0.9977 : 1.0023);
        std::vector<Osc> partial;
        std::array<double, kPartials> level;
        for (int k = 1; k <= kPartials; ++k)
        {
            partial.emplace_back(f * k, k);
            level[k - 1] = 1.0 / std::pow(k, 1.6); // a saw with its top rolled off: warm, not buzzy
        }
        for (int i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            double x = 0.0;
            for (int k = 0; k < kPartials; ++k)
                x += partial[k].Next() * level[k];
            double env = std::min(1.0, t / 0.3);
            if (t > len)
                env *= std::exp(-(t - len) / 0.15);
            buf.Add(BeatFrame(beat) + i, static_cast<float>(0.03 * x * env), side == 0 ? 0.1f : 0.9f);
        }
    }
}

// Bass note of constant pitch, so the phase can come straight from t, unlike in Lead. The 12 ms
// release within a 50 ms tail keeps notes close together from blurring.
void Bass(LoopBuffer& buf, double beat, double beats, int note)
{
    const double f = Midi(note), len = beats * kBeat;
    const int n = Frames(len + 0.05);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        double x = std::sin(kTwoPi * f * t) + 0.45 * std::sin(kTwoPi * 2 * f * t) +
                   0.2 * std::sin(kTwoPi * 3 * f * t);
        // A 5 ms rise avoids a click; the level then sinks from full towards 55 %, which gives
        // each note an accent at its start.
        double env = std::min(1.0, t / 0.005) * (0.55 + 0.45 * std::exp(-t / 0.12));
        if (t > len)
            env *= std::exp(-(t - len) / 0.012);
        buf.Add(BeatFrame(beat) + i, static_cast<float>(0.28 * x * env), 0.5f);
    }
}

void Kick(LoopBuffer& buf, double beat)
{
    double phase = 0.0;
    for (int i = 0; i < Frames(0.4); ++i)
    {
        const double t = i / kRate;
        // The pitch drops from 158 Hz towards 48 Hz, passing about 88 Hz after 30 ms. This fast
        // fall is what makes a sine sound like a struck drum; the short 1800 Hz burst below adds
        // the beater.
        phase += kTwoPi * (48.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
        double x =
            std::sin(phase) * std::exp(-t / 0.16) + 0.3 * std::exp(-t / 0.002) * std::sin(kTwoPi * 1800 * t);
        buf.Add(BeatFrame(beat) + i, static_cast<float>(0.6 * x), 0.5f);
    }
}

// Noise for the rattle over a 185 Hz tone for the drum head. The generator belongs to the caller
// and moves on with each hit, so repeated hits do not sound like copies of one sample.
void Snare(LoopBuffer& buf, double beat, Rng& rng, float gain)
{
    Biquad band = Biquad::BandPass(2200.0, 0.8);
    for (int i = 0; i < Frames(0.3); ++i)
    {
        const double t = i / kRate;
        double x = band.Process(rng.Next()) * std::exp(-t / 0.07) * 1.6 +
                   0.5 * std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.04);
        buf.Add(BeatFrame(beat) + i, static_cast<float>(gain * x), 0.45f);
    }
}

// The decay is a time constant in seconds and has to stay well below the 0.15 s rendered here.
// With 0.035 about 1 % is left at the cut; a much larger value would end in an audible step.
void Hat(LoopBuffer& buf, double beat, Rng& rng, float gain, double decay)
{
    Biquad high = Biquad::HighPass(7000.0, 0.9);
    for (int i = 0; i < Frames(0.15); ++i)
    {
        const double t = i / kRate;
        buf.Add(BeatFrame(beat) + i,
                static_cast<float>(gain * high.Process(rng.Next()) * std::exp(-t / decay)), 0.68f);
    }
}

AudioClipPtr MakeEngineIdleLoop()
{
    EngineTone tone{};
    tone.firingHz = 30; // 900 rpm, four cylinders: two firings a turn
    // Cycles divided by firing rate give the loop length: 60 / 30 = 2 s here, and 135 / 90 = 1.5 s
    // in the drive loop.
    tone.cycles = 60;
    tone.cylinderGain = {1.0f, 0.78f, 0.92f, 0.7f};
    tone.pulseDecay = 0.006;
    tone.pulseNoise = 0.35f;
    tone.jitter = 0.12f;
    tone.resonance = {95.0, 240.0, 610.0};
    tone.resonanceGain = {1.3f, 0.8f, 0.25f};
    tone.lowPass = 900.0;
    tone.roar = 0.08f;
    tone.roarHz = 300.0;
    tone.drive = 1.6f;
    tone.tick = 0.3f;
    tone.seed = 0x1d1e1001u;
    std::vector<float> s = EngineLoop(tone);
    NormaliseLoudness(s, 0.13f, 0.8f);
    return Mono("engine idle", std::move(s));
}

AudioClipPtr MakeEngineDriveLoop()
{
    EngineTone tone{};
    tone.firingHz = 90; // 2700 rpm
    tone.cycles = 135;
    // The gains lie closer together than at idle, 0.84 to 1 against 0.7 to 1, so the engine runs
    // more evenly at speed.
    tone.cylinderGain = {1.0f, 0.88f, 0.95f, 0.84f};
    tone.pulseDecay = 0.0035;
    tone.pulseNoise = 0.6f;
    tone.jitter = 0.15f;
    tone.resonance = {180.0, 520.0, 1150.0};
    tone.resonanceGain = {1.1f, 0.9f, 0.45f};
    tone.lowPass = 2600.0;
    tone.roar = 0.35f;
    tone.roarHz = 700.0;
    tone.drive = 2.4f;
    tone.tick = 0.2f;
    tone.seed = 0xd21fe002u;
    std::vector<float> s = EngineLoop(tone);
    // A faint gearbox whine; 900 Hz makes whole cycles in the 1.5 s loop, so it loops cleanly too.
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double t = i / kRate;
        // The slow swell moves the whine between 0.4 and 1 of its level. At 2 Hz it makes three
        // whole cycles in 1.5 s; if the loop length changes, both this rate and the 900 Hz must
        // still fit a whole number of times, or the seam clicks.
        s[i] += static_cast<float>(0.012 * std::sin(kTwoPi * 900.0 * t) *
                                   (0.7 + 0.3 * std::sin(kTwoPi * 2.0 * t)));
    }
    // Levelled after the whine is mixed in, so that the whine counts towards the final loudness.
    NormaliseLoudness(s, 0.14f, 0.8f);
    return Mono("engine drive", std::move(s));
}

AudioClipPtr MakeBrakeSqueal()
{
    const double length = 1.1;
    const int n = Frames(length);
    Rng rng{0xb4a3e003u};
    Biquad hiss = Biquad::BandPass(1500.0, 0.7), hiss2 = Biquad::HighPass(600.0);
    std::vector<float> s(n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        // The pad's stick-slip: a high tone that wavers, glides up a little and chatters.
        const double f = 2850.0 + 180.0 * (t / length) + 28.0 * std::sin(kTwoPi * 6.5 * t) + 9.0 * rng.Next();
        // The wavering pitch is summed into one phase, and the overtones below are multiples of
        // it, so they follow the glide and wobble in tune.
        phase += kTwoPi * f / kRate;
        const double chatter = 0.75 + 0.25 * std::sin(kTwoPi * 38.0 * t);
        double tone = std::sin(phase) + 0.3 * std::sin(2 * phase + 0.5) + 0.08 * std::sin(3 * phase);
        double swell = std::min(1.0, t / 0.05) * (0.8 + 0.2 * std::sin(kTwoPi * 1.3 * t));
        // The release acts only in the last 0.3 s: at t = 0.95 it is 0.5 to the power 1.5, about
        // 0.35. Without the condition the same formula would boost the start about seven times.
        double release = t > length - 0.3 ? std::pow((length - t) / 0.3, 1.5) : 1.0;
        double tyre = hiss2.Process(hiss.Process(rng.Next())) * (0.9 * std::exp(-t / 0.5) + 0.25);
        s[i] = static_cast<float>((0.55 * tone * chatter * swell + 0.5 * tyre) * release);
    }
    FadeEnds(s, 0.002, 0.01);
    Normalise(s, 0.7f);
    return Mono("brake squeal", std::move(s));
}

AudioClipPtr MakeCrash()
{
    const int n = Frames(1.4);
    Rng rng{0xc7a5e004u};
    std::vector<float> s(n, 0.0f);
    // Two impacts: the hit and the body settling a moment later.
    const std::array<double, 2> at = {0.0, 0.085};
    const std::array<float, 2> weight = {1.0f, 0.55f};
    for (int h = 0; h < 2; ++h)
    {
        const int start = Frames(at[h]);
        Biquad crunch = Biquad::LowPass(7000.0, 0.7);
        double phase = 0.0;
        // The second impact starts 85 ms in, so the bound on start + i ends it with the clip
        // instead of writing past the buffer.
        for (int i = 0; start + i < n; ++i)
        {
            const double t = i / kRate;
            phase += kTwoPi * (38.0 + 70.0 * std::exp(-t / 0.05)) / kRate;
            double thump = std::sin(phase) * std::exp(-t / 0.11) * std::min(1.0, t / 0.001);
            // The crunch darkens as it dies: a low-pass that closes from 7 kHz to about 600 Hz.
            if (i % 64 == 0)
                crunch.Retune(Biquad::LowPass(600.0 + 6400.0 * std::exp(-t / 0.12), 0.7));
            // The filter above is retuned every 64 frames rather than every sample, which is often
            // enough for a smooth sweep and much cheaper. After 0.12 s the cutoff has come down to
            // about 2950 Hz.
            double burst = crunch.Process(rng.Next()) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
            // Added, not assigned: the first thump still has almost half its strength when the
            // second hit begins.
            s[start + i] += weight[h] * static_cast<float>(0.9 * thump + 0.75 * burst);
        }
    }
    // Panels ringing: inharmonic partials with their own decays.
    const std::array<double, 6> partial = {317.0, 529.0, 811.0, 1187.0, 1733.0, 2459.0};
    const std::array<double, 6> ring = {0.45, 0.38, 0.3, 0.22, 0.16, 0.1};
    for (size_t p = 0; p < partial.size(); ++p)
    {
        // A random starting phase for each partial keeps their peaks from lining up. It comes from
        // the generator the impacts have already used, so changing their length or number changes
        // the ringing and debris too.
        const double ph = rng.Unit() * kTwoPi;
        for (int i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            s[i] += static_cast<float>(0.08 * std::sin(kTwoPi * partial[p] * t + ph) *
                                       std::exp(-t / ring[p]) * std::min(1.0, t / 0.003));
        }
    }
    // Debris: a scatter of small bright pings.
    for (int d = 0; d < 14; ++d)
    {
        // The product of two random numbers crowds the pings towards the impact and leaves a few
        // stragglers: draws of 0.5 and 0.5 give 0.06 + 0.15 = 0.21 s.
        const int start = Frames(0.06 + 0.6 * rng.Unit() * rng.Unit());
        const double f = 2500.0 + 4000.0 * rng.Unit();
        const float g = 0.05f + 0.06f * rng.Unit();
        for (int i = 0; i < Frames(0.06) && start + i < n; ++i)
        {
            const double t = i / kRate;
            s[start + i] += g * static_cast<float>(std::sin(kTwoPi * f * t) * std::exp(-t / 0.015) *
                                                   std::min(1.0, t / 0.001));
        }
    }
    // Soft clipping tames the pile-up of thump, noise and ringing at the impact and adds grit: a
    // sum of 2 becomes 0.99, while a quiet 0.2 becomes 0.27. It runs before the fade and the
    // levelling, so those work on the final shape.
    for (float& x : s)
        x = std::tanh(1.4f * x);
    FadeEnds(s, 0.0005, 0.15);
    Normalise(s, 0.95f);
    return Mono("crash", std::move(s));
}

// Three events share one buffer, each with its own clock that starts at its own moment: the click
// at 0, the gears at 18 ms and the knock at 70 ms.
AudioClipPtr MakeGearClunk()
{
    const int n = Frames(0.3);
    Rng rng{0x6ea4c005u};
    std::vector<float> s(n, 0.0f);
    Biquad click = Biquad::BandPass(2300.0, 1.8);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        double x = click.Process(rng.Next()) * std::exp(-t / 0.005) * 1.5; // the lever's detent
        const double tc = t - 0.018;                                       // the gears meshing
        // Before its start a clock is negative, and the exponential would then be above 1 and play
        // the event early. At t = 0.05, tc is 0.032 and tk is -0.02, so the gears sound and the
        // knock does not yet.
        if (tc > 0)
            x += (std::sin(kTwoPi * (75.0 + 40.0 * std::exp(-tc / 0.02)) * tc) +
                  0.4 * std::sin(kTwoPi * 230.0 * tc)) *
                 std::exp(-tc / 0.045) * std::min(1.0, tc / 0.001);
        const double tk = t - 0.07; // a lighter knock as the box settles
        if (tk > 0)
            x += 0.3 * (std::sin(kTwoPi * 910.0 * tk) + 0.6 * std::sin(kTwoPi * 1430.0 * tk)) *
                 std::exp(-tk / 0.02);
        s[i] = static_cast<float>(x);
    }
    FadeEnds(s, 0.0005, 0.03);
    Normalise(s, 0.9f);
    return Mono("gear clunk", std::move(s));
}

// Builds the starter and the firing pulses in separate buffers of equal length, because only the
// pulses pass through the exhaust filters; the two are mixed in the last loop.
AudioClipPtr MakeEngineStart()
{
    const double length = 1.9, crankEnd = 0.9;
    const int n = Frames(length);
    Rng rng{0x57a47006u};
    std::vector<float> crank(n, 0.0f), pulses(n, 0.0f);
    // The starter: a geared whine that labours on each compression stroke.
    double phase = 0.0;
    Biquad ratchetBand = Biquad::BandPass(1100.0, 1.5), bonnet = Biquad::LowPass(2500.0);
    // Runs 0.1 s past the end of cranking, so the 30 ms fade in env has room to bring the starter
    // down instead of cutting it off.
    for (int i = 0; i < Frames(crankEnd + 0.1); ++i)
    {
        const double t = i / kRate;
        // A wave of 8.5 strokes a second, from 0 to 1. At its low point the pitch sags to 90 % and
        // the whine to 55 %, which makes the motor labour.
        const double comp = 0.5 + 0.5 * std::cos(kTwoPi * 8.5 * t);
        const double f = (170.0 + 30.0 * t) * (0.9 + 0.1 * comp);
        phase += kTwoPi * f / kRate;
        double whine = 0.0;
        for (int k = 1; k <= 8; ++k)
            whine += std::sin(k * phase) / k;
        double ratchet = ratchetBand.Process(rng.Next()) * (0.4 + 0.6 * comp);
        double env = std::min(1.0, t / 0.03) * (t > crankEnd ? std::exp(-(t - crankEnd) / 0.03) : 1.0);
        // Heard through the bonnet: the starter's top end is dulled.
        crank[i] =
            bonnet.Process(static_cast<float>((0.2 * whine * (0.55 + 0.45 * comp) + 0.22 * ratchet) * env));
    }
    // Then it fires: a flare from a few firings a second to about 2200 rpm, settling towards idle.
    double firing = 0.0;
    // Firing begins 50 ms before the starter lets go, so the two overlap and the engine seems to
    // be caught by the cranking.
    for (int i = Frames(crankEnd - 0.05); i < n; ++i)
    {
        const double t = i / kRate - (crankEnd - 0.05);
        // Firings a second: up from 10 to 73 in 0.3 s, then down towards 32, close to the idle
        // loop's 30. Both branches give 73 at 0.3 s, so the speed does not jump; with two firings
        // a turn that is 2190 rpm.
        const double rate = t < 0.3 ? 10.0 + 63.0 * (t / 0.3) : 32.0 + 41.0 * std::exp(-(t - 0.3) / 0.18);
        firing += rate / kRate;
        if (firing >= 1.0)
        {
            // Subtracting 1 rather than resetting to 0 keeps the leftover fraction, so rounding to
            // whole frames does not slow the engine down.
            firing -= 1.0;
            const float amp =
                (t < 0.3 ? 0.6f + 1.3f * static_cast<float>(t) : 1.0f) * (1.0f + 0.15f * rng.Next());
            // Each pulse lasts 30 ms, but at 73 firings a second they come 14 ms apart, hence the
            // adding below. The second bound stops the last pulses at the end of the buffer.
            for (int j = 0; j < Frames(0.03) && i + j < n; ++j)
            {
                const double tj = j / kRate;
                pulses[i + j] +=
                    amp * (1.0f - Decay(tj, 0.0004)) * Decay(tj, 0.005) * (1.0f + 0.4f * rng.Next());
            }
        }
    }
    Biquad body = Biquad::BandPass(110.0, 4.0), body2 = Biquad::BandPass(260.0, 4.0),
           muffler = Biquad::LowPass(1100.0, 0.8);
    // The pulses push mostly in one direction, which leaves a constant offset; it is taken out
    // before the tanh below, which would otherwise squash one side of the wave more than the
    // other.
    DcBlock dc;
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i)
    {
        const float p = pulses[i];
        float engineNoise =
            muffler.Process(dc.Process(0.5f * p + 1.3f * body.Process(p) + 0.8f * body2.Process(p)));
        // Dividing by 1.5 again leaves quiet passages at about their own level, while loud ones
        // are held below 0.67.
        s[i] = std::tanh(1.5f * (crank[i] + 1.8f * engineNoise)) / 1.5f;
    }
    FadeEnds(s, 0.005, 0.35);
    Normalise(s, 0.85f);
    return Mono("engine start", std::move(s));
}

AudioClipPtr MakeButtonClick()
{
    const int n = Frames(0.07);
    Rng rng{0xb077c007u};
    Biquad tick = Biquad::HighPass(3000.0);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        // The pitch starts at 1725 Hz and drops to 1500 Hz within a few milliseconds, which reads
        // as a tap rather than a beep.
        const double f = 1500.0 * (1.0 + 0.15 * std::exp(-t / 0.004));
        double x = std::sin(kTwoPi * f * t) * std::exp(-t / 0.011) +
                   0.35 * std::sin(kTwoPi * 2.9 * f * t) * std::exp(-t / 0.005);
        x += 0.5 * tick.Process(rng.Next()) * std::exp(-t / 0.0015);
        s[i] = static_cast<float>(x * std::min(1.0, t / 0.0004));
    }
    // No fade at the start: the 0.4 ms ramp in the loop already does that, and a longer one would
    // dull the tick.
    FadeEnds(s, 0.0, 0.01);
    Normalise(s, 0.7f);
    return Mono("button click", std::move(s));
}

AudioClipPtr MakeSparkle()
{
    const int n = Frames(1.3);
    Rng rng{0x59a2c008u};
    std::vector<float> s(n, 0.0f);
    // A rising C major arpeggio of bells, each with a slow beat between two close partials.
    const std::array<int, 5> notes = {84, 88, 91, 96, 100};
    for (size_t k = 0; k < notes.size(); ++k)
    {
        // The bells enter 65 ms apart, the fifth at 0.26 s, each a little softer than the one
        // before, and ring over one another.
        const int start = Frames(0.065 * k);
        const double f = Midi(notes[k]);
        const float g = 0.9f - 0.1f * k;
        for (int i = 0; start + i < n; ++i)
        {
            const double t = i / kRate;
            double x = std::sin(kTwoPi * f * t) + 0.6 * std::sin(kTwoPi * f * 1.004 * t) +
                       0.25 * std::sin(kTwoPi * f * 2.0 * t) * std::exp(-t / 0.12) +
                       0.12 * std::sin(kTwoPi * f * 3.01 * t) * std::exp(-t / 0.06);
            s[start + i] += g * static_cast<float>(0.3 * x * std::exp(-t / 0.32) * std::min(1.0, t / 0.002));
        }
    }
    // Glitter: tiny high pings, thick at first and thinning out.
    for (int d = 0; d < 40; ++d)
    {
        // As with the crash debris, multiplying two draws gathers the pings near the start.
        const int start = Frames(0.9 * rng.Unit() * rng.Unit());
        const double f = 4500.0 + 4000.0 * rng.Unit();
        for (int i = 0; i < Frames(0.05) && start + i < n; ++i)
        {
            const double t = i / kRate;
            s[start + i] += static_cast<float>(0.05 * std::sin(kTwoPi * f * t) * std::exp(-t / 0.012) *
                                               std::min(1.0, t / 0.001));
        }
    }
    FadeEnds(s, 0.0005, 0.2);
    Normalise(s, 0.8f);
    return Mono("sparkle", std::move(s));
}

// Writes a 16 s arrangement: chords, bass and drums bar by bar, then the fill and the melody.
// Positions are absolute beats and the parts are summed, so their order matters only for the
// snares and hats, which draw from one generator.
AudioClipPtr MakeMusicLoop()
{
    // The length is exactly 32 beats, so the repeat falls on the beat. The last bar's pads ring
    // 0.5 s past it, which means buf.Add is given frames beyond the end.
    LoopBuffer buf(BeatFrame(32)); // eight bars of four beats
    Rng rng{0x3a51c009u};
    // C, G, Am, F, C, G, F, G: the turnaround on G leads back to the top.
    struct Chord
    {
        // The root is for the bass alone. The three chord notes are inversions kept between 59 and
        // 69, so the pads move by small steps from bar to bar.
        int root;
        std::array<int, 3> notes;
    };
    const std::array<Chord, 8> bars = {{{36, {60, 64, 67}},
                                        {43, {59, 62, 67}},
                                        {45, {60, 64, 69}},
                                        {41, {60, 65, 69}},
                                        {36, {60, 64, 67}},
                                        {43, {59, 62, 67}},
                                        {41, {60, 65, 69}},
                                        {43, {59, 62, 67}}}};
    for (int bar = 0; bar < 8; ++bar)
    {
        const double b = bar * 4.0;
        const Chord& c = bars[bar];
        for (int note : c.notes)
            Pad(buf, b, 4.0, note);
        // Plucks fall on the off-beats, an octave above the pads, and alternate between the two
        // sides.
        for (int off = 0; off < 4; ++off)
            for (int note : c.notes)
                Pluck(buf, b + off + 0.5, note + 12, 0.05f, off % 2 ? 0.3f : 0.7f);
        Bass(buf, b, 0.75, c.root);
        Bass(buf, b + 1.5, 0.4, c.root);
        // The bass line adds the fifth (+7) and the octave (+12) to the root; over C it plays 36,
        // 36, 43, 48, 43.
        Bass(buf, b + 2.0, 0.75, c.root + 7);
        Bass(buf, b + 3.0, 0.4, c.root + 12);
        Bass(buf, b + 3.5, 0.4, c.root + 7);
        Kick(buf, b);
        Kick(buf, b + 2.0);
        Snare(buf, b + 1.0, rng, 0.25f);
        Snare(buf, b + 3.0, rng, 0.25f);
        // Eighth notes; the odd ones lie between the beats and are louder and longer, which gives
        // the rhythm its lift.
        for (int e = 0; e < 8; ++e)
            Hat(buf, b + e * 0.5, rng, e % 2 ? 0.12f : 0.07f, e % 2 ? 0.035 : 0.018);
    }
    // A little fill into the top of the loop.
    Snare(buf, 31.5, rng, 0.15f);
    Snare(buf, 31.75, rng, 0.2f);
    struct Note
    {
        double beat, beats;
        int note;
    };
    // The first seven bars add up to four beats each. The last has 3.5, and the half-beat rest
    // leaves room for the snare fill at 31.5.
    const Note melody[] = {
        {0, 1, 76},   {1, 1, 79},     {2, .5, 81},    {2.5, .5, 79},  {3, 1, 76},                  // C
        {4, 1, 74},   {5, .5, 67},    {5.5, .5, 71},  {6, 1, 74},     {7, 1, 71},                  // G
        {8, 1, 72},   {9, 1, 76},     {10, .5, 81},   {10.5, .5, 79}, {11, 1, 76},                 // Am
        {12, 1, 77},  {13, 1, 81},    {14, 2, 79},                                                 // F
        {16, .5, 76}, {16.5, .5, 79}, {17, 1, 84},    {18, .5, 83},   {18.5, .5, 81}, {19, 1, 79}, // C
        {20, 1, 71},  {21, 1, 74},    {22, .5, 79},   {22.5, .5, 77}, {23, 1, 74},                 // G
        {24, 1, 81},  {25, .5, 79},   {25.5, .5, 77}, {26, 1, 76},    {27, 1, 74},                 // F
        {28, 1, 74},  {29, .5, 76},   {29.5, .5, 77}, {30, 1.5, 79},                               // G
    };
    for (const Note& m : melody)
        Lead(buf, m.beat, m.beats, m.note);

    // Two samples a frame, left then right, matching the channel count of 2 passed to MakeClip.
    // The tanh keeps the sum of all the parts within -1 to 1 before the loudness is set.
    std::vector<float> s(static_cast<size_t>(buf.Size()) * 2);
    for (int i = 0; i < buf.Size(); ++i)
    {
        s[2 * i] = std::tanh(buf.left[i]);
        s[2 * i + 1] = std::tanh(buf.right[i]);
    }
    NormaliseLoudness(s, 0.13f, 0.8f);
    return engine::MakeClip("music", kSampleRate, 2, std::move(s));
}

} // namespace

// Each clip is made once and shared: clips never change, and a scene that loads again reuses them
// instead of spending a moment on synthesis.
AudioClipPtr EngineIdleLoop()
{
    // The static is set on the first call, and C++ makes other threads wait if they arrive during
    // it. That call bears the cost of the synthesis, so the first use of a sound is the slow one;
    // the same holds for the functions below.
    static const AudioClipPtr clip = MakeEngineIdleLoop();
    return clip;
}

AudioClipPtr EngineDriveLoop()
{
    static const AudioClipPtr clip = MakeEngineDriveLoop();
    return clip;
}

AudioClipPtr BrakeSqueal()
{
    static const AudioClipPtr clip = MakeBrakeSqueal();
    return clip;
}

AudioClipPtr Crash()
{
    static const AudioClipPtr clip = MakeCrash();
    return clip;
}

AudioClipPtr GearClunk()
{
    static const AudioClipPtr clip = MakeGearClunk();
    return clip;
}

AudioClipPtr EngineStart()
{
    static const AudioClipPtr clip = MakeEngineStart();
    return clip;
}

AudioClipPtr ButtonClick()
{
    static const AudioClipPtr clip = MakeButtonClick();
    return clip;
}

AudioClipPtr Sparkle()
{
    static const AudioClipPtr clip = MakeSparkle();
    return clip;
}

AudioClipPtr MusicLoop()
{
    // The first call renders the whole 16 s arrangement before it returns, so it is better made
    // while a scene loads than in the middle of play.
    static const AudioClipPtr clip = MakeMusicLoop();
    return clip;
}

} // namespace kerbside::sounds
