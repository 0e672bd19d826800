#pragma once
// The shape of one serialized class as the caller expects it (its name and its members in file
// order), and the values that fill it. The record reader and writer know nothing of any game type:
// the caller passes the schema, and the reader refuses any class that does not match it exactly.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::serialization
{

/// Kinds of member we read and write. The order matches the alternatives of MemberValue.
enum class MemberType : std::uint8_t
{
    Boolean, ///< one byte, 0 or 1
    Int32,   ///< 4 bytes, little-endian
    Int64,   ///< 8 bytes, little-endian
    Single,  ///< IEEE 754 binary32, little-endian
    Double,  ///< IEEE 754 binary64, little-endian
    String   ///< a string object record, or a null record when absent
};

struct MemberSchema
{
    std::string_view name; ///< member name as it stands in the file (UTF-8)
    MemberType type;
};

/// A class as the caller expects it in the file. Views only, so a schema can be a constant.
struct ClassSchema
{
    std::string_view className;            ///< e.g. "Garage.Car" for a namespaced class
    std::span<const MemberSchema> members; ///< in file order
};

/// One member's value; the alternative's index is the MemberType. An absent string is nullopt.
using MemberValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::optional<std::string>>;

/// What a file held: the writer's library name and one value per schema member, in schema order.
struct ClassRecord
{
    std::string libraryName;
    std::vector<MemberValue> members;
};

/// True when the value's alternative is the one the member type asks for.
inline bool Matches(const MemberValue& value, MemberType type)
{
    return value.index() == static_cast<std::size_t>(type);
}

} // namespace engine::serialization
