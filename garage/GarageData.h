#pragma once
// The garages' tunable data: what cars, colours and catalogue items cost, the eight main-menu paint
// colours and the garage store's car list. Read from assets/garage/*.json; every value has the
// game's own default, so a missing or broken file (logged once, with file and field) still leaves a
// playable garage.
#include "engine/base/Math.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace kerbside
{

class CarItem;

/// Prices, in coins.
struct GaragePrices
{
    std::array<int, 3> mainMenuCars{1000, 1500, 2000};                     ///< main-menu cars 2, 3 and 4
    std::array<int, 8> colourFees{200, 200, 200, 200, 400, 400, 400, 400}; ///< one application of colour 1..8
    int catalogueBase = 50;  ///< catalogue button 0 (paints, rims, sensors)
    int catalogueStep = 100; ///< added per catalogue button index

    /// Price of main-menu car 2, 3 or 4; -1 for any other index.
    int CarPrice(int carIndex) const;
    /// Fee of main-menu colour 1..8; -1 for any other index.
    int ColourFee(int colour) const;
    /// Price of catalogue button i: base + step x i.
    int CataloguePrice(int i) const { return catalogueBase + catalogueStep * i; }
};

/// The eight main-menu paint colours, colour 1 first.
struct GarageColours
{
    std::array<engine::Color, 8> mainMenuColours{{
        {0.94f, 0.94f, 0.92f, 1},
        {0.78f, 0.07f, 0.07f, 1},
        {0.08f, 0.27f, 0.66f, 1},
        {0.06f, 0.06f, 0.07f, 1},
        {0.98f, 0.80f, 0.10f, 1},
        {0.96f, 0.45f, 0.09f, 1},
        {0.42f, 0.80f, 0.16f, 1},
        {0.42f, 0.17f, 0.62f, 1},
    }};
};

/// One car of the garage store's list: the values its CarItem starts with.
struct StoreCarEntry
{
    std::string name;      ///< CarName, which also names its save file
    std::string carFile;   ///< car data file in assets/cars, without ".json"
    int price = 0;         ///< coins
    bool unlocked = false; ///< owned before the first visit (the first car only keeps it)
    int speed = 0, power = 0, brake = 0, handling = 0; ///< ratings, 0..100
};

struct GarageData
{
    GaragePrices prices;
    GarageColours colours;
    std::vector<StoreCarEntry>
        storeCars; ///< the store's list, in order; the gameplay scene uses the same order
};

/// The built-in store list: the four cars of assets/cars, the first one owned.
std::vector<StoreCarEntry> DefaultStoreCars();

/// Gives a store car's CarItem the entry's name, price, ratings and starting ownership (the values
/// its save file then overrides).
void ApplyStoreCarEntry(CarItem& car, const StoreCarEntry& entry);

/// Reads assets/garage/prices.json, colours.json and store.json under the assets directory. A file
/// that is absent, unreadable or holds one bad value is logged (file and field) and its defaults are
/// kept whole, so a garage never mixes half a file with defaults.
GarageData LoadGarageData(const std::filesystem::path& assetsDirectory);

} // namespace kerbside
