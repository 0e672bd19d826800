#pragma once
// Sums every playing voice into the device's stereo stream.
//
// Two threads meet here: the game (control) thread starts, changes and stops voices, and the audio
// thread renders. They share only atomics and fixed slots: the audio thread never waits on a lock
// and never allocates. A slot's clip is written by the game only while the audio thread has no use
// for it (the slot is free, which the audio thread acknowledges), and the game keeps the clip alive
// until then, so a clip is never freed under the audio thread nor on it.
#include "engine/audio/AudioClip.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace engine
{

/// What the game may change on a playing voice.
struct VoiceParams
{
    float volume = 1.0f; ///< 0..1 gain
    float pitch = 1.0f;  ///< playback speed and pitch factor, 0..4 (0 holds the voice still)
    bool loop = false;
    bool paused = false;
};

struct VoiceHandle
{
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

class Mixer
{
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kChannels = 2; ///< the output is interleaved stereo
    /// Above this level the output bends smoothly towards 1 instead of clipping.
    static constexpr float kLimitKnee = 0.8f;

    /// sampleRate: the device's frames per second.
    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return m_sampleRate; }

    // Control thread.
    /// Starts a clip at startSeconds into it; an empty handle when the clip is null or every voice is taken.
    VoiceHandle Start(AudioClipPtr clip, const VoiceParams& params, double startSeconds = 0.0);
    /// Changes a voice; a handle whose voice has ended is ignored.
    void Set(VoiceHandle voice, const VoiceParams& params);
    /// Stops a voice (with a few milliseconds' fade so it does not click).
    void Stop(VoiceHandle voice);
    /// True from Start until the voice has played out or stopped; a paused voice is still active.
    bool IsActive(VoiceHandle voice) const;
    /// Seconds into the clip the voice has reached (its start offset until the audio thread begins it).
    double Position(VoiceHandle voice) const;
    /// Frees the slots of voices that have ended and lets go of their clips, on this thread.
    void Collect();
    int ActiveVoices() const;           ///< slots in use, counting voices not yet collected
    void SetMasterVolume(float volume); ///< 0..1, applied before the limiter
    float MasterVolume() const { return m_master.load(std::memory_order_relaxed); }
    /// While suspended Render writes silence and voices hold their place.
    void SetSuspended(bool suspended) { m_suspended.store(suspended, std::memory_order_relaxed); }
    bool Suspended() const { return m_suspended.load(std::memory_order_relaxed); }

    // Audio thread.
    /// Writes frames of interleaved stereo to out; never blocks and never allocates.
    void Render(float* out, int frames);

    /// The limiter's curve: identity up to the knee, then a tanh bend that never leaves [-1, 1].
    static float SoftLimit(float x);

private:
    struct Slot
    {
        // Written by the control thread while the slot is free, published by startGeneration.
        const AudioClip* clip = nullptr;
        double startFrame = 0.0;
        std::atomic<uint32_t> startGeneration{0};
        std::atomic<uint32_t> stopGeneration{0};
        std::atomic<float> volume{1.0f};
        std::atomic<float> pitch{1.0f};
        std::atomic<uint32_t> flags{0};
        // Written by the audio thread: generation, ended bit and position, in one word.
        std::atomic<uint64_t> status{0};

        // Control thread only.
        AudioClipPtr owned;
        uint32_t generation = 0;
        bool inUse = false;

        // Audio thread only.
        uint32_t playing = 0; ///< generation being rendered
        bool live = false;
        bool stopping = false;
        double position = 0.0; ///< in clip frames
        float gain = 0.0f;     ///< gain reached at the end of the last block
    };

    static constexpr uint32_t kLoop = 1;
    static constexpr uint32_t kPaused = 2;

    void WriteParams(Slot& slot, const VoiceParams& params);
    const Slot* Find(VoiceHandle voice) const;
    /// Mixes one voice into out; returns false when the voice has ended.
    bool MixVoice(Slot& slot, float* out, int frames);
    static uint64_t PackStatus(uint32_t generation, bool ended, double frame);

    int m_sampleRate;
    std::array<Slot, kMaxVoices> m_slots;
    std::atomic<float> m_master{1.0f};
    std::atomic<bool> m_suspended{false};
    float m_masterGain = 1.0f; ///< audio thread: master gain reached at the end of the last block
    bool m_warnedFull = false;
};

} // namespace engine
