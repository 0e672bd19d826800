#include "scenes/GameplayAnimations.h"

#include "look/Style.h"
#include "menu/AnimationManager.h"
#include "menu/ButtonScript.h"
#include "scenes/GameplayWiring.h"
#include "vehicle/ControlsManager.h"

#include <vector>

namespace kerbside::gameplay
{

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;

namespace
{
constexpr Vec2 kHiddenAbove{0.0f, 2000.0f};
// The driving screen's gift button breathes once a second to draw the eye: with no per-frame step
// of its own, its phase runs on the frame time alone.
constexpr float kGiftPulseStep = 0.0f;
const std::vector<Vec2> kGiftPulse{{0.0f, 1.0f}, {0.5f, 1.12f}, {1.0f, 1.0f}};

// A result panel's dim is the backdrop its animation fades in to 1.1 (fully opaque); a group on it
// keeps the dim's own strength, so the parked car still shows through.
ui::Image* FadingBackdrop(const Modal& panel)
{
    ui::Image* dim = panel.root->GetComponentInChildren<ui::Image>(true);
    if (!dim)
        return nullptr;
    dim->gameObject().AddComponent<ui::CanvasGroup>().alpha = dim->color.a;
    dim->color.a = 1.0f;
    return dim;
}

ui::RectTransform& HideCard(GameObject& card)
{
    ui::RectTransform& rect = RectOf(card);
    rect.anchoredPosition = kHiddenAbove;
    card.transform().SetLocalScale(engine::Vec3(0.0f));
    return rect;
}
} // namespace

PopUps BuildPopUps(GameObject& canvas)
{
    PopUps p;
    Modal message =
        MakeModal(canvas, "GameplayPopUpPanel", {1000.0f, 440.0f}, "HOLD ON", style::kPrimaryDeep);
    p.gameplay = message.root;
    p.gameplayCard = &HideCard(*message.card);
    p.popuptext = &Label(*message.card, "popuptext", "", look::TextRole::Body, {0.5f, 0.5f}, {0.0f, 50.0f},
                         {900.0f, 140.0f});
    p.gameplayOk = &Button(*message.card, "Ok", "OK", look::ButtonKind::Success, {0.5f, 0.0f}, {0.0f, 60.0f},
                           {300.0f, 110.0f}, look::Sprite::Check)
                        .button;

    Modal offer = MakeModal(canvas, "RandomCarPopUp", {1100.0f, 560.0f}, "TRY A NEW CAR", style::kTeal);
    p.randomCar = offer.root;
    p.randomCarCard = &HideCard(*offer.card);
    Icon(*offer.card, "Gift", look::Sprite::Gift, {0.5f, 0.5f}, {0.0f, 110.0f}, {120.0f, 120.0f},
         style::kPrimary);
    Label(*offer.card, "Offer", "Watch a video and drive a random car in the next level",
          look::TextRole::Body, {0.5f, 0.5f}, {0.0f, -10.0f}, {1000.0f, 90.0f});
    p.watch = &Button(*offer.card, "Watch", "WATCH", look::ButtonKind::Success, {0.5f, 0.0f}, {200.0f, 60.0f},
                      {360.0f, 110.0f}, look::Sprite::Video)
                   .button;
    p.noThanks = &Button(*offer.card, "NoThanks", "NO THANKS", look::ButtonKind::Secondary, {0.5f, 0.0f},
                         {-200.0f, 60.0f}, {360.0f, 110.0f}, look::Sprite::Close)
                      .button;
    return p;
}

void WireAnimations(AnimationManager& am, const Gameplay& g)
{
    const Panels& panels = g.panels;
    am.LevelPassedPanel = &RectOf(*panels.passed.card);
    am.LevelPassedBG = FadingBackdrop(panels.passed);
    am.starsLevelClear1 = panels.stars[0];
    am.starsLevelClear2 = panels.stars[1];
    am.starsLevelClear3 = panels.stars[2];
    am.Grey1 = panels.greys[0];
    am.Grey2 = panels.greys[1];
    am.Grey3 = panels.greys[2];
    am.NextButtonlevelclear = panels.nextGrow;
    am.getrandomcarbutton = panels.randomCar ? &RectOf(panels.randomCar->gameObject()) : nullptr;
    am.LevelFailedPanel = &RectOf(*panels.failed.card);
    am.LevelFailedBG = FadingBackdrop(panels.failed);
    am.GameplayPopUpPanel = g.popUps.gameplayCard;
    am.RandomCarPopPanel = g.popUps.randomCarCard;
    am.controlsManager = g.controls;

    // The offer opens from the results and from the driving screen's gift button; watching asks for
    // the video whose reward is the random car.
    GameObject* offer = g.popUps.randomCar;
    auto openOffer = [&am, offer] { am.RandomCarPopUpAnimation(true, offer); };
    if (panels.randomCar)
        panels.randomCar->onClick.AddListener(openOffer);
    if (ui::Button* gift = g.hud.randomCar ? g.hud.randomCar->GetComponent<ui::Button>() : nullptr)
    {
        gift->onClick.AddListener(openOffer);
        // The pulse scales about the pivot; a button placed by its corner would swell to one side,
        // so it breathes about its middle from the same place on screen.
        ui::RectTransform& rect = RectOf(gift->gameObject());
        rect.anchoredPosition += (Vec2{0.5f, 0.5f} - rect.pivot) * rect.sizeDelta;
        rect.pivot = {0.5f, 0.5f};
        ButtonScript& pulse = gift->gameObject().AddComponent<ButtonScript>();
        pulse.scalSpeed = kGiftPulseStep;
        pulse.aCurve.keys = kGiftPulse;
    }
    g.popUps.noThanks->onClick.AddListener([&am, offer] { am.RandomCarPopUpAnimation(false, offer); });
    // The controls manager asks for the video (reward kind 6), or says on the card there is none.
    if (ControlsManager* controls = g.controls)
        g.popUps.watch->onClick.AddListener([controls] { controls->GetRandomCar_BTN(); });
    GameObject* message = g.popUps.gameplay;
    g.popUps.gameplayOk->onClick.AddListener([&am, message] { am.GAmeplayPopUpPanel(false, message); });
}

} // namespace kerbside::gameplay
