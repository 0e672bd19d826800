/*
 * Shows one randomly picked object from Ads at Start, then clears the ad manager's flag so that
 * later starts show none while it stays cleared.
 */
#include "ads/customad.h"

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"

namespace kerbside
{

void customad::Awake()
{
    Instance = this;
}

void customad::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

// Both bounds are inclusive: a count of 3 gives 0, 1 or 2. The count must be at least 1.
int customad::Pick(int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

void customad::Start()
{
    AdsManager* ads = AdsManager::instance();
    if (!ads || !ads->CustomADInitialization || Ads.empty())
        return;
    if (engine::GameObject* ad = Ads[static_cast<size_t>(Pick(static_cast<int>(Ads.size())))])
        ad->SetActive(true);
    ads->CustomADInitialization = false;
}

} // namespace kerbside
