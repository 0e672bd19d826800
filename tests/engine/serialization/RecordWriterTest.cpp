/*
 * Encodes class records with EncodeClassRecord and checks them in three ways: by decoding them
 * again, by comparing their closing bytes literally, and by offering values that must be refused.
 * Values are matched to schema members by position, so a row has to follow the order of the schema
 * it is encoded with. The first two tests use the seven-member schema below, the refusals use the
 * one from ProbeSchema.h.
 */
#include "engine/serialization/RecordWriter.h"
#include "engine/serialization/RecordReader.h"

#include "ProbeSchema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace engine::serialization;

// Two string members let one row pair an absent string with an empty one, and give the id test two
// string records.
constexpr std::array<MemberSchema, 7> everyKind = {{
    {"B", MemberType::Boolean},
    {"I", MemberType::Int32},
    {"L", MemberType::Int64},
    {"F", MemberType::Single},
    {"D", MemberType::Double},
    {"S", MemberType::String},
    {"T", MemberType::String},
}};
constexpr ClassSchema everyKindSchema{"Ns.EveryKind", everyKind};

TEST(RecordWriter, RoundTripsEveryMemberKindAtItsExtremes)
{
    // In the first row S is an empty optional and T a present empty string, so merging the two
    // would fail the comparison.
    const std::vector<std::vector<MemberValue>> rows = {
        {false, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min(), -0.0f,
         std::numeric_limits<double>::denorm_min(), std::optional<std::string>(), std::string("")},
        {true, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<float>::infinity(), -1e308, std::string(200, 'x'), std::string(20000, 'y')},
    };
    for (const auto& values : rows)
    {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeClassRecord(everyKindSchema, "Some.Library, Version=1.0.0.0", values, bytes));
        ReadResult result = DecodeClassRecord(bytes, everyKindSchema);
        // An ASSERT, because the lines below dereference result.record.
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(result.record->members, values);
        // -0.0f equals 0.0f, so check the sign bit survived as well.
        EXPECT_EQ(std::signbit(std::get<float>(result.record->members[3])),
                  std::signbit(std::get<float>(values[3])));
    }
}

TEST(RecordWriter, StringsGetDistinctIdsAfterTheLibrary)
{
    std::vector<MemberValue> values = {
        true, 1, std::int64_t{2}, 3.0f, 4.0, std::string("s"), std::string("t")};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeClassRecord(everyKindSchema, "L", values, bytes));
    // The two string records sit just before the end record: type 6, id, length 1, one byte.
    std::size_t end = bytes.size() - 1;
    // Each string record takes 1 + 4 + 1 + 1 = 7 bytes, so two of them start 14 bytes before the
    // end record. The ids 3 and 4 are stored low byte first.
    const std::vector<std::uint8_t> tail(bytes.begin() + static_cast<std::ptrdiff_t>(end - 14), bytes.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{6, 3, 0, 0, 0, 1, 's', 6, 4, 0, 0, 0, 1, 't', 11}));
}

TEST(RecordWriter, RefusesValuesThatDoNotFitTheSchema)
{
    struct Case
    {
        const char* what;
        std::vector<MemberValue> values;
        std::string_view library;
    };
    const Case cases[] = {
        {"too few values", {true, std::int32_t{1}}, "Lib"},
        {"wrong kind", {true, std::int64_t{1}, std::string("x")}, "Lib"},
        {"name not UTF-8", {true, std::int32_t{1}, std::string("\xC3")}, "Lib"},
        {"library not UTF-8", {true, std::int32_t{1}, std::string("x")}, "\xFF"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand, so the emptiness check proves that a refusal clears the buffer.
        std::vector<std::uint8_t> out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(EncodeClassRecord(probe::schema, c.library, c.values, out, &error)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
} // namespace
