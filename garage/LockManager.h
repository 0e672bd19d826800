#pragma once
// The main-menu garage: four fixed cars (the first always owned, the others behind "Tesla", "Truck"
// and "Prado"), bought with coins, and eight paint colours applied to all four for a fee per
// application. A car is owned when its save file says so, as in the garage store and the level; the
// three keys follow the files. The paid colour lives in "CarColor".
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "garage/GarageData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class Material;
class ParticleSystem;
} // namespace engine

namespace kerbside
{

class CarItem;

class LockManager : public engine::Behaviour
{
public:
    /// The main menu's garage, set when the main menu starts.
    static LockManager* instance;

    /// Said when a colour has been paid for and applied.
    static constexpr std::string_view kPaintApplied = "Paint Applied";
    /// Said when a car's file cannot be written, so nothing was charged.
    static constexpr std::string_view kPurchaseNotSaved =
        "The car could not be saved, so nothing was charged";

    std::vector<engine::GameObject*> BuyButtons; ///< buy buttons of cars 2, 3 and 4, in that order
    /// The records of cars 2, 3 and 4, in that order, whose save files say who owns them.
    std::vector<CarItem*> carRecords;
    std::string message = "You Don't Have Enough Money"; ///< refusal text of the pop-up
    engine::ParticleSystem* smokeBomb = nullptr; ///< burst replayed on each paid colour; tinted with it
    std::vector<engine::GameObject*> paintLocks; ///< the seven lock marks over the colour buttons
    int current_color = 0;                       ///< colour picked on the colour buttons, 1 to 8
    engine::Color color1, color2, color3, color4, color5, color6, color7, color8; ///< the eight paints
    std::shared_ptr<engine::Material> CivicBody, TeslaBody, TruckBody, PradoBody; ///< bodies of cars 1 to 4
    GaragePrices prices; ///< car prices and colour fees

    /// Sets color1..color8 from the data.
    void SetColours(const GarageColours& colours);
    /// Colour 1..8, or null for any other index.
    const engine::Color* ColourOf(int index) const;

    /// Hides the buy button of every car already owned.
    void UnlockCars();
    /// Whether main-menu car 1..4 is owned (car 1 always is).
    bool IsOwned(int carIndex) const;
    /// Buys car 2, 3 or 4 when the balance covers it and it is not owned yet; any other index only
    /// refreshes the coin label.
    void BuyCar(int index);
    /// Gives car 2, 3 or 4 without payment; any other index only refreshes the coin label.
    void UnlockCar(int index);
    /// Picks colour `index` and, for 1 to 8, shows it on the four cars and the smoke.
    void ColorCar(int index);
    /// Charges for current_color and keeps it as the cars' colour.
    void ApplyColor();
    /// Hides every colour lock mark: all eight colours can be picked.
    void UnlockPaints();

    /// The last text this garage put in the pop-up ("" until it says one).
    const std::string& LastMessage() const { return m_lastMessage; }

    void Start() override;
    void OnDestroy() override;
    ~LockManager() override;

private:
    void PopUp(std::string_view text);
    void HideBuyButton(int carIndex);
    CarItem* RecordOf(int carIndex) const;
    bool GiveCar(int carIndex);
    void ReplaySmoke();
    std::string m_lastMessage;
};

} // namespace kerbside
