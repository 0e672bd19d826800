/*
 * Loads the garage's prices, paint colours and store cars from three JSON files, with built-in
 * values to fall back on. LoadFile parses a file and runs one reader over it; the readers check
 * every value they take and throw on the first bad one, so a file is accepted whole or not at all.
 * Each file falls back on its own, so a bad price list does not cost the store its cars. The
 * lookups at the end turn car and colour numbers into array slots.
 */
#include "garage/GarageData.h"

#include "engine/base/Log.h"
#include "progress/CarItem.h"
#include "progress/SaveSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

namespace kerbside
{
namespace
{
using nlohmann::json;

constexpr std::string_view kLogTag = "GarageData";
// No price in this game comes near this; a larger one is a typo that would overflow a balance.
constexpr int kMaxPrice = 1'000'000'000;

// Carries the message for a value that parses as JSON but breaks a garage rule. As a
// std::exception it ends in the same handler in LoadFile as the JSON library's own errors.
struct DataError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The returned reference points into the parsed document, so it is valid only while that document
// lives. A parent that is not an object is reported as the field missing.
const json& Field(const json& object, const std::string& name)
{
    if (!object.is_object() || !object.contains(name))
        throw DataError(name + " is missing");
    return object.at(name);
}

int ReadPrice(const json& value, const std::string& where)
{
    // The range is tested as long long before narrowing to int, so 3000000000 is refused rather
    // than wrapped. A price written as 100.0 is refused too, since JSON parsing makes it a
    // floating-point number.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMaxPrice)
        throw DataError(where + " is not a whole number of coins from 0 to " + std::to_string(kMaxPrice));
    return value.get<int>();
}

int ReadRating(const json& ratings, const std::string& name, const std::string& where)
{
    const json& value = Field(ratings, name);
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 100)
        throw DataError(where + "." + name + " is not a whole number from 0 to 100");
    return value.get<int>();
}

engine::Color ReadColour(const json& value, const std::string& where)
{
    if (!value.is_array() || value.size() != 4)
        throw DataError(where + " is not four numbers (red, green, blue, alpha)");
    float c[4];
    for (std::size_t i = 0; i < 4; ++i)
    {
        // The type test comes first because get<double>() throws its own, less helpful error on a
        // non-number.
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>()) || value[i].get<double>() < 0.0 ||
            value[i].get<double>() > 1.0)
            throw DataError(where + " has a component outside 0..1");
        c[i] = value[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

GaragePrices ReadPrices(const json& root)
{
    GaragePrices prices;
    const json& cars = Field(root, "mainMenuCars");
    if (!cars.is_array() || cars.size() != prices.mainMenuCars.size())
        throw DataError("mainMenuCars is not a list of the three buyable cars");
    std::set<int> seen;
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        const std::string where = "mainMenuCars[" + std::to_string(i) + "]";
        const json& index = Field(cars[i], "carIndex");
        // The insert runs only once the index is in range, and fails on a repeat. With the list
        // length already checked, three distinct values from 2 to 4 fill every slot.
        if (!index.is_number_integer() || index.get<int>() < 2 || index.get<int>() > 4 ||
            !seen.insert(index.get<int>()).second)
            throw DataError(where + ".carIndex is not one of 2, 3, 4 given once each");
        // The slot comes from carIndex, not from the position in the list: an entry with carIndex
        // 4 goes to slot 2 even when listed first.
        prices.mainMenuCars[static_cast<std::size_t>(index.get<int>() - 2)] =
            ReadPrice(Field(cars[i], "price"), where + ".price");
    }
    const json& fees = Field(root, "colourFees");
    if (!fees.is_array() || fees.size() != prices.colourFees.size())
        throw DataError("colourFees is not a list of eight fees");
    // Here position is the key: fee i belongs to colour i + 1, matching ColourFee.
    for (std::size_t i = 0; i < fees.size(); ++i)
        prices.colourFees[i] = ReadPrice(fees[i], "colourFees[" + std::to_string(i) + "]");
    const json& catalogue = Field(root, "catalogue");
    prices.catalogueBase = ReadPrice(Field(catalogue, "base"), "catalogue.base");
    prices.catalogueStep = ReadPrice(Field(catalogue, "step"), "catalogue.step");
    return prices;
}

GarageColours ReadColours(const json& root)
{
    GarageColours colours;
    const json& list = Field(root, "mainMenuColours");
    if (!list.is_array() || list.size() != colours.mainMenuColours.size())
        throw DataError("mainMenuColours is not a list of eight colours");
    for (std::size_t i = 0; i < list.size(); ++i)
        colours.mainMenuColours[i] =
            ReadColour(Field(list[i], "rgba"), "mainMenuColours[" + std::to_string(i) + "].rgba");
    return colours;
}

StoreCarEntry ReadStoreCar(const json& car, const std::string& where)
{
    StoreCarEntry entry;
    const json& name = Field(car, "name");
    // The name becomes a save file's name, so it must be one the save files accept.
    if (!name.is_string() || name.get<std::string>().empty() ||
        !SaveSystem::IsSafeCarName(name.get<std::string>()))
        throw DataError(where + ".name is not a plain, non-empty file name");
    entry.name = name.get<std::string>();
    const json& carFile = Field(car, "carFile");
    if (!carFile.is_string() || carFile.get<std::string>().empty() ||
        !SaveSystem::IsSafeCarName(carFile.get<std::string>()))
        throw DataError(where + ".carFile is not a plain, non-empty file name");
    entry.carFile = carFile.get<std::string>();
    entry.price = ReadPrice(Field(car, "price"), where + ".price");
    const json& unlocked = Field(car, "unlocked");
    if (!unlocked.is_boolean())
        throw DataError(where + ".unlocked is not true or false");
    entry.unlocked = unlocked.get<bool>();
    const json& ratings = Field(car, "ratings");
    entry.speed = ReadRating(ratings, "speed", where + ".ratings");
    entry.power = ReadRating(ratings, "power", where + ".ratings");
    entry.brake = ReadRating(ratings, "brake", where + ".ratings");
    entry.handling = ReadRating(ratings, "handling", where + ".ratings");
    return entry;
}

// Keeps the file's order and rejects the whole list at the first bad entry, naming it by its
// zero-based position, such as cars[2].
std::vector<StoreCarEntry> ReadStoreCars(const json& root)
{
    const json& cars = Field(root, "cars");
    if (!cars.is_array() || cars.empty())
        throw DataError("cars is not a non-empty list");
    std::vector<StoreCarEntry> entries;
    std::set<std::string> names;
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        const std::string where = "cars[" + std::to_string(i) + "]";
        entries.push_back(ReadStoreCar(cars[i], where));
        // Two cars of one name would share, and overwrite, one save file.
        if (!names.insert(entries.back().name).second)
            throw DataError(where + ".name is used by an earlier car");
    }
    return entries;
}

