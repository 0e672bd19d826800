#pragma once
// What makes a showroom's car a show car: its head and brake lamps blinking together with the gauge
// sweep (CarComponents), its headlight beams on a key (on_off_light, H) and a driver door that opens
// and shuts on a key (OpenElement, O). The showrooms of the main menu and the garage build their cars
// and call this on each; nothing here drives, and the driving car's lamps are never touched.
//
// The garage's main screen also shows a small dashboard card, a speedometer and a rev counter with
// their read-outs and a rev bar, which the car on the turning platform sweeps with its lamps.
#include "scenes/CarModel.h"

#include <vector>

namespace engine
{
class GameObject;
class Transform;
namespace ui
{
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{

class CarComponents;
class OpenElement;
class on_off_light;

struct ShowCar
{
    CarComponents* show = nullptr;
    on_off_light* headlightKey = nullptr;
    OpenElement* door = nullptr; ///< on the door's hinge, with the hinge's animator
};

/// Adds the show behaviours and the opening door to a showroom car (car is the object they live on,
/// model its body, built from tuning in style).
ShowCar DressShowCar(engine::GameObject& car, const CarModel& model, const CarTuning& tuning, CarStyle style);

/// The dashboard card's moving parts.
struct ShowDash
{
    engine::GameObject* card = nullptr;
    engine::Transform* speedNeedle = nullptr;
    engine::Transform* rpmNeedle = nullptr;
    engine::ui::Text* speed = nullptr; ///< km/h read-out
    engine::ui::Text* rpm = nullptr;   ///< rpm read-out
    engine::ui::Slider* rpmBar = nullptr;
};

/// Where the needles point at the bottom and the top of their sweep, degrees about z from straight
/// down (the needle is drawn pointing down): both sweep clockwise over the top of the dial, from the
/// lower left, and never through 0, so the per-angle easing takes the short way.
inline constexpr float kNeedleRest = 315.0f;
inline constexpr float kSpeedNeedleTop = 45.0f;
inline constexpr float kRpmNeedleTop = 80.0f; ///< where the rev counter's red band starts

/// Builds the card (420 x 240 canvas units, centred in parent) with its needles at rest.
ShowDash BuildShowDash(engine::GameObject& parent);

/// The car at index shown takes the dash (when there is one) and the door key; every other car lets go
/// of both, its door shut if it stood open, so a car parked at the back neither writes the card nor
/// answers the key. A shown index past the end leaves no car on show.
void PutOnShow(const std::vector<ShowCar>& cars, std::size_t shown, const ShowDash* dash);

} // namespace kerbside
