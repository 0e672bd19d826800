/*
 * Checks that WAV sounds survive writing and reading, and that clips with an unplayable rate or
 * channel count are refused. The Wav helper assembles a file in memory, so a test can hand
 * DecodeWav a header that is unsupported or disagrees with its payload. Only the round trip writes
 * to disk, under the test temp folder. A refusal shows as an empty clip pointer, and for
 * undecodable bytes also as a log line naming the sound.
 */
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
// dataLength goes into the header as given, independent of data.size(), so a caller can claim more
// bytes than follow.
std::vector<uint8_t> Wav(int format, int channels, uint32_t rate, int bits, const std::vector<uint8_t>& data,
                         uint32_t dataLength)
{
    std::vector<uint8_t> b;
    auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));
    };
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    tag("RIFF");
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("LIST"); // a chunk the reader does not know comes first and is skipped
    // RIFF chunks start on even offsets, so the odd length 3 is followed by a pad byte. A reader
    // that skipped just 3 bytes would land on the pad and miss the fmt chunk.
    u32(3);
    b.insert(b.end(), {1, 2, 3, 0});
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(dataLength);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(Wav, WrittenClipsReadBackWithinAQuantisationStep)
{
    // Eight samples make four stereo frames. The last two lie outside the valid range and must
    // come back as 1 and -1, hence the clamp in the comparison.
    auto clip = engine::MakeClip("tone", 22050, 2, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -3.0f});
    ASSERT_TRUE(clip);
    const auto path = std::filesystem::path(KERBSIDE_TEST_TMP) / "wav-roundtrip.wav";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::WriteWav(*clip, path));
    auto back = engine::LoadWav(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->name, "wav-roundtrip");
    ASSERT_EQ(back->samples.size(), clip->samples.size());
    for (size_t i = 0; i < clip->samples.size(); ++i)
        EXPECT_NEAR(back->samples[i], std::clamp(clip->samples[i], -1.0f, 1.0f), 1.0f / 16384) << i;
}

TEST(Wav, DecodesEachSampleFormat)
{
    float f = -0.25f;
    std::vector<uint8_t> floatBytes(4);
    std::memcpy(floatBytes.data(), &f, 4);
    struct Case
    {
        int format, bits;
        std::vector<uint8_t> data;
        float expected;
    };
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. The wider
    // integers are signed and little-endian: 0xC000 is -16384 / 32768 = -0.5, and 0x400000 is
    // 4194304 / 8388608 = 0.5. Format 3 is IEEE float.
    for (const Case& c : {Case{1, 8, {192}, 0.5f}, Case{1, 16, {0x00, 0xC0}, -0.5f},
                          Case{1, 24, {0x00, 0x00, 0x40}, 0.5f}, Case{3, 32, floatBytes, -0.25f}})
    {
        auto clip = engine::DecodeWav(
            Wav(c.format, 1, 8000, c.bits, c.data, static_cast<uint32_t>(c.data.size())), "x");
        ASSERT_TRUE(clip) << c.bits;
        ASSERT_EQ(clip->samples.size(), 1u);
        EXPECT_NEAR(clip->samples[0], c.expected, 1e-6f) << c.bits;
    }
}

TEST(Wav, BadFilesAreRefusedAndLogged)
{
    const std::vector<uint8_t> pcm = {0, 0, 0, 0};
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, {}, 0);
    // With an empty payload the last 8 bytes are the data tag and its length, so cutting them
    // leaves a file that ends after a valid fmt chunk.
    noData.resize(noData.size() - 8);
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", std::vector<uint8_t>(64, 'x')},
        {"no data chunk", noData},
        {"six channels", Wav(1, 6, 8000, 16, pcm, 4)},
        {"rate zero", Wav(1, 1, 0, 16, pcm, 4)},
        {"12-bit", Wav(1, 1, 8000, 12, pcm, 4)},
        {"compressed", Wav(2, 1, 8000, 16, pcm, 4)},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps an earlier case's message from satisfying the check.
        engine::LogCapture log;
        EXPECT_FALSE(engine::DecodeWav(c.bytes, "bad")) << c.what;
        EXPECT_TRUE(log.Contains("cannot read sound bad")) << c.what;
    }
    EXPECT_FALSE(engine::LoadWav(std::filesystem::path(KERBSIDE_TEST_TMP) / "no-such-sound.wav"));
}

TEST(Wav, AFileCutShortKeepsTheFramesItHas)
{
    // The data chunk claims a gigabyte; only three samples follow.
    auto clip = engine::DecodeWav(Wav(1, 1, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40}, 0x40000000u), "cut");
    ASSERT_TRUE(clip);
    // Six bytes at two per mono frame give 3; trusting the header would give 536870912.
    EXPECT_EQ(clip->FrameCount(), 3);
}

TEST(AudioClip, RatesAndChannelsTheMixerCannotPlayAreRefused)
{
    EXPECT_FALSE(engine::MakeClip("a", 0, 1, {0.0f}));
    EXPECT_FALSE(engine::MakeClip("a", 44100, 3, {0.0f}));
    auto odd = engine::MakeClip("a", 44100, 2, {0.1f, 0.2f, 0.3f});
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->FrameCount(), 1); // a half frame is dropped
    EXPECT_NEAR(engine::MakeClip("a", 8000, 1, std::vector<float>(4000))->Length(), 0.5f, 1e-6f);
}

} // namespace
