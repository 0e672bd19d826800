/*
 * Picks the car to drive from the progress store, then fits and paints it in two steps. Awake
 * reads the index and hides the player car; Start fills the controller's wheel slots, shows the
 * car and applies the saved colour. The eight paints must be set through SetColours before Start,
 * since SetColor copies the slot's value at that moment.
 */
#include "garage/CarSelectionManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "progress/Keys.h"
#include "vehicle/CarController.h"

namespace kerbside
{

CarSelectionManager* CarSelectionManager::instance = nullptr;

CarSelectionManager::~CarSelectionManager()
{
    // If a later manager has already taken the pointer, destroying this one leaves it alone.
    if (instance == this)
        instance = nullptr;
}

void CarSelectionManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

// The car stays hidden until its wheels are fitted before the first frame, so it never shows (or
// drives) with another car's wheels.
void CarSelectionManager::Awake()
{
    const engine::ProgressStore& store = GetStore();
    const bool temporary = prefs::Get(store, keys::TempCar, 0) == 1;
    // With TempCar at 1 and no TempCarIndex saved this gives car 4; with neither saved, car 1.
    carIndex = temporary ? prefs::Get(store, keys::TempCarIndex, 4) : prefs::Get(store, keys::CarIndex, 1);
    if (Player)
        Player->SetActive(false);
    instance = this;
}

void CarSelectionManager::Start()
{
    AssignCollidersAndWheels();
    SetColor(prefs::Get(GetStore(), keys::CarColor, 1));
}

void CarSelectionManager::SetColours(const GarageColours& colours)
{
    engine::Color* slots[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8};
    for (std::size_t i = 0; i < colours.mainMenuColours.size(); ++i)
        *slots[i] = colours.mainMenuColours[i];
}

void CarSelectionManager::SetColor(int index)
{
    const engine::Color* slots[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8};
    // Indices count from 1, so 3 paints with color3 from slots[2].
    if (index < 1 || index > 8 || !TruckBody)
        return;
    TruckBody->SetColor(engine::kColorProperty, *slots[index - 1]);
}

void CarSelectionManager::AssignCollidersAndWheels()
{
    if (CarController)
    {
        CarController->m_WheelColliders = TruckColliders;
        CarController->m_WheelMeshes = TruckWheelHubs;
    }
    if (Player)
        Player->SetActive(true);
}

} // namespace kerbside
