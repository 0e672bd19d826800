// Fuzz target for the store's value decoding: any row (type name, column kind and bytes, checksum)
// must decode to a value or to nothing, never crash or hit undefined arithmetic; a value it decodes
// must encode back to a column that decodes to the same bits, and its checksum must tell it apart
// from the same row with one byte of its value changed.
#include "engine/store/StoredValue.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using engine::StoreValue;
using engine::stored::Column;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameBits(const StoreValue& a, const StoreValue& b)
{
    if (a.index() != b.index())
        return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// The input, taken apart as a row: [type byte][kind byte][8 bytes of number][key length][key][value].
struct Reader
{
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::string_view Bytes(std::size_t n)
    {
        n = std::min(n, size);
        std::string_view out(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return out;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    static constexpr const char* kTypeNames[] = {"int", "float", "string", "bool", "", "Int"};
    const std::string_view typeName = kTypeNames[in.Byte() % std::size(kTypeNames)];
    Column column;
    column.kind = static_cast<Column::Kind>(in.Byte() % 5);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | in.Byte();
    column.integer = static_cast<std::int64_t>(bits);
    column.real = std::bit_cast<double>(bits);
    const std::string key(in.Bytes(in.Byte()));
    column.bytes = in.Bytes(in.size);

    const auto type = engine::stored::ParseType(typeName);
    if (!type)
        return 0;
    const std::optional<StoreValue> value = engine::stored::Decode(*type, column);
    if (!value)
        return 0;
    Check(static_cast<engine::StoreValueType>(value->index()) == *type);

    std::string scratch;
    const Column again = engine::stored::Encode(*value, scratch);
    const std::optional<StoreValue> reread = engine::stored::Decode(*type, again);
    Check(reread && SameBits(*reread, *value));
    const std::int64_t sum = engine::stored::Checksum(key, *value);
    Check(sum == engine::stored::Checksum(key, *reread));

    // One byte of a string changed, or one bit of a number: a different sum, always.
    StoreValue damaged = *value;
    if (auto* text = std::get_if<std::string>(&damaged); text && !text->empty())
        (*text)[text->size() / 2] ^= 0x01;
    else if (auto* number = std::get_if<std::int32_t>(&damaged))
        *number ^= 1;
    else if (auto* real = std::get_if<float>(&damaged))
        *real = std::bit_cast<float>(std::bit_cast<std::uint32_t>(*real) ^ 1u);
    else
        return 0;
    Check(engine::stored::Checksum(key, damaged) != sum);
    return 0;
}
