#pragma once
// The garage store: a list of cars shown one at a time, each bought once with coins and equipped for
// the gameplay scene. Ownership, paint, rim and sensor live in each car's save file; the first visit
// writes every file (every car but the first not owned) and the zeroed catalogue keys. A file found
// missing later brings the first visit back, which rewrites only the files that are gone.
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Text;
}

namespace kerbside
{

class CarItem;

class StoreManager : public engine::Behaviour
{
public:
    /// The scene's car store, set on creation.
    static StoreManager* Instance;

    /// Said when the shown car costs more than the balance.
    static constexpr std::string_view kNotEnoughCoins = "Not Enough Coins";
    /// Said when the bought car's file cannot be written: nothing is charged.
    static constexpr std::string_view kPurchaseNotSaved = "Could not save the car: your coins were refunded";

    engine::GameObject* Play = nullptr; ///< the play/equip button
    engine::GameObject* Buy = nullptr;  ///< the buy button
    std::vector<CarItem*> cars;         ///< the store's cars; position 0 is the starting car
    int current = 0;                    ///< position of the shown car
    engine::ui::Text* price = nullptr;  ///< price label of a car not owned

    /// Writes every car's save file; every car but position 0 is first marked not owned.
    void CreateData();
    /// Shows the next car; stays on the last one.
    void Next();
    /// Shows the previous car; stays on the first one.
    void Previous();
    /// Equips the shown car (writes "CarEquiped" and "CarIndex" = "CarEquiped" + 1, saves its file)
    /// when it is owned.
    void Equiped();
    /// Buys the shown car when the balance covers its price and it is not owned yet; charges only once
    /// its file is written.
    void BuyBtn();

    /// The shown car, or null with an empty list.
    CarItem* ShownCar() const;
    /// The last text this store said to the player ("" until it says one).
    const std::string& LastMessage() const { return m_lastMessage; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~StoreManager() override;

private:
    void FirstVisit();
    void RecreateFiles();
    static bool HasReadableFile(const CarItem& car);
    void Browse(int step);
    void ShowCurrent();
    void ShowButtons(bool owned);
    void Say(std::string_view text);

    std::string m_lastMessage;
};

} // namespace kerbside
