#pragma once
// The level's animated panels: the panel animation controller, the in-game message pop-up and the
// random-car offer, and the wiring that hands the animations every element they move (the results'
// panels, stars, reward rows and buttons, the failure panel and the pop-ups).
#include "scenes/GameplayWidgets.h"

namespace kerbside
{
class AnimationManager;
}

namespace kerbside::gameplay
{

struct Gameplay;

/// The two pop-ups, made hidden: each card 2000 units above its resting place at scale 0, where the
/// pop-up animation starts from.
struct PopUps
{
    engine::GameObject* gameplay = nullptr; ///< the message pop-up's object (GameplayPopUpPanel)
    engine::ui::RectTransform* gameplayCard = nullptr;
    engine::ui::Text* popuptext = nullptr; ///< its message
    engine::ui::Button* gameplayOk = nullptr;
    engine::GameObject* randomCar = nullptr; ///< the random-car offer's object (RandomCarPopUp)
    engine::ui::RectTransform* randomCarCard = nullptr;
    engine::ui::Button* watch = nullptr; ///< watch a video for a random car
    engine::ui::Button* noThanks = nullptr;
};

PopUps BuildPopUps(engine::GameObject& canvas);

/// Sets every element the animations move and binds the pop-ups' and the offers' buttons.
void WireAnimations(AnimationManager& animations, const Gameplay& g);

} // namespace kerbside::gameplay
