/*
 * Keeps one balance in the progress store and reads it afresh rather than caching it; a missing
 * key counts as 0.
 */
#include "progress/CashManager.h"

#include "progress/Saturating.h"

namespace kerbside
{

void CashManager::Awake()
{
    Instance = this;
}

void CashManager::OnDestroy()
{
    // A newer keeper may hold Instance by now.
    if (Instance == this)
        Instance = nullptr;
}

int CashManager::CheckCash() const
{
    return prefs::Get(GetStore(), keys::Cash, 0);
}

void CashManager::CashCredit(int value)
{
    prefs::Add(GetStore(), keys::Cash, value);
}

void CashManager::CashDebit(int value)
{
    // Strictly less: spending the whole balance is refused, silently.
    if (value < CheckCash())
        prefs::Set(GetStore(), keys::Cash, SaturatingSub(CheckCash(), value));
}

} // namespace kerbside
