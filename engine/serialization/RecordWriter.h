#pragma once
// Writes one class object as a complete binary object stream: header, library, the class with its
// member names and types, its values inline, and the end marker. Little-endian throughout, strings
// as UTF-8 with a 7-bit encoded length, the same record sequence the reader accepts.
#include "engine/serialization/ClassSchema.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::serialization
{

/// Replaces `out` with the stream for one object of `schema` holding `values` (one per member, in
/// schema order). `libraryName` names the code library that defines the class. Returns false and
/// says why in `error` (when given) if a value does not fit its member or a text is not UTF-8;
/// `out` is then empty. Reuses `out`'s capacity.
bool EncodeClassRecord(const ClassSchema& schema, std::string_view libraryName,
                       std::span<const MemberValue> values, std::vector<std::uint8_t>& out,
                       std::string* error = nullptr);

} // namespace engine::serialization
