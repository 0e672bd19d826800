#include "garage/StoreManager.h"

#include "camera/MenuCamera.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "garage/MenuHooks.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/Saturating.h"
#include "progress/SaveSystem.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <string>

namespace kerbside
{

StoreManager* StoreManager::Instance = nullptr;

namespace
{
void SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}
} // namespace

StoreManager::~StoreManager()
{
    if (Instance == this)
        Instance = nullptr;
}

void StoreManager::Awake()
{
    Instance = this;
}

void StoreManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

// The first visit (or the first after a save file went missing) writes the files; later visits
// read them back into the cars, which also repaints each one.
void StoreManager::Start()
{
    if (prefs::Get(GetStore(), keys::FirstTimeStore, 0) != 1)
        FirstVisit();
    else
        for (CarItem* car : cars)
            if (car)
                car->LoadData();
    // The store opens on the car the player drives, so its SELECT (which equips the car on show)
    // keeps that car instead of handing back the starting one.
    const int equipped = prefs::Get(GetStore(), keys::CarEquiped, 0);
    if (equipped >= 0 && equipped < static_cast<int>(cars.size()) &&
        cars[static_cast<std::size_t>(equipped)] && cars[static_cast<std::size_t>(equipped)]->Unlocked)
        current = equipped;
    // Show only the car at `current`, with its own buttons. The cars' loaded records already say
    // who owns what, so no file is probed here.
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] && static_cast<int>(i) != current)
            SetActive(&cars[i]->gameObject(), false);
    ShowCurrent();
    if (const CarItem* car = ShownCar())
        ShowButtons(car->Unlocked);
}

// Also the way back after a save file went missing (the status check reset "firstTime"). Then the
// other cars' files still hold what the player bought and fitted: those are read back rather than
// overwritten, and catalogue keys already written keep their value. On a true first visit there
// are no files and no keys, so this is exactly CreateData and the zeroed keys.
void StoreManager::FirstVisit()
{
    engine::ProgressStore& store = GetStore();
    RecreateFiles();
    prefs::Set(store, keys::FirstTimeStore, 1);
    auto zeroIfAbsent = [&store](keys::IndexedIntKey key, int i)
    {
        if (!prefs::Has(store, key, i))
            prefs::Set(store, key, i, 0);
    };
    for (int i = 1; i <= 3; ++i)
    {
        zeroIfAbsent(keys::Paint, i);
        zeroIfAbsent(keys::Rims, i);
    }
    for (int i = 0; i <= 2; ++i)
        zeroIfAbsent(keys::Sensors, i);
}

void StoreManager::RecreateFiles()
{
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        CarItem* car = cars[i];
        if (!car || HasReadableFile(*car))
        {
            if (car)
                car->LoadData();
            continue;
        }
        if (i > 0)
            car->Unlocked = false;
        car->SaveData();
    }
}

// Probed without DataExists, which would reset the store and reload the scene for a missing file.
bool StoreManager::HasReadableFile(const CarItem& car)
{
    std::optional<std::filesystem::path> path = SaveSystem::PathFor(car.CarName);
    std::error_code error;
    return path && std::filesystem::exists(*path, error) && SaveSystem::LoadData(car.CarName).has_value();
}

void StoreManager::CreateData()
{
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        if (!cars[i])
            continue;
        if (i > 0)
            cars[i]->Unlocked = false;
        cars[i]->SaveData();
    }
}

CarItem* StoreManager::ShownCar() const
{
    if (current < 0 || current >= static_cast<int>(cars.size()))
        return nullptr;
    return cars[static_cast<std::size_t>(current)];
}

void StoreManager::Next()
{
    Browse(+1);
}

void StoreManager::Previous()
{
    Browse(-1);
}

// No wrap-around: at either end the shown car is hidden and shown again, and its buttons refreshed.
void StoreManager::Browse(int step)
{
    CarItem* car = ShownCar();
    if (!car)
        return;
    car->gameObject().SetActive(false);
    const int last = static_cast<int>(cars.size()) - 1;
    if ((step > 0 && current < last) || (step < 0 && current > 0))
        current += step;
    ShowCurrent();
    car = ShownCar();
    if (car)
        ShowButtons(car->GetStatus(car->CarName));
}

void StoreManager::ShowCurrent()
{
    CarItem* car = ShownCar();
    if (!car)
        return;
    car->gameObject().SetActive(true);
    if (MenuCamera::Instance)
        MenuCamera::Instance->target = &car->transform();
}

void StoreManager::ShowButtons(bool owned)
{
    SetActive(Play, owned);
    SetActive(Buy, !owned);
    const CarItem* car = ShownCar();
    if (!owned && price && car)
        price->text = std::to_string(car->Price);
}

// "CarIndex" is the main menu's numbering of the same list (position + 1); both are kept equal so
// that either garage's choice is the car the level drives.
void StoreManager::Equiped()
{
    CarItem* car = ShownCar();
    if (!car || !car->GetStatus(car->CarName))
        return;
    engine::ProgressStore& store = GetStore();
    prefs::Set(store, keys::CarEquiped, current);
    prefs::Set(store, keys::CarIndex, current + 1);
    car->SaveData();
}

// The coins go only once the car's file says it is owned: a purchase that cannot be written would
// otherwise be paid for and lost at the next start. A car already owned is never charged again.
void StoreManager::BuyBtn()
{
    CarItem* car = ShownCar();
    if (!car)
        return;
    if (car->Unlocked)
    {
        ShowButtons(true);
        return;
    }
    engine::ProgressStore& store = GetStore();
    const int coins = prefs::Get(store, keys::Coins, 0);
    if (coins < car->Price)
    {
        Say(kNotEnoughCoins);
        return;
    }
    car->Unlocked = true;
    if (!car->SaveData())
    {
        car->Unlocked = false;
        engine::Log::Error("Garage", "the car " + car->CarName.value_or("(no name)") +
                                         " could not be saved, so it was not bought");
        Say(kPurchaseNotSaved);
        return;
    }
    prefs::Set(store, keys::Coins, SaturatingSub(coins, car->Price));
    ShowButtons(true);
}

void StoreManager::Say(std::string_view text)
{
    m_lastMessage = text;
    MenuHooks::GarageMenu().ShowMessage(text);
}

} // namespace kerbside
