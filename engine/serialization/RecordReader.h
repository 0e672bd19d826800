#pragma once
// Reads back one class object from a binary object stream, accepting exactly the record sequence
// the writer produces (whatever the writer's library name, ids and string contents) and refusing
// anything else with a reason. Reads are bounded by the input: no input makes it allocate more
// than the input's size, loop without consuming bytes, or read past the end.
#include "engine/serialization/ClassSchema.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::serialization
{

enum class ReadError
{
    None,
    TooLarge,         ///< the input is over ReadLimits::maxInputBytes
    Truncated,        ///< the input ends inside a record
    UnexpectedRecord, ///< a record type other than the one the sequence has at that point
    BadHeader,        ///< header ids or version are not the ones a single-object stream has
    BadLength,        ///< a malformed, non-minimal or over-the-cap string length, or a negative count
    BadText,          ///< a string that is not well-formed UTF-8
    ClassMismatch,    ///< a class other than the schema's, or a different member list or member types
    BadReference,     ///< an object or library id that is zero, negative, repeated or points nowhere
    BadValue,         ///< a member value out of its type's range (a boolean other than 0 or 1)
    TrailingData      ///< bytes after the end record
};

struct ReadLimits
{
    std::size_t maxInputBytes = 1 << 20;  ///< whole stream (bytes)
    std::size_t maxStringBytes = 1 << 20; ///< any one string (bytes)
};

struct ReadResult
{
    std::optional<ClassRecord> record; ///< set when the read succeeded
    ReadError error = ReadError::None;
    std::string reason;     ///< for the log: what was wrong and at which offset
    std::size_t offset = 0; ///< byte offset of the fault

    explicit operator bool() const { return record.has_value(); }
};

/// Decodes `bytes` as one object of `schema`.
ReadResult DecodeClassRecord(std::span<const std::uint8_t> bytes, const ClassSchema& schema,
                             const ReadLimits& limits = {});

/// Short name of an error for log lines ("truncated", "class mismatch", ...).
const char* ToString(ReadError error);

} // namespace engine::serialization
