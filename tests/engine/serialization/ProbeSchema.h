#pragma once
// A small class used by the record tests: one member of each kind the reader meets in car files.
#include "engine/serialization/ClassSchema.h"
#include "engine/serialization/RecordWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace probe
{
using namespace engine::serialization;

inline constexpr std::array<MemberSchema, 3> members = {{
    {"Flag", MemberType::Boolean},
    {"Count", MemberType::Int32},
    {"Name", MemberType::String},
}};
inline constexpr ClassSchema schema{"Probe", members};

// Layout of Encode() with library "Lib", Flag true, Count 7, Name "Bob" (81 bytes):
//   0 header (17)  17 library record: type, id 18..21, name 22..25
//  26 class record type, object id 27..30, name 31..36, member count 37..40,
//     names 41..56, binary types 57..59, primitive types 60..61, library id 62..65
//  66 Flag, 67..70 Count, 71 Name record type, 72..75 its id, 76 its length, 77..79 "Bob", 80 end
inline constexpr std::size_t headerRootId = 1, headerHeaderId = 5, headerMajor = 9, libraryType = 17,
                             libraryIdAt = 18, classType = 26, classObjectId = 27, className = 32,
                             memberCount = 37, firstMemberName = 42, binaryTypes = 57, primitiveTypes = 60,
                             classLibraryId = 62, flagValue = 66, nameType = 71, nameId = 72, nameLength = 76,
                             nameText = 77, messageEnd = 80, totalSize = 81;

inline std::vector<std::uint8_t> Encode(std::optional<std::string> name = "Bob",
                                        std::string_view library = "Lib")
{
    std::vector<MemberValue> values = {true, std::int32_t{7}, std::move(name)};
    std::vector<std::uint8_t> out;
    EncodeClassRecord(schema, library, values, out);
    return out;
}
} // namespace probe
