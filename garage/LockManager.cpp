#include "garage/LockManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "garage/CarOwnership.h"
#include "garage/MenuHooks.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/Saturating.h"

namespace kerbside
{

LockManager* LockManager::instance = nullptr;

namespace
{
// The owned key of main-menu car 2, 3 or 4; null for the others (car 1 is always owned).
const keys::IntKey* OwnedKey(int carIndex)
{
    switch (carIndex)
    {
    case 2:
        return &keys::Tesla;
    case 3:
        return &keys::Truck;
    case 4:
        return &keys::Prado;
    default:
        return nullptr;
    }
}

void Tint(const std::shared_ptr<engine::Material>& material, const engine::Color& colour)
{
    if (material)
        material->SetColor(engine::kColorProperty, colour);
}
} // namespace

LockManager::~LockManager()
{
    // Clears the pointer only while it still names this object, so a newer garage that has already
    // started keeps its place.
    if (instance == this)
        instance = nullptr;
}

void LockManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void LockManager::Start()
{
    instance = this;
    UnlockCars();
    current_color = 1;
    // Replaces the 1 set just above with the saved colour; with no saved colour it stays 1.
    ColorCar(prefs::Get(GetStore(), keys::CarColor, 1));
    UnlockPaints();
}

void LockManager::SetColours(const GarageColours& colours)
{
    // Slot 0 is colour 1, the same order ColourOf uses, so fees, buttons and paints agree on one
    // numbering.
    engine::Color* slots[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8};
    for (std::size_t i = 0; i < colours.mainMenuColours.size(); ++i)
        *slots[i] = colours.mainMenuColours[i];
}

const engine::Color* LockManager::ColourOf(int index) const
{
    const engine::Color* slots[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8};
    if (index < 1 || index > 8)
        return nullptr;
    return slots[index - 1];
}

// ---- Cars ---------------------------------------------------------------------------------------

void LockManager::HideBuyButton(int carIndex)
{
    // Car 2 maps to slot 0. An index below 2 wraps to a huge unsigned value, which the size check
    // then rejects.
    const std::size_t slot = static_cast<std::size_t>(carIndex - 2);
    if (slot < BuyButtons.size() && BuyButtons[slot])
        BuyButtons[slot]->SetActive(false);
}

void LockManager::UnlockCars()
{
    engine::ProgressStore& store = GetStore();
    for (int carIndex = 2; carIndex <= 4; ++carIndex)
    {
        if (!IsOwned(carIndex))
            continue;
        HideBuyButton(carIndex);
        // A car bought in the garage store is owned here too; the key follows its file.
        prefs::Set(store, *OwnedKey(carIndex), 1);
    }
}

CarItem* LockManager::RecordOf(int carIndex) const
{
    const std::size_t slot = static_cast<std::size_t>(carIndex - 2);
    return carIndex >= 2 && slot < carRecords.size() ? carRecords[slot] : nullptr;
}

bool LockManager::IsOwned(int carIndex) const
{
    if (carIndex == 1)
        return true;
    const keys::IntKey* owned = OwnedKey(carIndex);
    if (!owned)
        return false;
    // Without its record the car can only go by its key.
    if (const CarItem* record = RecordOf(carIndex))
        return ownership::OwnedOnFile(record->CarName);
    return prefs::Get(GetStore(), *owned, 0) == 1;
}

// The car's file is written before anything is charged: a purchase that cannot be saved would be
// paid for and then not be owned anywhere. A car already owned is never charged again.
bool LockManager::GiveCar(int carIndex)
{
    CarItem* record = RecordOf(carIndex);
    if (record && !ownership::SaveOwned(*record))
    {
        engine::Log::Error("Garage", "the car " + record->CarName.value_or("(no name)") +
                                         " could not be saved, so it was not given");
        PopUp(kPurchaseNotSaved);
        return false;
    }
    HideBuyButton(carIndex);
    prefs::Set(GetStore(), *OwnedKey(carIndex), 1);
    return true;
}

void LockManager::BuyCar(int index)
{
    engine::ProgressStore& store = GetStore();
    const int balance = prefs::Get(store, keys::Coins, 0);
    if (OwnedKey(index))
    {
        const int cost = prices.CarPrice(index);
        if (IsOwned(index))
            HideBuyButton(index);
        else if (balance < cost)
            PopUp(message);
        else if (GiveCar(index))
            prefs::Set(store, keys::Coins, SaturatingSub(balance, cost));
    }
    MenuHooks::MainMenu().Setcoins();
}

void LockManager::UnlockCar(int index)
{
    if (OwnedKey(index) && !IsOwned(index))
        GiveCar(index);
    else if (OwnedKey(index))
        HideBuyButton(index);
    MenuHooks::MainMenu().Setcoins();
}

// ---- Colours ------------------------------------------------------------------------------------

void LockManager::ColorCar(int index)
{
    // Stored before the range check, so an index outside 1 to 8 is remembered too, while the cars
    // keep their previous tint.
    current_color = index;
    const engine::Color* colour = ColourOf(index);
    if (!colour)
        return;
    Tint(CivicBody, *colour);
    Tint(TeslaBody, *colour);
    Tint(TruckBody, *colour);
    Tint(PradoBody, *colour);
    if (smokeBomb)
        smokeBomb->startColor = *colour;
}

void LockManager::ApplyColor()
{
    engine::ProgressStore& store = GetStore();
    const int balance = prefs::Get(store, keys::Coins, 0);
    const int fee = prices.ColourFee(current_color);
    if (fee >= 0)
    {
        if (balance < fee)
        {
            PopUp(message);
        }
        else
        {
            prefs::Set(store, keys::Coins, SaturatingSub(balance, fee));
            prefs::Set(store, keys::CarColor, current_color);
            PopUp(kPaintApplied);
            ReplaySmoke();
        }
    }
    MenuHooks::MainMenu().Setcoins();
}

void LockManager::UnlockPaints()
{
    for (engine::GameObject* lock : paintLocks)
        if (lock)
            lock->SetActive(false);
}

// Switching the effect's object off and on restarts it; one that does not play on its own when
// switched on is started here, so every paid colour gets its puff.
void LockManager::ReplaySmoke()
{
    if (!smokeBomb)
        return;
    engine::GameObject& effect = smokeBomb->gameObject();
    effect.SetActive(false);
    effect.SetActive(true);
    if (!smokeBomb->playOnAwake)
        smokeBomb->Play();
}

void LockManager::PopUp(std::string_view text)
{
    m_lastMessage = text;
    IMainMenuHooks& menu = MenuHooks::MainMenu();
    // The text goes in before the pop-up opens, so it does not open on the previous message.
    menu.SetPopUpText(text);
    menu.ShowPopUp(true);
}

} // namespace kerbside
