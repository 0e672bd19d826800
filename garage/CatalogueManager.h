#pragma once
// What the paint, rim and sensor shops of the garage store share: a list of item buttons, each with
// its lock marks as its first two children, owned flags in the progress store ("paint" + i, "Rims" + i,
// "Sensors" + i), prices of base + step x button index, and the refusal message.
#include "engine/core/Behaviour.h"
#include "garage/GarageData.h"
#include "progress/Keys.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class CatalogueManager : public engine::Behaviour
{
public:
    /// Said when an item costs more than the balance.
    static constexpr std::string_view kNotEnoughCoins = "Don't Have Enough Coins";

    GaragePrices prices; ///< catalogue pricing (base, step); the builder sets it from the data files

    /// Price of button i, coins.
    int PriceOf(int i) const { return prices.CataloguePrice(i); }
    /// Whether the owned key of entry i is 1.
    bool isUnlocked(int i) const;
    /// Hides the lock marks of every owned entry (see the shops for which entries count).
    void RefreshLocks();
    /// The last text this shop said to the player ("" until it says one).
    const std::string& LastMessage() const { return m_lastMessage; }

    void Start() override;

protected:
    /// owned: the key word; firstEntry: the first entry whose marks a refresh may hide; forceFirst:
    /// entry 0 is owned from the first visit.
    CatalogueManager(keys::IndexedIntKey owned, int firstEntry, bool forceFirst);

    /// The item buttons, in index order.
    virtual std::vector<engine::GameObject*>& Entries() = 0;
    /// Charges for button i and writes owned key `ownedIndex`; true without a charge when it is owned
    /// already, false (and the message) when the balance falls short.
    bool Charge(int i, int ownedIndex);
    void Say(std::string_view text);

private:
    keys::IndexedIntKey m_owned;
    int m_firstEntry;
    bool m_forceFirst;
    std::string m_lastMessage;
};

/// The garage store's paints.
class PaintManager : public CatalogueManager
{
public:
    static PaintManager* Instance;           ///< set on creation
    std::vector<engine::GameObject*> paints; ///< one button per paint; children 0 and 1 are its lock marks

    PaintManager();
    ~PaintManager() override;
    /// Buys paint i for 100 x i + 50 coins, then refreshes the list (also when refused).
    void BuyPaint(int i);

    void Awake() override;
    void OnDestroy() override;

protected:
    std::vector<engine::GameObject*>& Entries() override { return paints; }
};

/// The garage store's rims.
class RimManager : public CatalogueManager
{
public:
    static RimManager* Instance;           ///< set on creation
    std::vector<engine::GameObject*> Rims; ///< one button per rim; children 0 and 1 are its lock marks

    RimManager();
    ~RimManager() override;
    /// Buys rim i for 100 x i + 50 coins, then refreshes the list (also when refused).
    void BuyRim(int i);

    void Awake() override;
    void OnDestroy() override;

protected:
    std::vector<engine::GameObject*>& Entries() override { return Rims; }
};

/// The garage store's parking sensors. Entry j is sensor j, owned through "Sensors" + j; its button
/// counts from 1 (button i buys sensor i - 1).
class SensorManager : public CatalogueManager
{
public:
    static SensorManager* Instance;           ///< set on creation
    std::vector<engine::GameObject*> Sensors; ///< one entry per sensor; children 0 and 1 are its lock marks

    /// The car's Sensor value that sensor i gives (4 or 6), or 0 for an index without one.
    static int SensorValue(int i);

    SensorManager();
    ~SensorManager() override;
    /// Buys sensor i - 1 with button i for 100 x i + 50 coins, applies it to the car on display at
    /// once and refreshes the list; when refused, only says so.
    void BuySensor(int i);

    void Awake() override;
    void OnDestroy() override;

protected:
    std::vector<engine::GameObject*>& Entries() override { return Sensors; }
};

} // namespace kerbside
