#pragma once
// What makes a showroom's car a show car: its head and brake lamps blinking together with the gauge
// sweep (CarComponents), and its headlight beams on a key (on_off_light, H). The showrooms of the main
// menu and the garage build their cars and call this on each; nothing here drives, and the driving
// car's lamps are never touched.
#include "scenes/CarModel.h"

namespace engine
{
class GameObject;
} // namespace engine

namespace kerbside
{

class CarComponents;
class on_off_light;

struct ShowCar
{
    CarComponents* show = nullptr;
    on_off_light* headlightKey = nullptr;
};

/// Adds the show behaviours to a showroom car (car is the object they live on, model its body).
ShowCar DressShowCar(engine::GameObject& car, const CarModel& model);

} // namespace kerbside
