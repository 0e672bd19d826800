/*
 * Decodes one serialized class object from a byte buffer and accepts it only if it matches the
 * caller's schema. DecodeClassRecord checks the input size, then DecodeAll walks the stream in
 * file order: header, library, class head, member values, end record. Those steps share one
 * Decoder, which holds the read position and writes faults into the ReadResult. A step that fails
 * returns false, and its callers must return false at once. The ids read early, for the root and
 * the library, are passed down so that later records can be checked against them.
 */
#include "engine/serialization/RecordReader.h"

#include "engine/serialization/RecordFormat.h"

#include <cstring>
#include <string_view>

namespace engine::serialization
{
namespace
{
// A cursor over the input that records the first fault and refuses to go on after it, so each
// step can simply return false up the chain.
class Decoder
{
public:
    // The limits and the result are held by reference and the input as a view, so all three must
    // outlive the decoder.
    Decoder(std::span<const std::uint8_t> bytes, const ReadLimits& limits, ReadResult& result)
        : m_bytes(bytes), m_limits(limits), m_result(result)
    {
    }

    // Returns false so that a caller can write `return Fail(...)`. A second call would overwrite
    // the first fault, which is why callers stop as soon as a step fails.
    bool Fail(ReadError error, std::string reason, std::size_t at)
    {
        m_result.error = error;
        m_result.offset = at;
        m_result.reason = "offset " + std::to_string(at) + ": " + std::move(reason);
        return false;
    }
    bool Fail(ReadError error, std::string reason) { return Fail(error, std::move(reason), m_pos); }

    std::size_t Position() const { return m_pos; }
    // Cannot wrap below zero, because m_pos moves forward only after Need has confirmed that the
    // bytes are there.
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    bool Need(std::size_t count, const char* what)
    {
        // Comparing with what remains, rather than adding count to the position, avoids overflow
        // for a huge count.
        if (Remaining() >= count)
            return true;
        return Fail(ReadError::Truncated, std::string("input ends inside ") + what);
    }

    bool Unsigned(std::uint64_t& value, std::size_t width, const char* what)
    {
        if (!Need(width, what))
            return false;
        value = 0;
        // Builds the value from little-endian bytes whatever the host's byte order: 01 02 00 00
        // gives 0x0201, or 513. The width must be at most 8 to fit the result.
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += width;
        return true;
    }

    bool Int32(std::int32_t& value, const char* what)
    {
        std::uint64_t raw = 0;
        if (!Unsigned(raw, 4, what))
            return false;
        // Narrowing through uint32 keeps the bit pattern, so FF FF FF FF becomes -1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    }

    bool Byte(std::uint8_t& value, const char* what)
    {
        if (!Need(1, what))
            return false;
        value = m_bytes[m_pos++];
        return true;
    }

    bool Record(std::uint8_t expected, const char* name)
    {
        // Remembered before the byte is consumed, so the fault points at the record's type byte
        // and not past it.
        std::size_t at = m_pos;
        std::uint8_t type = 0;
        if (!Byte(type, name))
            return false;
        if (type == expected)
            return true;
        return Fail(ReadError::UnexpectedRecord,
                    std::string("expected ") + name + " (record type " + std::to_string(expected) +
                        "), found record type " + std::to_string(type),
                    at);
    }

    // The 7-bit length of a string: at most five bytes, the fifth holding the top bits of a
    // non-negative int32, and no redundant zero byte at the end (writers emit the shortest form).
    bool Length(std::uint32_t& length, const char* what)
    {
        std::size_t at = m_pos;
        length = 0;
        for (int i = 0; i < 5; ++i)
        {
            std::uint8_t byte = 0;
            if (!Byte(byte, what))
                return false;
            // Four bytes supply 28 bits, leaving three for the fifth, so 7 is its largest value. A
            // continuation bit in the fifth byte also exceeds 7 and is refused here.
            if (i == 4 && byte > 0x07)
                return Fail(ReadError::BadLength, std::string("length of ") + what + " over 2^31 - 1", at);
            // Each byte adds seven bits, lowest first: AC 02 gives 44 + 2 * 128 = 300.
            length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0)
            {
                // 80 00 would be a two-byte way to write 0 and is refused; a lone 00 is the proper
                // form for an empty string.
                if (i > 0 && byte == 0)
                    return Fail(ReadError::BadLength,
                                std::string("length of ") + what + " not in shortest form", at);
                return true;
            }
        }
        return Fail(ReadError::BadLength, std::string("length of ") + what + " runs past five bytes", at);
    }

