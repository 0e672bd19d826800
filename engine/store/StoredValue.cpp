/*
 * Converts a store value to the column it is written as and back, and computes the sum that ties a
 * row's key, type and value together. Encode picks the column kind from the value, Decode accepts
 * that kind plus a few tolerated ones and returns nothing for the rest. Encode and Checksum both
 * cast the variant's index straight to StoreValueType, so the enumerators must keep the order of
 * the variant's alternatives. Decode looks only at the column's form; comparing the sum is left to
 * the caller.
 */
#include "engine/store/StoredValue.h"

#include <bit>
#include <cmath>
#include <limits>

namespace engine::stored
{
namespace
{
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

struct Fnv
{
    std::uint64_t hash = kFnvOffset;
    void Byte(unsigned char b) { hash = (hash ^ b) * kFnvPrime; }
    void Word(std::uint64_t word)
    {
        // Taken out by shifting, lowest byte first, so the sum does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<unsigned char>(word >> (8 * i)));
    }
    // The length first, so that bytes moved from one field to the next change the sum too.
    void Field(std::string_view bytes)
    {
        Word(bytes.size());
        for (char c : bytes)
            Byte(static_cast<unsigned char>(c));
    }
};

// Lowest byte first: 0x7FC00000 becomes the bytes 00 00 C0 7F. Decode and Checksum both depend on
// this order.
std::string FourBytes(std::uint32_t bits)
{
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}
} // namespace

std::optional<StoreValueType> ParseType(std::string_view name)
{
    for (StoreValueType type : {StoreValueType::Int, StoreValueType::Float, StoreValueType::String})
    {
        if (StoreValueTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

std::optional<StoreValue> Decode(StoreValueType type, const Column& column)
{
    switch (type)
    {
    case StoreValueType::Int:
        // The range is tested before the cast, so 2147483648 gives no value instead of wrapping to
        // a negative one.
        if (column.kind != Column::Kind::Integer ||
            column.integer < std::numeric_limits<std::int32_t>::min() ||
            column.integer > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return StoreValue(std::in_place_index<0>, static_cast<std::int32_t>(column.integer));
    case StoreValueType::Float:
        // Encode widens the float to a double, which is exact, so narrowing a number it wrote
        // gives the same float back.
        if (column.kind == Column::Kind::Real)
            return StoreValue(std::in_place_index<1>, static_cast<float>(column.real));
        if (column.kind == Column::Kind::Integer) // a float written as a whole number by a hand edit
            return StoreValue(std::in_place_index<1>, static_cast<float>(column.integer));
        if (column.kind == Column::Kind::Blob && column.bytes.size() == sizeof(float))
        {
            // Undoes FourBytes by starting from the last byte: 7F, C0, 00, 00 are shifted in to
            // give 0x7FC00000.
            std::uint32_t bits = 0;
            for (int i = 3; i >= 0; --i)
                bits = (bits << 8) | static_cast<unsigned char>(column.bytes[static_cast<std::size_t>(i)]);
            return StoreValue(std::in_place_index<1>, std::bit_cast<float>(bits));
        }
        return std::nullopt;
    case StoreValueType::String:
        if (column.kind != Column::Kind::Text && column.kind != Column::Kind::Blob)
            return std::nullopt;
        return StoreValue(std::in_place_index<2>, std::string(column.bytes));
    }
    return std::nullopt;
}

Column Encode(const StoreValue& value, std::string& scratch)
{
    Column column;
    switch (static_cast<StoreValueType>(value.index()))
    {
    case StoreValueType::Int:
        column.kind = Column::Kind::Integer;
        column.integer = std::get<std::int32_t>(value);
        break;
    case StoreValueType::Float:
    {
        const float number = std::get<float>(value);
        if (!std::isnan(number))
        {
            column.kind = Column::Kind::Real;
            column.real = number;
            break;
        }
        // Little-endian, so the file means the same on every machine.
        scratch = FourBytes(std::bit_cast<std::uint32_t>(number));
        column.kind = Column::Kind::Blob;
        column.bytes = scratch;
        break;
    }
    case StoreValueType::String:
        column.kind = Column::Kind::Text;
        column.bytes = std::get<std::string>(value);
        break;
    }
    return column;
}

std::int64_t Checksum(std::string_view key, const StoreValue& value)
{
    const auto type = static_cast<StoreValueType>(value.index());
    Fnv fnv;
    fnv.Field(key);
    // Keeps equal value bytes of different types apart: the int 1065353216 and the float 1.0 are
    // both 0x3F800000, but hash as different input.
    fnv.Field(StoreValueTypeName(type));
    switch (type)
    {
    case StoreValueType::Int:
        fnv.Field(FourBytes(static_cast<std::uint32_t>(std::get<std::int32_t>(value))));
        break;
    case StoreValueType::Float:
        fnv.Field(FourBytes(std::bit_cast<std::uint32_t>(std::get<float>(value))));
        break;
    case StoreValueType::String:
        fnv.Field(std::get<std::string>(value));
        break;
    }
    return static_cast<std::int64_t>(fnv.hash);
}

} // namespace engine::stored
