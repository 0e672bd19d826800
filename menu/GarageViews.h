#pragma once
// Small views of the garage menu that only show state kept elsewhere: a lock mark that follows a
// button's interactable flag, the store's tab that is open, the car store's read-out of the car on display
// (name, ratings, price, owned and equipped marks), the daily reward's panel, and the main screen's showroom,
// which parks the four cars in their saved paint with the equipped one on the turning platform.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class Material;
class Transform;
} // namespace engine
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace kerbside
{

/// Shows `mark` (a lock) while `button` is not interactable.
class LockMark : public engine::Behaviour
{
public:
    engine::ui::Button* button = nullptr;
    engine::GameObject* mark = nullptr;
    void Update() override;
};

/// A tab of the car store that lights up while its panel is the one shown.
class TabMark : public engine::Behaviour
{
public:
    engine::GameObject* panel = nullptr;       ///< the tab's panel
    engine::ui::Image* background = nullptr;   ///< the tab's button face
    engine::ui::Text* label = nullptr;         ///< the tab's name
    engine::Color shownColor{}, hiddenColor{}; ///< face colours
    engine::Color shownText{}, hiddenText{};   ///< label colours
    void Update() override;
};

/// The car store's read-out of StoreManager's shown car.
class StoreReadout : public engine::Behaviour
{
public:
    engine::ui::Text* carName = nullptr;         ///< the car's name
    std::array<engine::ui::Image*, 4> ratings{}; ///< speed, power, brake, handling bars (fill 0..1)
    engine::GameObject* lockMark = nullptr;      ///< shown while the car is not owned
    engine::GameObject* equippedMark = nullptr;  ///< shown on the equipped car
    engine::ui::Text* selectLabel = nullptr;     ///< "SELECT" or, on the equipped car, "PLAY"
    void Update() override;
};

/// The daily reward's panel: the claim button while the reward is due, the countdown otherwise.
class RewardPanel : public engine::Behaviour
{
public:
    engine::GameObject* claimButton = nullptr; ///< shown only while the reward is due
    engine::GameObject* countdown = nullptr;   ///< shown while it is not
    engine::ui::Text* countdownText = nullptr; ///< "Next reward in 23:59:59"
    engine::ui::Text* cash = nullptr;          ///< the "Cash" balance
    engine::GameObject* dueBadge = nullptr;    ///< the main screen's "!" on the reward button
    void Update() override;
};

/// The main screen's showroom: one display model per store car, in its saved paint and rims.
class ShowroomDisplay : public engine::Behaviour
{
public:
    std::vector<engine::GameObject*> models;                 ///< one per store car, same order
    std::vector<std::shared_ptr<engine::Material>> paints;   ///< each model's body material
    std::vector<std::shared_ptr<engine::Material>> rims;     ///< each model's rim material
    std::vector<std::array<engine::GameObject*, 2>> sensors; ///< each model's rear and front sensor marks
    engine::Transform* platform = nullptr;                   ///< the turning platform: the equipped car
    std::vector<engine::Transform*> bays;                    ///< where the other cars stand
    /// Told after each arrangement which model went on the platform (models.size() for none), so
    /// the scene can hand that car what only the car on show has.
    std::function<void(std::size_t)> onArranged;

    /// Puts the equipped car on the platform and the others in the bays, in their saved look.
    void Arrange();
    void Start() override;
    void OnEnable() override;
};

} // namespace kerbside
