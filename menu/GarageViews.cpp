/*
 * Each frame the lock, tab, store and reward views copy state kept elsewhere (a button's flag, a
 * panel's visibility, the store or reward singleton, saved progress) into scene objects and hold
 * no result of their own. The showroom instead rearranges its models on start and whenever it is
 * enabled, then reports which one took the platform. Nothing here writes progress back.
 */
#include "menu/GarageViews.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/StoreManager.h"
#include "progress/CarItem.h"
#include "progress/CashManager.h"
#include "progress/Keys.h"
#include "progress/RewardManager.h"

#include <algorithm>
#include <string>

namespace kerbside
{

namespace
{
// Compares before setting, so the views that call this every frame touch an object only when its
// state really changes. A null object is ignored.
void SetActive(engine::GameObject* object, bool active)
{
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}
} // namespace

void LockMark::Update()
{
    if (button)
        SetActive(mark, !button->interactable);
}

void TabMark::Update()
{
    const bool shown = panel && panel->activeSelf();
    if (background)
        background->color = shown ? shownColor : hiddenColor;
    if (label)
        label->color = shown ? shownText : hiddenText;
}

void StoreReadout::Update()
{
    const StoreManager* store = StoreManager::Instance;
    const CarItem* car = store ? store->ShownCar() : nullptr;
    if (!car)
        return;
    if (carName)
        carName->text = car->CarName.value_or("");
    // The order must match the bars in ratings. A rating of 65 fills 0.65 of its bar; 130 is
    // clamped to a full one.
    const int values[] = {car->CarSpeed, car->CarPower, car->CarBreak, car->CarHandling};
    for (std::size_t i = 0; i < ratings.size(); ++i)
        if (ratings[i])
            ratings[i]->SetFillAmount(std::clamp(static_cast<float>(values[i]) / 100.0f, 0.0f, 1.0f));
    // A locked car is not marked equipped even when the saved position points at it.
    const bool equipped = car->Unlocked && prefs::Get(GetStore(), keys::CarEquiped, 0) == store->current;
    SetActive(lockMark, !car->Unlocked);
    SetActive(equippedMark, equipped);
    if (selectLabel)
        selectLabel->text = equipped ? "PLAY" : "SELECT";
}

void RewardPanel::Update()
{
    const RewardManager* reward = RewardManager::Instance;
    const bool due = reward && reward->IsDue();
    SetActive(claimButton, due);
    SetActive(countdown, !due);
    SetActive(dueBadge, due);
    if (countdownText && reward && !due)
        countdownText->text = "Next reward in " + reward->TimeLeftText();
    if (cash)
        cash->text = "Your cash: " + std::to_string(prefs::Get(GetStore(), keys::Cash, 0));
}

void ShowroomDisplay::Start()
{
    Arrange();
}

// Back from the store the showroom shows what was bought, painted and equipped there.
void ShowroomDisplay::OnEnable()
{
    Arrange();
}

void ShowroomDisplay::Arrange()
{
    const StoreManager* store = StoreManager::Instance;
    const int equipped = prefs::Get(GetStore(), keys::CarEquiped, 0);
    // Bays are handed out in model order, skipping the equipped car: with car 1 equipped, models
    // 0, 2 and 3 take bays 0, 1 and 2.
    std::size_t bay = 0;
    std::size_t onPlatform = models.size();
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        engine::GameObject* model = models[i];
        if (!model)
            continue;
        const CarItem* car = store && i < store->cars.size() ? store->cars[i] : nullptr;
        if (car && i < paints.size() && paints[i])
            paints[i]->SetColor(engine::kColorProperty, car->BodyColour());
        // A rim number outside the palette leaves the material as it was.
        if (car && i < rims.size() && rims[i] && car->Rim >= 0 &&
            car->Rim < static_cast<int>(CarItem::RimColours().size()))
            rims[i]->SetColor(engine::kColorProperty,
                              CarItem::RimColours()[static_cast<std::size_t>(car->Rim)]);
        if (car && i < sensors.size())
        {
            // A level of 1 to 5 shows only the first mark; 6 and above shows both.
            if (sensors[i][0])
                sensors[i][0]->SetActive(car->Sensor > 0);
            if (sensors[i][1])
                sensors[i][1]->SetActive(car->Sensor >= 6);
        }
        engine::Transform* spot =
            static_cast<int>(i) == equipped ? platform : (bay < bays.size() ? bays[bay++] : nullptr);
        // More models than bays, or no platform for the equipped car, means the model is hidden.
        if (!spot)
        {
            model->SetActive(false);
            continue;
        }
        if (spot == platform)
            onPlatform = i;
        model->SetActive(true);
        // The pose is reset after parenting because it is relative to the new parent.
        model->transform().SetParent(spot, false);
        model->transform().SetLocalPosition(engine::Vec3(0.0f));
        model->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (onArranged)
        onArranged(onPlatform);
}

} // namespace kerbside
