#pragma once
// Internal to the serialization library: the constants of the binary object stream that both the
// reader and the writer need, and the UTF-8 check they share.
#include "engine/serialization/ClassSchema.h"

#include <cstdint>
#include <string_view>

namespace engine::serialization::format
{

// Record type tags. Only the ones a single class object with primitive and string members uses.
enum RecordType : std::uint8_t
{
    SerializationHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

// Member binary type tags.
enum BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
};

// Primitive type tags of the additional info that follows each primitive member.
enum PrimitiveType : std::uint8_t
{
    Boolean = 1,
    Double = 6,
    Int32 = 8,
    Int64 = 9,
    Single = 11,
};

inline constexpr std::int32_t rootId = 1;
inline constexpr std::int32_t headerId = -1;
inline constexpr std::int32_t majorVersion = 1;
inline constexpr std::int32_t minorVersion = 0;
inline constexpr std::int32_t libraryId = 2;
inline constexpr std::int32_t firstStringId = 3;
inline constexpr std::uint32_t maxStringLength = 0x7FFFFFFF; ///< a 7-bit prefix holds at most an int32

inline BinaryType BinaryTypeOf(MemberType type)
{
    return type == MemberType::String ? String : Primitive;
}

inline PrimitiveType PrimitiveTypeOf(MemberType type)
{
    switch (type)
    {
    case MemberType::Boolean:
        return Boolean;
    case MemberType::Int32:
        return Int32;
    case MemberType::Int64:
        return Int64;
    case MemberType::Single:
        return Single;
    default:
        return Double;
    }
}

/// Bytes a primitive member takes in the file.
inline std::size_t WidthOf(MemberType type)
{
    switch (type)
    {
    case MemberType::Boolean:
        return 1;
    case MemberType::Int32:
    case MemberType::Single:
        return 4;
    default:
        return 8;
    }
}

/// True for well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace engine::serialization::format
