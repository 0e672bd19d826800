/*
 * Reads and writes car ownership through each car's save file, checking that the file exists
 * before loading it.
 */
#include "garage/CarOwnership.h"

#include "progress/CarItem.h"
#include "progress/SaveSystem.h"

#include <filesystem>
#include <system_error>

namespace kerbside::ownership
{

namespace
{
bool HasFile(const std::optional<std::string>& carName)
{
    const std::optional<std::filesystem::path> path = SaveSystem::PathFor(carName);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}
} // namespace

bool OwnedOnFile(const std::optional<std::string>& carName)
{
    if (!HasFile(carName))
        return false;
    const std::optional<CarData> record = SaveSystem::LoadData(carName);
    return record && record->Unlocked;
}

bool SaveOwned(CarItem& car)
{
    // Load first, then set the flag: the save writes the whole item, and loading afterwards could
    // replace the new Unlocked value.
    if (HasFile(car.CarName))
        car.LoadData();
    car.Unlocked = true;
    if (SaveSystem::SaveCarData(car))
        return true;
    car.Unlocked = false;
    return false;
}

} // namespace kerbside::ownership
