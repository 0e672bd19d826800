/*
 * Turns WAV bytes into float clips and writes clips back as 16-bit WAV. LoadWav reads a file into
 * memory and hands the bytes to DecodeWav, which walks the chunks, checks the format, converts the
 * samples with DecodeSample and passes the result to MakeClip. MakeClip can also be called
 * directly with samples from elsewhere, so it checks the rate and channel count itself. A refusal
 * is logged and comes back as a null clip. WriteWav goes the other way and builds the whole file
 * in memory before it opens the target.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine
{

namespace
{
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Clips longer than this are refused rather than filling memory from a corrupt header.
constexpr uint64_t kMaxFrames = uint64_t(kMaxRate) * 60 * 10;

uint32_t ReadU32(const uint8_t* p)
{
    // Built byte by byte so the result does not depend on the machine's byte order or on p being
    // aligned. The top byte is widened first, since a byte of 128 or more shifted by 24 would not
    // fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

float DecodeSample(const uint8_t* p, int bits, bool isFloat)
{
    if (isFloat)
    {
        float f;
        uint32_t u = ReadU32(p);
        std::memcpy(&f, &u, sizeof f);
        // A NaN or infinity in the file would carry into the sum of the voices, so it becomes
        // silence.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits)
    {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
    case 24:
    {
        // The three bytes go into the top of a 32-bit word so that the shift back down copies the
        // sign bit. FF FF FF becomes 0xFFFFFF00, which is -256, and shifting by 8 gives -1.
        int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
        return v / 8388608.0f;
    }
    default:
        return static_cast<int32_t>(ReadU32(p)) / 2147483648.0f;
    }
}

AudioClipPtr Refuse(const std::string& name, const std::string& why)
{
    Log::Warning("audio", "cannot read sound " + name + ": " + why);
    return nullptr;
}
} // namespace

float AudioClip::Length() const
{
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(FrameCount()) / sampleRate) : 0.0f;
}

AudioClipPtr MakeClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
{
    // Past this check channels is 1 or 2, which the modulo below relies on: zero would divide by
    // zero.
    if (sampleRate < kMinRate || sampleRate > kMaxRate || channels < 1 || channels > 2)
    {
        Log::Warning("audio", "refused clip " + name + ": " + std::to_string(sampleRate) + " Hz, " +
                                  std::to_string(channels) + " channels");
        return nullptr;
    }
    samples.resize(samples.size() - samples.size() % channels); // whole frames only
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path)
{
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, static_cast<uint16_t>(clip.channels));
    PutU32(out, static_cast<uint32_t>(clip.sampleRate));
    PutU32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    PutU16(out, static_cast<uint16_t>(clip.channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip.samples)
    {
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps 1.0 inside 16 bits, where 32768 would not fit. DecodeSample
        // divides by 32768, so a full-scale 1.0 reads back as about 0.99997.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
    {
        Log::Warning("audio", "cannot write sound file " + path.string());
        return false;
    }
    return true;
}

AudioClipPtr LoadWav(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Refuse(path.string(), "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, path.stem().string());
}

AudioClipPtr DecodeWav(const std::vector<uint8_t>& bytes, const std::string& name)
{
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Refuse(name, "not a WAV file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    uint64_t dataBytes = 0;
    // Chunks in any order; every length is checked against what is left, so a lying header stops here.
    for (size_t at = 12; at + 8 <= size;)
    {
        const uint8_t* chunk = bytes.data() + at;
        uint64_t length = ReadU32(chunk + 4);
        uint64_t left = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (length < 16 || length > left)
                return Refuse(name, "bad format chunk");
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            if (format == 0xFFFE && length >= 26)
                format = ReadU16(chunk + 32); // extensible: the sub-format's first two bytes
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataBytes = std::min(length, left); // a file cut short keeps the frames it has
        }
        // Chunks are padded to an even length: 5 bytes of payload move on by 8 + 5 + 1 = 14. A
        // length past the end of the file puts the offset beyond size and ends the loop.
        at += 8 + length + (length & 1);
    }
    if (!data || format == 0)
        return Refuse(name, "no format or data chunk");
    const bool isFloat = format == 3;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32))
        return Refuse(name,
                      "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
    if (channels < 1 || channels > 2 || rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate))
        return Refuse(name, "unsupported rate or channel count");
    const int bytesPerSample = bits / 8;
    // Integer division drops a partial last frame: 10 bytes of 16-bit stereo hold 10 / 4 = 2
    // frames.
    const uint64_t frames = dataBytes / (uint64_t(bytesPerSample) * channels);
    if (frames > kMaxFrames)
        return Refuse(name, "too long");
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = DecodeSample(data + i * bytesPerSample, bits, isFloat);
    return MakeClip(name, static_cast<int>(rate), channels, std::move(samples));
}

} // namespace engine
