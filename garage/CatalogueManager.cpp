#include "garage/CatalogueManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "garage/MenuHooks.h"
#include "progress/Saturating.h"

#include <string>

namespace kerbside
{

PaintManager* PaintManager::Instance = nullptr;
RimManager* RimManager::Instance = nullptr;
SensorManager* SensorManager::Instance = nullptr;

namespace
{
void HideChild(engine::GameObject& entry, std::size_t index)
{
    const auto& children = entry.transform().Children();
    if (index < children.size())
        children[index]->gameObject().SetActive(false);
}

template <typename T> void Publish(T*& instance, T* self)
{
    instance = self;
}

template <typename T> void Unpublish(T*& instance, const T* self)
{
    if (instance == self)
        instance = nullptr;
}
} // namespace

// ---- Shared catalogue rules ---------------------------------------------------------------------

CatalogueManager::CatalogueManager(keys::IndexedIntKey owned, int firstEntry, bool forceFirst)
    : m_owned(owned), m_firstEntry(firstEntry), m_forceFirst(forceFirst)
{
}

bool CatalogueManager::isUnlocked(int i) const
{
    return prefs::Get(GetStore(), m_owned, i, 0) == 1;
}

void CatalogueManager::Start()
{
    RefreshLocks();
}

// Lock marks are only ever hidden here: an item once owned stays owned, and the scene shows every
// mark at first.
void CatalogueManager::RefreshLocks()
{
    if (m_forceFirst)
        prefs::Set(GetStore(), m_owned, 0, 1);
    std::vector<engine::GameObject*>& entries = Entries();
    for (int i = m_firstEntry; i < static_cast<int>(entries.size()); ++i)
    {
        engine::GameObject* entry = entries[static_cast<std::size_t>(i)];
        if (!entry || !isUnlocked(i))
            continue;
        HideChild(*entry, 1);
        HideChild(*entry, 0);
    }
}

// Buttons have no negative index (and sensor buttons none below 1): such a call would be charged
// a negative price, paying the player, for a key no item reads. It is refused.
bool CatalogueManager::Charge(int i, int ownedIndex)
{
    if (i < 0 || ownedIndex < 0)
    {
        engine::Log::Warning("Garage", "no catalogue button " + std::to_string(i) + " to buy");
        return false;
    }
    engine::ProgressStore& store = GetStore();
    // An item is bought once: pressing its button again costs nothing.
    if (prefs::Get(store, m_owned, ownedIndex, 0) == 1)
        return true;
    const int coins = prefs::Get(store, keys::Coins, 0);
    const int cost = PriceOf(i);
    if (coins < cost)
    {
        Say(kNotEnoughCoins);
        return false;
    }
    prefs::Set(store, keys::Coins, SaturatingSub(coins, cost));
    prefs::Set(store, m_owned, ownedIndex, 1);
    return true;
}

void CatalogueManager::Say(std::string_view text)
{
    m_lastMessage = text;
    MenuHooks::GarageMenu().ShowMessage(text);
}

// ---- Paints -------------------------------------------------------------------------------------

PaintManager::PaintManager() : CatalogueManager(keys::Paint, 1, true) {}
PaintManager::~PaintManager()
{
    Unpublish(Instance, this);
}
void PaintManager::Awake()
{
    Publish(Instance, this);
}
void PaintManager::OnDestroy()
{
    Unpublish(Instance, this);
}

void PaintManager::BuyPaint(int i)
{
    Charge(i, i);
    RefreshLocks();
}

// ---- Rims ---------------------------------------------------------------------------------------

RimManager::RimManager() : CatalogueManager(keys::Rims, 1, true) {}
RimManager::~RimManager()
{
    Unpublish(Instance, this);
}
void RimManager::Awake()
{
    Publish(Instance, this);
}
void RimManager::OnDestroy()
{
    Unpublish(Instance, this);
}

void RimManager::BuyRim(int i)
{
    Charge(i, i);
    RefreshLocks();
}

// ---- Sensors ------------------------------------------------------------------------------------

SensorManager::SensorManager() : CatalogueManager(keys::Sensors, 0, false) {}
SensorManager::~SensorManager()
{
    Unpublish(Instance, this);
}
void SensorManager::Awake()
{
    Publish(Instance, this);
}
void SensorManager::OnDestroy()
{
    Unpublish(Instance, this);
}

int SensorManager::SensorValue(int i)
{
    switch (i)
    {
    case 0:
        return 4;
    case 1:
        return 6;
    default:
        return 0;
    }
}

void SensorManager::BuySensor(int i)
{
    if (!Charge(i, i - 1))
        return;
    // A sensor is fitted the moment it is bought; the garage menu does the fitting and saving.
    MenuHooks::GarageMenu().Sensor(i - 1);
    RefreshLocks();
}

} // namespace kerbside
