#pragma once
// The daily reward's balance ("Cash"), kept apart from the coins: credited by the daily reward,
// spent by nothing in the game yet.
#include "engine/core/Behaviour.h"

namespace kerbside
{

class CashManager : public engine::Behaviour
{
public:
    /// The scene's cash keeper, while its object exists.
    static inline CashManager* Instance = nullptr;

    /// The balance, whole units.
    int CheckCash() const;
    /// Adds value to the balance.
    void CashCredit(int value);
    /// Takes value off only when it is strictly less than the balance; otherwise nothing changes.
    void CashDebit(int value);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace kerbside
