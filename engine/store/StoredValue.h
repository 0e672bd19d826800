#pragma once
// Internal to the store: how one value lies in a row of the store's file, and the checksum each row
// carries. Kept apart from SQLite so the decoding can be checked (and fuzzed) on its own.
//
// A row is (key, type, value, sum). The type is "int", "float" or "string"; the value column holds an
// INTEGER for an int, a REAL (or, for NaN, which SQLite cannot keep as a REAL, the float's four bytes
// little-endian as a BLOB) for a float, and TEXT for a string. The sum is a 64-bit FNV-1a of the key,
// the type and the value's canonical bytes, each with its length: a single damaged byte anywhere in a
// row always changes it, so a damaged value is never read as another value.
#include "engine/store/ProgressStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::stored
{

/// One column as SQLite hands it over.
struct Column
{
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob
    };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string_view bytes; ///< Text and Blob
};

/// The type named in a row; empty for a name the store does not know.
std::optional<StoreValueType> ParseType(std::string_view name);
/// The value of a row of that type; empty when the column cannot hold one (wrong kind, an int out of
/// the 32-bit range, a blob of the wrong size).
std::optional<StoreValue> Decode(StoreValueType type, const Column& column);
/// The column a value is written as (its bytes point into value or into scratch, which must live on).
Column Encode(const StoreValue& value, std::string& scratch);
/// The row's checksum, as stored (an INTEGER column, so the bits are kept as a signed 64-bit number).
std::int64_t Checksum(std::string_view key, const StoreValue& value);

} // namespace engine::stored
