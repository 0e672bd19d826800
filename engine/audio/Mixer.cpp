/*
 * Mixes up to 64 voices with linear interpolation, gain ramps and a soft limiter. Start fills a
 * free slot and publishes it by storing a new generation; Render notices the change, plays the
 * voice and writes its progress back to the status word. Stop just leaves a request, which Render
 * answers with a fade and then the ended bit. The slot stays taken until Collect sees that bit, so
 * Collect has to run regularly or Start runs out of slots.
 */
#include "engine/audio/Mixer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine
{

namespace
{
// The status word holds 24 bits of generation, 1 ended bit and 39 bits of frame position, 64 in
// all. Generation 1 at frame 100 packs as (1 << 40) | 100. Using one word lets the game read the
// three as a matching set.
constexpr int kGenerationBits = 24;
constexpr int kFrameBits = 39;
constexpr uint64_t kFrameMask = (uint64_t(1) << kFrameBits) - 1;
constexpr uint64_t kEndedBit = uint64_t(1) << kFrameBits;
constexpr uint32_t kGenerationMask = (uint32_t(1) << kGenerationBits) - 1;
constexpr float kMaxPitch = 4.0f;

uint32_t StatusGeneration(uint64_t status)
{
    return static_cast<uint32_t>(status >> (kFrameBits + 1));
}
bool StatusEnded(uint64_t status)
{
    return (status & kEndedBit) != 0;
}
uint64_t StatusFrame(uint64_t status)
{
    return status & kFrameMask;
}

float SanitiseVolume(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float SanitisePitch(float p)
{
    return std::isfinite(p) ? std::clamp(p, 0.0f, kMaxPitch) : 1.0f;
}
} // namespace

static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
              "the audio thread must never wait on a hidden lock");

Mixer::Mixer(int sampleRate) : m_sampleRate(sampleRate > 0 ? sampleRate : 48000) {}

uint64_t Mixer::PackStatus(uint32_t generation, bool ended, double frame)
{
    uint64_t f = frame > 0.0 ? std::min(static_cast<uint64_t>(frame), kFrameMask) : 0;
    return (uint64_t(generation) << (kFrameBits + 1)) | (ended ? kEndedBit : 0) | f;
}

void Mixer::WriteParams(Slot& slot, const VoiceParams& params)
{
    slot.volume.store(SanitiseVolume(params.volume), std::memory_order_relaxed);
    slot.pitch.store(SanitisePitch(params.pitch), std::memory_order_relaxed);
    slot.flags.store((params.loop ? kLoop : 0) | (params.paused ? kPaused : 0), std::memory_order_relaxed);
}

VoiceHandle Mixer::Start(AudioClipPtr clip, const VoiceParams& params, double startSeconds)
{
    if (!clip)
        return {};
    for (uint32_t i = 0; i < m_slots.size(); ++i)
    {
        Slot& slot = m_slots[i];
        if (slot.inUse)
            continue;
        // The new generation makes handles from the slot's earlier voice stale. Zero means no
        // voice, so after 0xFFFFFF the count wraps to 1.
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0)
            slot.generation = 1;
        const double frames = static_cast<double>(clip->FrameCount());
        double start = std::isfinite(startSeconds) ? startSeconds * clip->sampleRate : 0.0;
        // An offset past the end is pulled back to the frame count: once it runs, a one-time voice
        // then ends at once and a looping one begins at frame 0.
        slot.startFrame = std::clamp(start, 0.0, frames);
        slot.clip = clip.get();
        slot.owned = std::move(clip);
        slot.inUse = true;
        WriteParams(slot, params);
        // Publishes the clip and offset written above to the audio thread.
        slot.startGeneration.store(slot.generation, std::memory_order_release);
        m_warnedFull = false;
        return {i, slot.generation};
    }
    if (!m_warnedFull)
    {
        Log::Warning("audio", "every voice is playing; a sound was dropped");
        m_warnedFull = true;
    }
    return {};
}

const Mixer::Slot* Mixer::Find(VoiceHandle voice) const
{
    if (!voice || voice.slot >= m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[voice.slot];
    return slot.inUse && slot.generation == voice.generation ? &slot : nullptr;
}

void Mixer::Set(VoiceHandle voice, const VoiceParams& params)
{
    if (Find(voice))
        WriteParams(m_slots[voice.slot], params);
}

void Mixer::Stop(VoiceHandle voice)
{
    if (Find(voice))
        m_slots[voice.slot].stopGeneration.store(voice.generation, std::memory_order_release);
}

bool Mixer::IsActive(VoiceHandle voice) const
{
    const Slot* slot = Find(voice);
    if (!slot)
        return false;
    uint64_t status = slot->status.load(std::memory_order_acquire);
    // A status from an older generation means the audio thread has not reached this voice yet, so
    // it counts as active.
    return !(StatusGeneration(status) == voice.generation && StatusEnded(status));
}

double Mixer::Position(VoiceHandle voice) const
{
    const Slot* slot = Find(voice);
    if (!slot)
        return 0.0;
    uint64_t status = slot->status.load(std::memory_order_acquire);
    double frame = StatusGeneration(status) == voice.generation ? static_cast<double>(StatusFrame(status))
                                                                : slot->startFrame;
    return frame / slot->owned->sampleRate;
}

void Mixer::Collect()
{
    for (Slot& slot : m_slots)
    {
        if (!slot.inUse)
            continue;
        uint64_t status = slot.status.load(std::memory_order_acquire);
        // The acquire load above pairs with Render's release store: once the ended bit is seen,
        // the audio thread is done with the clip and it can be let go here.
        if (StatusGeneration(status) == slot.generation && StatusEnded(status))
        {
            slot.inUse = false;
            slot.clip = nullptr;
            slot.owned.reset();
        }
    }
}

int Mixer::ActiveVoices() const
{
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.inUse; }));
}

