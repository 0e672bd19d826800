#pragma once
// Who owns which car, one rule for the main-menu showroom, the garage store and the level: a car is
// owned when its save file says so (the starting car always is). The main-menu garage's keys
// "Tesla", "Truck" and "Prado" follow the files, so a car bought in either garage is owned in both
// and is the one the level lets the player drive.
#include <optional>
#include <string>

namespace kerbside
{

class CarItem;

namespace ownership
{
/// Whether the car's save file says it is owned. A car never bought may have no file yet: that is
/// no error, and nothing is reset or reloaded for it.
bool OwnedOnFile(const std::optional<std::string>& carName);
/// Marks the car owned in its save file, keeping the paint, rim and sensor a file already holds
/// (a car with no file yet is written from the item's own values). False, with the item left not
/// owned, when the file cannot be written.
bool SaveOwned(CarItem& car);
} // namespace ownership

} // namespace kerbside
