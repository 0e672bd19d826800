/*
 * Checks DecodeClassRecord against byte streams made by the writer and then damaged or varied on
 * purpose. Most tests start from probe::Encode, change bytes at the named offsets from
 * ProbeSchema.h with Patched or Spliced, and decode the result against the same schema. Accepted
 * input is judged by its decoded values, refused input by its exact error code. The offsets hold
 * only for the default library and name, so a change in the writer's layout means updating them
 * first.
 */
#include "engine/serialization/RecordReader.h"

#include "ProbeSchema.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine::serialization;
using Bytes = std::vector<std::uint8_t>;

// Overwrites bytes in a copy and never changes the length, so the replacement must fit between
// `at` and the end. Integers are little-endian, so a one-byte replacement alters only the low
// byte: {0} turns an id of 1 into 0.
Bytes Patched(Bytes bytes, std::size_t at, Bytes replacement)
{
    std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// Replaces `removed` bytes at `at` with `inserted`, for changes that alter a length.
Bytes Spliced(Bytes bytes, std::size_t at, std::size_t removed, Bytes inserted)
{
    auto pos = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    // Erasing invalidates the old iterator, so the insertion uses the one erase returns. Removing
    // 0 bytes at the end simply appends.
    pos = bytes.erase(pos, pos + static_cast<std::ptrdiff_t>(removed));
    bytes.insert(pos, inserted.begin(), inserted.end());
    return bytes;
}

TEST(RecordReader, ReadsWhatTheWriterWrote)
{
    Bytes bytes = probe::Encode();
    // If the size is off, the named offsets are off as well, so stop here before trusting them in
    // any comparison.
    ASSERT_EQ(bytes.size(), probe::totalSize);
    ReadResult result = DecodeClassRecord(bytes, probe::schema);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.record->libraryName, "Lib");
    EXPECT_EQ(std::get<bool>(result.record->members[0]), true);
    EXPECT_EQ(std::get<std::int32_t>(result.record->members[1]), 7);
    EXPECT_EQ(std::get<std::optional<std::string>>(result.record->members[2]), "Bob");
}

// Things another conforming writer may do differently from ours: other ids, any library name,
// any string content, an absent string.
TEST(RecordReader, AcceptsOtherWritersChoices)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::optional<std::string> name;
    };
    // A two-byte length prefix holds at most 16383 and a three-byte one 2097151, so 70000 bytes
    // need three.
    std::string longLibrary(70000, 'L');
    // The explicit length of 12 is needed because the text has a NUL at its second byte, where a
    // plain C string would end.
    std::string oddText("a\0b\x01\xE2\x82\xAC\xF0\x9F\x9A\x97\n", 12);
    // Changed ids must agree in both places: the root id with the class object id, and the library
    // id with the one the class refers to. That is why the first case patches four spots.
    const Case cases[] = {
        {"other ids",
         Patched(Patched(Patched(Patched(probe::Encode(), probe::headerRootId, {9, 0, 0, 0}),
                                 probe::classObjectId, {9, 0, 0, 0}),
                         probe::libraryIdAt, {0x44, 0x33, 0x22, 0x11}),
                 probe::classLibraryId, {0x44, 0x33, 0x22, 0x11}),
         "Bob"},
        {"absent name", probe::Encode(std::nullopt), std::nullopt},
        {"empty name", probe::Encode(""), ""},
        {"NUL, control and non-ASCII", probe::Encode(oddText), oddText},
        {"three-byte length prefix", probe::Encode("x", longLibrary), "x"},
    };
    for (const Case& c : cases)
    {
        ReadResult result = DecodeClassRecord(c.bytes, probe::schema);
        ASSERT_TRUE(result) << c.what << ": " << result.reason;
        // Comparing optionals keeps an absent string apart from an empty one; treating both as ""
        // would fail the absent case.
        EXPECT_EQ(std::get<std::optional<std::string>>(result.record->members[2]), c.name) << c.what;
    }
    EXPECT_EQ(DecodeClassRecord(probe::Encode("x", longLibrary), probe::schema).record->libraryName,
              longLibrary);
}

TEST(RecordReader, RefusesEveryTruncation)
{
    Bytes bytes = probe::Encode();
    // Sizes run from 0 to 80; the full 81 bytes are left out because they are valid. Each cut must
    // report Truncated, so the reader has to notice missing input before it judges the content.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        ReadResult result = DecodeClassRecord(prefix, probe::schema);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, ReadError::Truncated) << "size " << size << ": " << result.reason;
    }
}

