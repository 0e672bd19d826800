/*
 * Turns a car's stats and fitted parts into a byte record and back. A snapshot is taken from a
 * CarItem, Encode writes it under the shared schema, and Decode checks bytes against that schema
 * before filling a new snapshot. Members are matched by position, so the schema, Encode's array
 * and Decode's indexes must change together.
 */
#include "progress/CarData.h"

#include "progress/CarDataSchema.h"

#include "engine/serialization/RecordReader.h"
#include "engine/serialization/RecordWriter.h"
#include "progress/CarItem.h"

#include <array>

namespace kerbside
{
namespace
{
using engine::serialization::MemberSchema;
using engine::serialization::MemberType;
using engine::serialization::MemberValue;

} // namespace

CarData::CarData(const CarItem& item)
    : CarSpeed(item.CarSpeed), CarPower(item.CarPower), CarBreak(item.CarBreak),
      CarHandling(item.CarHandling), CarName(item.CarName), Paint(item.Paint), Rim(item.Rim),
      Unlocked(item.Unlocked), Sensor(item.Sensor)
{
}

const engine::serialization::ClassSchema& CarData::Schema()
{
    return kCarDataSchema;
}

bool CarData::Encode(std::vector<std::uint8_t>& out, std::string* error) const
{
    // The order here is what Decode relies on: Unlocked is eighth, so it is read back from m[7].
    const std::array<MemberValue, 9> values = {CarSpeed, CarPower, CarBreak, CarHandling, CarName,
                                               Paint,    Rim,      Unlocked, Sensor};
    return engine::serialization::EncodeClassRecord(kCarDataSchema, LibraryName, values, out, error);
}

std::optional<CarData> CarData::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    engine::serialization::ReadResult result =
        engine::serialization::DecodeClassRecord(bytes, kCarDataSchema);
    if (!result)
    {
        // The reason is optional for the caller, and error is left untouched when decoding
        // succeeds.
        if (error)
            *error = result.reason;
        return std::nullopt;
    }
    // The reader has checked every member against the schema, so each holds its declared kind.
    std::vector<MemberValue>& m = result.record->members;
    CarData data;
    data.CarSpeed = std::get<std::int32_t>(m[0]);
    data.CarPower = std::get<std::int32_t>(m[1]);
    data.CarBreak = std::get<std::int32_t>(m[2]);
    data.CarHandling = std::get<std::int32_t>(m[3]);
    // Moved out because the decoded record is dropped on return; an absent name stays absent
    // instead of becoming empty text.
    data.CarName = std::move(std::get<std::optional<std::string>>(m[4]));
    data.Paint = std::get<std::int32_t>(m[5]);
    data.Rim = std::get<std::int32_t>(m[6]);
    data.Unlocked = std::get<bool>(m[7]);
    data.Sensor = std::get<std::int32_t>(m[8]);
    return data;
}

} // namespace kerbside
