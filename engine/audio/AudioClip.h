#pragma once
// A sound as the mixer plays it: PCM float frames in memory. Clips are shared and immutable once
// made, so the audio thread can read one while the game holds it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct AudioClip
{
    std::string name;
    int sampleRate = 44100;     ///< frames per second
    int channels = 1;           ///< 1 mono or 2 stereo (interleaved)
    std::vector<float> samples; ///< interleaved, -1..1

    int64_t FrameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    float Length() const; ///< seconds
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A clip from samples; a rate or channel count the mixer cannot play gives null (logged).
AudioClipPtr MakeClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

/// Writes 16-bit PCM WAV (samples clamped to -1..1). Returns false, logged, when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);
/// Reads 8/16/24-bit PCM or 32-bit float WAV, mono or stereo. An unreadable file is logged and gives null.
AudioClipPtr LoadWav(const std::filesystem::path& path);
/// The same from bytes already in memory; name is used in log lines and as the clip's name.
AudioClipPtr DecodeWav(const std::vector<uint8_t>& bytes, const std::string& name);

} // namespace engine