TEST(RecordReader, RefusesMalformedStreams)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        ReadError error;
    };
    const Bytes good = probe::Encode();
    // Each case breaks one rule and leaves the rest intact, so the expected error can come only
    // from that rule. Splices that remove 4 bytes at nameLength replace the length byte and "Bob"
    // together. Lengths carry 7 bits per byte, low group first: 0x83 0x00 is 3 written in two
    // bytes, and four 0xFF followed by 0x08 exceed 2^31-1. In the text cases, C0 80 spells NUL in
    // two bytes, ED A0 80 is the surrogate U+D800, and E2 82 lacks its third byte.
    const Case cases[] = {
        {"not a header first", Patched(good, 0, {1}), ReadError::UnexpectedRecord},
        {"version 2.0", Patched(good, probe::headerMajor, {2}), ReadError::BadHeader},
        {"root id 0", Patched(good, probe::headerRootId, {0}), ReadError::BadHeader},
        {"header id 0", Patched(good, probe::headerHeaderId, {0, 0, 0, 0}), ReadError::BadHeader},
        {"no library record", Patched(good, probe::libraryType, {13}), ReadError::UnexpectedRecord},
        {"negative library id", Patched(good, probe::libraryIdAt, {0xFE, 0xFF, 0xFF, 0xFF}),
         ReadError::BadReference},
        {"class by id record", Patched(good, probe::classType, {1}), ReadError::UnexpectedRecord},
        {"object id not the root", Patched(good, probe::classObjectId, {2}), ReadError::BadReference},
        {"other class", Patched(good, probe::className, {'X'}), ReadError::ClassMismatch},
        {"member count 2", Patched(good, probe::memberCount, {2}), ReadError::ClassMismatch},
        {"member count -1", Patched(good, probe::memberCount, {0xFF, 0xFF, 0xFF, 0xFF}),
         ReadError::BadLength},
        {"member count 2^31-1", Patched(good, probe::memberCount, {0xFF, 0xFF, 0xFF, 0x7F}),
         ReadError::ClassMismatch},
        {"other member name", Patched(good, probe::firstMemberName, {'f'}), ReadError::ClassMismatch},
        {"string member as object", Patched(good, probe::binaryTypes + 2, {2}), ReadError::ClassMismatch},
        {"int member as string", Patched(good, probe::binaryTypes + 1, {1}), ReadError::ClassMismatch},
        {"int member as int64", Patched(good, probe::primitiveTypes + 1, {9}), ReadError::ClassMismatch},
        {"class in another library", Patched(good, probe::classLibraryId, {3}), ReadError::BadReference},
        {"boolean 2", Patched(good, probe::flagValue, {2}), ReadError::BadValue},
        {"string by reference", Patched(good, probe::nameType, {9}), ReadError::UnexpectedRecord},
        {"string reuses root id", Patched(good, probe::nameId, {1}), ReadError::BadReference},
        {"string id 0", Patched(good, probe::nameId, {0}), ReadError::BadReference},
        {"no end record", Patched(good, probe::messageEnd, {0}), ReadError::UnexpectedRecord},
        {"byte after the end", Spliced(good, good.size(), 0, {0}), ReadError::TrailingData},
        {"length longer than the input", Patched(good, probe::nameLength, {0x7F}), ReadError::Truncated},
        {"length not in shortest form", Spliced(good, probe::nameLength, 1, {0x83, 0x00}),
         ReadError::BadLength},
        {"length prefix of six bytes",
         Spliced(good, probe::nameLength, 1, {0x83, 0x80, 0x80, 0x80, 0x80, 0x00}), ReadError::BadLength},
        {"length over 2^31-1", Spliced(good, probe::nameLength, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x08}),
         ReadError::BadLength},
        {"overlong UTF-8", Spliced(good, probe::nameLength, 4, {2, 0xC0, 0x80}), ReadError::BadText},
        {"UTF-8 surrogate", Spliced(good, probe::nameLength, 4, {3, 0xED, 0xA0, 0x80}), ReadError::BadText},
        {"cut UTF-8 sequence", Spliced(good, probe::nameLength, 4, {2, 0xE2, 0x82}), ReadError::BadText},
        {"byte FF in text", Spliced(good, probe::nameLength, 4, {1, 0xFF}), ReadError::BadText},
    };
    for (const Case& c : cases)
    {
        ReadResult result = DecodeClassRecord(c.bytes, probe::schema);
        EXPECT_FALSE(result) << c.what;
        // The exact code matters: a stream refused for some other reason would mean the intended
        // check never ran.
        EXPECT_EQ(result.error, c.error) << c.what << ": " << result.reason;
        EXPECT_FALSE(result.reason.empty()) << c.what;
    }
}

TEST(RecordReader, EnforcesItsLimits)
{
    Bytes bytes = probe::Encode("Bob");
    // One byte less than the input, so the total size limit is passed by the smallest possible
    // amount.
    ReadLimits tight{bytes.size() - 1, 1 << 20};
    EXPECT_EQ(DecodeClassRecord(bytes, probe::schema, tight).error, ReadError::TooLarge);
    // The string limit also covers class and member names, so 5 is the smallest value that still
    // lets "Probe" and "Count" through. "Bobbie" has 6 bytes and is refused.
    ReadLimits shortStrings{1 << 20, 5}; // the longest name in the class is 5 bytes
    EXPECT_TRUE(DecodeClassRecord(bytes, probe::schema, shortStrings));
    EXPECT_EQ(DecodeClassRecord(probe::Encode("Bobbie"), probe::schema, shortStrings).error,
              ReadError::BadLength);
    // A length that claims 2^31-1 bytes is refused on the prefix, before any allocation.
    Bytes huge = Spliced(bytes, probe::nameLength, 4, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
    // The prefix decodes to exactly 2^31-1: four groups of ones give 2^28-1, and 7 shifted by 28
    // adds the rest. It is a legal length but over the default string limit, and BadLength instead
    // of Truncated shows that the limit is checked before the remaining input.
    EXPECT_EQ(DecodeClassRecord(huge, probe::schema).error, ReadError::BadLength);
}

TEST(RecordReader, ReasonNamesTheOffset)
{
    ReadResult result = DecodeClassRecord(Patched(probe::Encode(), probe::flagValue, {5}), probe::schema);
    // The offset is that of the bad byte itself, not the position after reading it.
    EXPECT_EQ(result.offset, probe::flagValue);
    EXPECT_NE(result.reason.find("offset 66"), std::string::npos) << result.reason;
}
} // namespace
