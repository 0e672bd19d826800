#pragma once
// A car's saved state: the nine fields of a CarItem that its save file keeps, in file order, and
// their mapping to and from the binary object record the file holds.
#include "engine/serialization/ClassSchema.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside
{

class CarItem;

class CarData
{
public:
    /// Copies the nine saved fields of the item.
    explicit CarData(const CarItem& item);

    int CarSpeed = 0;
    int CarPower = 0;
    int CarBreak = 0;
    int CarHandling = 0;
    std::optional<std::string> CarName; ///< absent is written as a null name
    int Paint = 0;
    int Rim = 0;
    bool Unlocked = false;
    int Sensor = 0;

    /// Class name and members as they stand in the file.
    static const engine::serialization::ClassSchema& Schema();
    /// The code library our files name as the one defining the class.
    static constexpr std::string_view LibraryName = "kerbside_progress";

    /// The whole file content for this record; false only for a name that is not UTF-8.
    bool Encode(std::vector<std::uint8_t>& out, std::string* error = nullptr) const;
    /// The record in a file's bytes, or nothing with the reason in `error`.
    static std::optional<CarData> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    bool operator==(const CarData&) const = default;

private:
    CarData() = default;
};

} // namespace kerbside
