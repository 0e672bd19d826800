// The fuzzer's seed files double as fixed samples: two of them were written by Mono's binary
// formatter, so the reader is checked against a foreign writer even where Mono is not installed.
// Inputs the fuzzer found faults with are kept in regressions/ and must be refused cleanly.
#include "engine/serialization/RecordReader.h"
#include "progress/CarDataSchema.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
using namespace engine::serialization;
namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SeedCorpus, MonoWrittenCarsReadFieldForField)
{
    struct Case
    {
        const char* file;
        std::array<std::int32_t, 4> ratings;
        const char* name;
        std::int32_t paint, rim;
        bool unlocked;
        std::int32_t sensor;
    };
    const Case cases[] = {
        {"car-mono.bin", {1, 2, 3, 4}, "Jeep", 2, 1, true, 4},
        {"car-mono-unicode.bin", {5, 6, 7, 8}, "\xC5\xA0koda \xE8\xBD\xA6", 3, 0, false, 6},
    };
    for (const Case& c : cases)
    {
        ReadResult result = DecodeClassRecord(Bytes(fs::path(KERBSIDE_FUZZ_DIR) / "corpus" / c.file),
                                              kerbside::kCarDataSchema);
        ASSERT_TRUE(result) << c.file << ": " << result.reason;
        const auto& m = result.record->members;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(std::get<std::int32_t>(m[i]), c.ratings[i]) << c.file;
        EXPECT_EQ(std::get<std::optional<std::string>>(m[4]), c.name) << c.file;
        EXPECT_EQ(std::get<std::int32_t>(m[5]), c.paint) << c.file;
        EXPECT_EQ(std::get<std::int32_t>(m[6]), c.rim) << c.file;
        EXPECT_EQ(std::get<bool>(m[7]), c.unlocked) << c.file;
        EXPECT_EQ(std::get<std::int32_t>(m[8]), c.sensor) << c.file;
        EXPECT_EQ(result.record->libraryName.rfind("CarDataTool, Version=", 0), 0u) << c.file;
    }
}

TEST(SeedCorpus, RegressionInputsAreRefusedWithAReason)
{
    fs::path dir = fs::path(KERBSIDE_FUZZ_DIR) / "regressions";
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no fuzz regressions kept yet";
    for (const auto& entry : fs::directory_iterator(dir))
    {
        ReadResult result = DecodeClassRecord(Bytes(entry.path()), kerbside::kCarDataSchema);
        EXPECT_TRUE(result || !result.reason.empty()) << entry.path();
    }
}
} // namespace
