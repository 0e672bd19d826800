// Fuzz target for the record reader: any bytes must come back as a record or a refusal with a
// reason, never a crash, a hang, a leak or an allocation out of proportion to the input. What it
// accepts must survive a write and a second read unchanged.
#include "engine/serialization/RecordReader.h"
#include "engine/serialization/RecordWriter.h"
#include "progress/CarDataSchema.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace engine::serialization;

// Every member kind, so the fuzzer can reach the paths car files do not use.
constexpr std::array<MemberSchema, 6> kindMembers = {{
    {"B", MemberType::Boolean},
    {"I", MemberType::Int32},
    {"L", MemberType::Int64},
    {"F", MemberType::Single},
    {"D", MemberType::Double},
    {"S", MemberType::String},
}};
constexpr ClassSchema kindSchema{"Kinds", kindMembers};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Values compared by bit pattern, so a NaN read back counts as equal.
bool SameBits(const std::vector<MemberValue>& a, const std::vector<MemberValue>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y)
                      {
                          if (x.index() != y.index())
                              return false;
                          if (const float* f = std::get_if<float>(&x))
                              return std::memcmp(f, &std::get<float>(y), sizeof(float)) == 0;
                          if (const double* d = std::get_if<double>(&x))
                              return std::memcmp(d, &std::get<double>(y), sizeof(double)) == 0;
                          return x == y;
                      });
}

void Exercise(std::span<const std::uint8_t> input, const ClassSchema& schema, const ReadLimits& limits)
{
    ReadResult result = DecodeClassRecord(input, schema, limits);
    if (!result)
    {
        Check(result.error != ReadError::None && !result.reason.empty() && result.offset <= input.size());
        return;
    }
    Check(result.record->members.size() == schema.members.size());
    std::vector<std::uint8_t> again;
    Check(EncodeClassRecord(schema, result.record->libraryName, result.record->members, again));
    ReadResult reread = DecodeClassRecord(again, schema);
    Check(reread && reread.record->libraryName == result.record->libraryName &&
          SameBits(reread.record->members, result.record->members));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> input(data, size);
    Exercise(input, kerbside::kCarDataSchema, ReadLimits{});
    Exercise(input, kindSchema, ReadLimits{});
    // Tight limits reach the size refusals with small inputs.
    Exercise(input, kerbside::kCarDataSchema, ReadLimits{96, 8});
    return 0;
}