void Mixer::SetMasterVolume(float volume)
{
    m_master.store(SanitiseVolume(volume), std::memory_order_relaxed);
}

float Mixer::SoftLimit(float x)
{
    if (!std::isfinite(x))
        return 0.0f;
    float a = std::fabs(x);
    if (a <= kLimitKnee)
        return x;
    const float room = 1.0f - kLimitKnee;
    // tanh starts with slope 1, so the curve leaves the knee without a corner. With the knee at
    // 0.8 an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
    float y = kLimitKnee + room * std::tanh((a - kLimitKnee) / room);
    return std::copysign(std::min(y, 1.0f), x);
}

bool Mixer::MixVoice(Slot& slot, float* out, int frames)
{
    const AudioClip& clip = *slot.clip;
    const int64_t count = clip.FrameCount();
    const uint32_t flags = slot.flags.load(std::memory_order_relaxed);
    const bool loop = (flags & kLoop) != 0;
    if (count == 0)
        return false;
    const float pitch = slot.pitch.load(std::memory_order_relaxed);
    // A held voice (paused, or pitch 0) keeps its place and adds nothing, rather than a flat offset.
    if ((flags & kPaused) || pitch <= 0.0f)
        return !slot.stopping;
    // A stopping voice aims for 0 whatever its volume says, so a later Set cannot bring it back.
    const float target = slot.stopping ? 0.0f : slot.volume.load(std::memory_order_relaxed);
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves 0.91875
    // frames each time.
    const double step = static_cast<double>(pitch) * clip.sampleRate / m_sampleRate;
    // Gain changes glide over about 5 ms so volume steps and stops do not click.
    const int ramp = std::max(1, std::min(frames, m_sampleRate / 200));
    const float gainStep = (target - slot.gain) / ramp;
    const float* data = clip.samples.data();
    const int ch = clip.channels;
    double pos = slot.position;
    float gain = slot.gain;
    for (int i = 0; i < frames; ++i)
    {
        if (pos >= static_cast<double>(count))
        {
            if (!loop)
            {
                slot.position = static_cast<double>(count);
                slot.gain = gain;
                return false;
            }
            // fmod keeps the fraction, so 100.5 in a 100-frame loop goes on at 0.5, and it copes
            // with a step longer than the clip.
            pos = std::fmod(pos, static_cast<double>(count));
        }
        gain = i < ramp ? gain + gainStep : target;
        const int64_t i0 = static_cast<int64_t>(pos);
        // The last frame blends with the first when looping and with itself otherwise, which
        // avoids a read past the end.
        const int64_t i1 = i0 + 1 < count ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float* a = data + i0 * ch;
        const float* b = data + i1 * ch;
        const float left = a[0] + (b[0] - a[0]) * frac;
        const float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        pos += step;
    }
    slot.position =
        loop && pos >= static_cast<double>(count) ? std::fmod(pos, static_cast<double>(count)) : pos;
    slot.gain = gain;
    return !(slot.stopping && gain <= 0.0f);
}

void Mixer::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
    // Returning before the slots leaves positions, pending starts and stops, and status words as
    // they are until sound resumes.
    if (m_suspended.load(std::memory_order_relaxed))
        return;
    for (Slot& slot : m_slots)
    {
        // Reading the new generation with acquire makes the clip and startFrame written before it
        // visible here. Gain begins at the set volume, with no ramp in.
        const uint32_t started = slot.startGeneration.load(std::memory_order_acquire);
        if (started != 0 && started != slot.playing)
        {
            slot.playing = started;
            slot.live = true;
            slot.stopping = false;
            slot.position = slot.startFrame;
            slot.gain = slot.volume.load(std::memory_order_relaxed);
        }
        if (!slot.live)
            continue;
        // Comparing generations ignores a stop meant for an earlier voice in this slot.
        if (slot.stopGeneration.load(std::memory_order_acquire) == slot.playing)
            slot.stopping = true;
        const bool going = MixVoice(slot, out, frames);
        if (!going)
            slot.live = false;
        // Releases this thread's last use of the clip with the ended bit.
        slot.status.store(PackStatus(slot.playing, !going, slot.position), std::memory_order_release);
    }
    const float master = m_master.load(std::memory_order_relaxed);
    const int ramp = std::max(1, std::min(frames, m_sampleRate / 200));
    const float masterStep = (master - m_masterGain) / ramp;
    for (int i = 0; i < frames; ++i)
    {
        // The master gain glides like a voice's gain, then is set to the exact target so that
        // rounding does not build up.
        if (i < ramp)
            m_masterGain += masterStep;
        else
            m_masterGain = master;
        out[2 * i] = SoftLimit(out[2 * i] * m_masterGain);
        out[2 * i + 1] = SoftLimit(out[2 * i + 1] * m_masterGain);
    }
}

} // namespace engine
