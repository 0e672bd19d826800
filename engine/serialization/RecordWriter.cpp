/*
 * Turns a schema and its values into bytes in two phases: CheckInput examines the whole request,
 * and only then does an Encoder append to the caller's vector. EncodeClassRecord writes the header
 * and library record, lets EncodeClassHead describe the class, and hands the values one by one to
 * EncodeValue in schema order. The state carried from value to value is the next string id. The
 * encoding steps report no errors, so they depend on the checks having run first.
 */
#include "engine/serialization/RecordWriter.h"

#include "engine/serialization/RecordFormat.h"

#include <cstring>

namespace engine::serialization
{
namespace
{
// Holds a reference to the caller's vector and only appends, so the vector must outlive it and has
// to be cleared before the first write.
class Encoder
{
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : m_out(out) {}

    void Byte(std::uint8_t value) { m_out.push_back(value); }

    // Written byte by byte so the file is little-endian whatever the host is.
    void Unsigned(std::uint64_t value, std::size_t width)
    {
        // The shift brings byte i down to the low eight bits and the cast drops the rest: 0x1234
        // with width 4 gives 34 12 00 00. The width must not exceed 8, the size of the value.
        for (std::size_t i = 0; i < width; ++i)
            m_out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void Int32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }

    // Seven bits a byte, low first, the high bit set on every byte but the last.
    void Length(std::uint32_t length)
    {
        // A length of 300 (0x12C) first writes 0xAC, its low seven bits plus the flag, and leaves
        // 2 as the last byte. Zero skips the loop and still yields one byte.
        while (length >= 0x80)
        {
            m_out.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        m_out.push_back(static_cast<std::uint8_t>(length));
    }

    void Text(std::string_view text)
    {
        // The prefix counts bytes, not characters. The narrowing relies on the size cap in
        // IsWritableText.
        Length(static_cast<std::uint32_t>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
    }

private:
    std::vector<std::uint8_t>& m_out;
};

bool Fail(std::vector<std::uint8_t>& out, std::string* error, std::string reason)
{
    out.clear();
    if (error)
        *error = std::move(reason);
    return false;
}

bool IsWritableText(std::string_view text)
{
    return text.size() <= format::maxStringLength && format::IsValidUtf8(text);
}

// Checks everything up front so that a refused object leaves nothing half written.
bool CheckInput(const ClassSchema& schema, std::string_view libraryName, std::span<const MemberValue> values,
                std::string& reason)
{
    // This test has to come first, because the loop below indexes schema.members with positions
    // taken from values.
    if (values.size() != schema.members.size())
    {
        reason = "expected " + std::to_string(schema.members.size()) + " member values, got " +
                 std::to_string(values.size());
        return false;
    }
    if (!IsWritableText(libraryName) || !IsWritableText(schema.className))
    {
        reason = "library or class name is not UTF-8";
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const MemberSchema& member = schema.members[i];
        if (!Matches(values[i], member.type) || !IsWritableText(member.name))
        {
            reason = "member " + std::to_string(i) + " does not match its declared type";
            return false;
        }
        // A value of another type gives a null pointer and a null string is an empty optional;
        // neither has text to check, so both pass.
        const auto* text = std::get_if<std::optional<std::string>>(&values[i]);
        if (text && *text && !IsWritableText(**text))
        {
            reason = "member " + std::string(member.name) + " is not UTF-8";
            return false;
        }
    }
    return true;
}

void EncodeClassHead(Encoder& encoder, const ClassSchema& schema)
{
    encoder.Byte(format::ClassWithMembersAndTypes);
    encoder.Int32(format::rootId);
    encoder.Text(schema.className);
    encoder.Int32(static_cast<std::int32_t>(schema.members.size()));
    // Names, type bytes and extra type bytes go out as three separate runs, so the last member's
    // name precedes the first member's type. Merging the loops would change the format.
    for (const MemberSchema& member : schema.members)
        encoder.Text(member.name);
    for (const MemberSchema& member : schema.members)
        encoder.Byte(format::BinaryTypeOf(member.type));
    for (const MemberSchema& member : schema.members)
    {
        // Strings add nothing to this run: with three members and a string in the middle, it holds
        // two bytes, for the first and the third.
        if (member.type != MemberType::String)
            encoder.Byte(format::PrimitiveTypeOf(member.type));
    }
    encoder.Int32(format::libraryId);
}

void EncodeValue(Encoder& encoder, const MemberValue& value, std::int32_t& nextStringId)
{
    std::visit(
        [&](const auto& v)
        {
            using T = std::decay_t<decltype(v)>;
            // A bool needs its own branch, since make_unsigned does not accept it.
            if constexpr (std::is_same_v<T, bool>)
                encoder.Byte(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::optional<std::string>>)
            {
                if (!v)
                {
                    encoder.Byte(format::ObjectNull);
                    return;
                }
                encoder.Byte(format::BinaryObjectString);
                // Only a string that is present takes an id: for "a", null, "b" the ids are
                // firstStringId and firstStringId + 1.
                encoder.Int32(nextStringId++);
                encoder.Text(*v);
            }
            else
            {
                // Integers and floats alike go out as their bit pattern.
                std::uint64_t bits = 0;
                if constexpr (std::is_floating_point_v<T>)
                {
                    // An unsigned type as wide as the float receives its bits unchanged, so -0.0
                    // and NaN survive; a numeric conversion would drop the fraction.
                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t> raw;
                    std::memcpy(&raw, &v, sizeof raw);
                    bits = raw;
                }
                else
                    bits = static_cast<std::make_unsigned_t<T>>(v);
                encoder.Unsigned(bits, sizeof(T));
            }
        },
        value);
}
} // namespace

bool EncodeClassRecord(const ClassSchema& schema, std::string_view libraryName,
                       std::span<const MemberValue> values, std::vector<std::uint8_t>& out,
                       std::string* error)
{
    out.clear();
    std::string reason;
    if (!CheckInput(schema, libraryName, values, reason))
        return Fail(out, error, std::move(reason));

    Encoder encoder(out);
    encoder.Byte(format::SerializationHeader);
    encoder.Int32(format::rootId);
    encoder.Int32(format::headerId);
    encoder.Int32(format::majorVersion);
    encoder.Int32(format::minorVersion);

    encoder.Byte(format::BinaryLibrary);
    encoder.Int32(format::libraryId);
    encoder.Text(libraryName);

    EncodeClassHead(encoder, schema);
    std::int32_t nextStringId = format::firstStringId;
    for (const MemberValue& value : values)
        EncodeValue(encoder, value, nextStringId);

    encoder.Byte(format::MessageEnd);
    return true;
}

} // namespace engine::serialization