    // A view into the input; callers copy only what they keep.
    bool Text(std::string_view& text, const char* what)
    {
        std::uint32_t length = 0;
        if (!Length(length, what))
            return false;
        // The limit is tested before the bytes are looked for, so an absurd length is reported as
        // such and not as truncated input.
        if (length > m_limits.maxStringBytes)
            return Fail(ReadError::BadLength, std::string(what) + " of " + std::to_string(length) +
                                                  " bytes is over the limit of " +
                                                  std::to_string(m_limits.maxStringBytes));
        if (!Need(length, what))
            return false;
        text = std::string_view(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        // The position has not moved yet, so this fault is reported at the first byte of the text.
        if (!format::IsValidUtf8(text))
            return Fail(ReadError::BadText, std::string(what) + " is not UTF-8");
        m_pos += length;
        return true;
    }

    bool Id(std::int32_t& id, const char* what)
    {
        std::size_t at = m_pos;
        if (!Int32(id, what))
            return false;
        // The id is consumed either way; only positive ids are accepted, and the fault offset
        // points back at its first byte.
        if (id > 0)
            return true;
        return Fail(ReadError::BadReference,
                    std::string(what) + " " + std::to_string(id) + " is not positive", at);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    const ReadLimits& m_limits;
    ReadResult& m_result;
    std::size_t m_pos = 0;
};

bool DecodeHeader(Decoder& in, std::int32_t& rootId)
{
    if (!in.Record(format::SerializationHeader, "SerializationHeaderRecord"))
        return false;
    std::size_t at = in.Position();
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // The four fields are read in file order, which the short-circuit || guarantees. The root id
    // goes out to the caller because the class record and the strings are checked against it.
    if (!in.Int32(rootId, "header") || !in.Int32(headerId, "header") || !in.Int32(major, "header") ||
        !in.Int32(minor, "header"))
        return false;
    if (major != format::majorVersion || minor != format::minorVersion)
        return in.Fail(ReadError::BadHeader,
                       "version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0", at);
    // The root id may be any positive number, since the class record only has to repeat it; the
    // header id must be the fixed constant.
    if (rootId <= 0 || headerId != format::headerId)
        return in.Fail(ReadError::BadHeader,
                       "root id " + std::to_string(rootId) + " / header id " + std::to_string(headerId) +
                           " do not describe a single object",
                       at);
    return true;
}

bool DecodeLibrary(Decoder& in, std::int32_t& libraryId, std::string& libraryName)
{
    std::string_view name;
    if (!in.Record(format::BinaryLibrary, "BinaryLibrary") || !in.Id(libraryId, "library id") ||
        !in.Text(name, "library name"))
        return false;
    // The name is only a view into the input, so it is copied into the record, which may outlive
    // the buffer.
    libraryName.assign(name);
    return true;
}

bool Mismatch(Decoder& in, std::size_t at, std::string what)
{
    return in.Fail(ReadError::ClassMismatch, std::move(what), at);
}

bool DecodeMemberNames(Decoder& in, const ClassSchema& schema)
{
    std::size_t at = in.Position();
    std::int32_t count = 0;
    if (!in.Int32(count, "member count"))
        return false;
    if (count < 0)
        return in.Fail(ReadError::BadLength, "member count " + std::to_string(count) + " is negative", at);
    // Compared before anything is read or kept, so a huge count costs nothing.
    if (static_cast<std::size_t>(count) != schema.members.size())
        return Mismatch(in, at,
                        "member count " + std::to_string(count) + ", expected " +
                            std::to_string(schema.members.size()));
    // With the counts known to be equal, names are matched position by position. The same members
    // in another order are refused.
    for (const MemberSchema& member : schema.members)
    {
        at = in.Position();
        std::string_view name;
        if (!in.Text(name, "member name"))
            return false;
        // The position was saved before the name's length prefix, so a mismatch is reported at the
        // start of the entry.
        if (name != member.name)
            return Mismatch(in, at,
                            "member \"" + std::string(name) + "\" where \"" + std::string(member.name) +
                                "\" was expected");
    }
    return true;
}

bool DecodeMemberTypes(Decoder& in, const ClassSchema& schema)
{
    // The type information comes in two runs: first one binary type byte for each member, then one
    // primitive type byte for each member that is not a string. For members Int32, String, Boolean
    // the bytes are 0, 1, 0 and then 8, 1.
    for (const MemberSchema& member : schema.members)
    {
        std::size_t at = in.Position();
        std::uint8_t type = 0;
        if (!in.Byte(type, "member types"))
            return false;
        if (type != format::BinaryTypeOf(member.type))
            return Mismatch(
                in, at, "member " + std::string(member.name) + " has binary type " + std::to_string(type));
    }
    for (const MemberSchema& member : schema.members)
    {
        // Strings have no entry in the second run; reading one for them would shift every byte
        // after it.
        if (member.type == MemberType::String)
            continue;
        std::size_t at = in.Position();
        std::uint8_t type = 0;
        if (!in.Byte(type, "member types"))
            return false;
        if (type != format::PrimitiveTypeOf(member.type))
            return Mismatch(
                in, at, "member " + std::string(member.name) + " has primitive type " + std::to_string(type));
    }
    return true;
}

bool DecodeClassHead(Decoder& in, const ClassSchema& schema, std::int32_t rootId, std::int32_t libraryId)
{
    if (!in.Record(format::ClassWithMembersAndTypes, "ClassWithMembersAndTypes"))
        return false;
    std::size_t at = in.Position();
    std::int32_t objectId = 0;
    if (!in.Int32(objectId, "object id"))
        return false;
    // Read with plain Int32 instead of Id: the root id is already known to be positive, so
    // equality covers the sign check.
    if (objectId != rootId)
        return in.Fail(ReadError::BadReference,
                       "object id " + std::to_string(objectId) + " is not the root " + std::to_string(rootId),
                       at);
    at = in.Position();
    std::string_view className;
    if (!in.Text(className, "class name"))
        return false;
    if (className != schema.className)
        return Mismatch(in, at,
                        "class \"" + std::string(className) + "\" where \"" + std::string(schema.className) +
                            "\" was expected");
    // Names must be decoded first, as the file lists all of them before the types.
    if (!DecodeMemberNames(in, schema) || !DecodeMemberTypes(in, schema))
        return false;
    at = in.Position();
    std::int32_t classLibrary = 0;
    if (!in.Int32(classLibrary, "class library id"))
        return false;
    // The class must name the library declared just before it, whose id DecodeLibrary returned.
    if (classLibrary != libraryId)
        return in.Fail(ReadError::BadReference, "class refers to library " + std::to_string(classLibrary),
                       at);
    return true;
}

bool DecodeString(Decoder& in, std::int32_t rootId, std::vector<std::int32_t>& seenIds, MemberValue& value)
{
    std::size_t at = in.Position();
    std::uint8_t type = 0;
    if (!in.Byte(type, "string member"))
        return false;
    // A null record has no id and no text, so nothing more is read. It yields nullopt, which stays
    // distinct from an empty string.
    if (type == format::ObjectNull)
    {
        value = std::optional<std::string>();
        return true;
    }
    if (type != format::BinaryObjectString)
        return in.Fail(ReadError::UnexpectedRecord,
                       "expected BinaryObjectString or ObjectNull, found record type " + std::to_string(type),
                       at);
    at = in.Position();
    std::int32_t id = 0;
    std::string_view text;
    if (!in.Id(id, "string id"))
        return false;
    // Each string needs an id of its own. The list holds only earlier strings, so the root's id is
    // compared separately below.
    for (std::int32_t seen : seenIds)
    {
        if (seen == id)
            return in.Fail(ReadError::BadReference, "object id " + std::to_string(id) + " used twice", at);
    }
    if (id == rootId)
        return in.Fail(ReadError::BadReference, "string reuses the root's object id", at);
    if (!in.Text(text, "string value"))
        return false;
    seenIds.push_back(id);
    // Copies the text out of the input buffer, so the value stays valid after the buffer is gone.
    value = std::optional<std::string>(std::in_place, text);
    return true;
}

bool DecodePrimitive(Decoder& in, MemberType type, MemberValue& value)
{
    std::size_t at = in.Position();
    std::uint64_t raw = 0;
    // All primitives are first read as raw little-endian bits of the member's width, then
    // reinterpreted by type below.
    if (!in.Unsigned(raw, format::WidthOf(type), "member value"))
        return false;
    switch (type)
    {
    case MemberType::Boolean:
        // Only 0 and 1 are accepted; another byte is an error rather than being read as true.
        if (raw > 1)
            return in.Fail(ReadError::BadValue, "boolean byte " + std::to_string(raw), at);
        value = raw == 1;
        return true;
    case MemberType::Int32:
        // The type assigned here picks the variant's alternative, which has to be the one at the
        // member type's index. The casts in this switch therefore matter for more than the value.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return true;
    case MemberType::Int64:
        value = static_cast<std::int64_t>(raw);
        return true;
    case MemberType::Single:
    {
        auto bits = static_cast<std::uint32_t>(raw);
        float f = 0;
        // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f, not
        // 1065353216.0f.
        std::memcpy(&f, &bits, sizeof f);
        value = f;
        return true;
    }
    // Handles Double. String members do not get here, because DecodeValues sends them to
    // DecodeString.
    default:
    {
        double d = 0;
        std::memcpy(&d, &raw, sizeof d);
        value = d;
        return true;
    }
    }
}

bool DecodeValues(Decoder& in, const ClassSchema& schema, std::int32_t rootId,
                  std::vector<MemberValue>& values)
{
    // Sized up front so that values[i] belongs to schema.members[i].
    values.resize(schema.members.size());
    // Shared by all the string members of this object, so a repeated id is caught however far
    // apart the two strings are.
    std::vector<std::int32_t> seenIds;
    for (std::size_t i = 0; i < schema.members.size(); ++i)
    {
        MemberType type = schema.members[i].type;
        bool ok = type == MemberType::String ? DecodeString(in, rootId, seenIds, values[i])
                                             : DecodePrimitive(in, type, values[i]);
        if (!ok)
            return false;
    }
    return true;
}

bool DecodeAll(Decoder& in, const ClassSchema& schema, ClassRecord& record)
{
    std::int32_t rootId = 0;
    std::int32_t libraryId = 0;
    // The chain runs left to right and stops at the first failure. The order is the file's own,
    // and the ids filled in by the first two steps are needed by the later ones.
    if (!DecodeHeader(in, rootId) || !DecodeLibrary(in, libraryId, record.libraryName) ||
        !DecodeClassHead(in, schema, rootId, libraryId) ||
        !DecodeValues(in, schema, rootId, record.members) || !in.Record(format::MessageEnd, "MessageEnd"))
        return false;
    // Bytes after the end record mean the input is not exactly one object, so it is refused even
    // though every record decoded.
    if (in.Remaining() != 0)
        return in.Fail(ReadError::TrailingData,
                       std::to_string(in.Remaining()) + " bytes after the end record");
    return true;
}
} // namespace

ReadResult DecodeClassRecord(std::span<const std::uint8_t> bytes, const ClassSchema& schema,
                             const ReadLimits& limits)
{
    ReadResult result;
    Decoder in(bytes, limits, result);
    // Checked before the first byte is decoded, so oversized input costs no parsing. The fault is
    // placed at offset 0 because it concerns the input as a whole.
    if (bytes.size() > limits.maxInputBytes)
    {
        in.Fail(ReadError::TooLarge,
                std::to_string(bytes.size()) + " bytes is over the limit of " +
                    std::to_string(limits.maxInputBytes),
                0);
        return result;
    }
    ClassRecord record;
    // Decoding fills a local record that is moved into the result only on full success, so a
    // caller never receives a partly filled one. On failure the result already holds the error,
    // offset and reason set by Fail.
    if (DecodeAll(in, schema, record))
        result.record = std::move(record);
    return result;
}

const char* ToString(ReadError error)
{
    switch (error)
    {
    case ReadError::None:
        return "no error";
    case ReadError::TooLarge:
        return "too large";
    case ReadError::Truncated:
        return "truncated";
    case ReadError::UnexpectedRecord:
        return "unexpected record";
    case ReadError::BadHeader:
        return "bad header";
    case ReadError::BadLength:
        return "bad length";
    case ReadError::BadText:
        return "bad text";
    case ReadError::ClassMismatch:
        return "class mismatch";
    case ReadError::BadReference:
        return "bad reference";
    case ReadError::BadValue:
        return "bad value";
    case ReadError::TrailingData:
        return "trailing data";
    }
    // Reached only by a value that is none of the cases above, such as an integer cast to
    // ReadError.
    return "unknown";
}

} // namespace engine::serialization