// Reads one file into `out` through `read`; on any problem logs it and leaves `out` as it was.
template <typename T, typename Reader> void LoadFile(const std::filesystem::path& path, T& out, Reader read)
{
    std::ifstream in(path);
    if (!in)
    {
        engine::Log::Warning(kLogTag, path.string() + ": cannot be opened; using the built-in values");
        return;
    }
    try
    {
        // The assignment happens only after read returns, so an exception halfway through a file
        // cannot leave out partly filled. The parsed document is a temporary that lives until this
        // statement ends, long enough for the references Field returns.
        out = read(json::parse(in));
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(kLogTag, path.string() + ": " + error.what() + "; using the built-in values");
    }
}
} // namespace

// Car 3 reads slot 1. Any number outside 2 to 4, car 1 included, gives -1, which callers must test
// for before charging, as it is not a price.
int GaragePrices::CarPrice(int carIndex) const
{
    if (carIndex < 2 || carIndex > 4)
        return -1;
    return mainMenuCars[static_cast<std::size_t>(carIndex - 2)];
}

// Colours count from 1, so colour 8 reads slot 7; anything outside 1 to 8 gives -1.
int GaragePrices::ColourFee(int colour) const
{
    if (colour < 1 || colour > 8)
        return -1;
    return colourFees[static_cast<std::size_t>(colour - 1)];
}

std::vector<StoreCarEntry> DefaultStoreCars()
{
    // Values are matched to StoreCarEntry's members by position, with the four ratings last:
    // speed, power, brake, handling. Only the first car starts unlocked, at a price of 0.
    return {
        {"Civic", "civic", 0, true, 60, 55, 70, 80},
        {"Tesla", "tesla", 1000, false, 85, 90, 80, 75},
        {"Truck", "truck", 1500, false, 55, 95, 60, 50},
        {"Prado", "prado", 2000, false, 70, 85, 75, 65},
    };
}

// Overwrites Unlocked with the catalogue's starting value, so ownership read from a save has to be
// applied after this call. The entry's carFile is not passed on to the item.
void ApplyStoreCarEntry(CarItem& car, const StoreCarEntry& entry)
{
    car.CarName = entry.name;
    car.Price = entry.price;
    car.Unlocked = entry.unlocked;
    car.CarSpeed = entry.speed;
    car.CarPower = entry.power;
    car.CarBreak = entry.brake;
    car.CarHandling = entry.handling;
}

GarageData LoadGarageData(const std::filesystem::path& assetsDirectory)
{
    GarageData data;
    // The defaults go in before loading because LoadFile leaves its target untouched on failure; a
    // good store.json replaces the whole list rather than adding to it.
    data.storeCars = DefaultStoreCars();
    const std::filesystem::path dir = assetsDirectory / "garage";
    LoadFile(dir / "prices.json", data.prices, ReadPrices);
    LoadFile(dir / "colours.json", data.colours, ReadColours);
    LoadFile(dir / "store.json", data.storeCars, ReadStoreCars);
    return data;
}

} // namespace kerbside
