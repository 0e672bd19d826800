#pragma once
// A small dashboard on the driving screen: the road speed in miles per hour and the gear, D or R.
// It rewrites its label only when either changes, so a frame of play costs nothing here.
#include "engine/core/Behaviour.h"

namespace engine::ui
{
class Text;
}

namespace kerbside
{

class CarController;
class CarUserControl;

class DashboardReadout : public engine::Behaviour
{
public:
    CarController* car = nullptr;
    CarUserControl* driver = nullptr;
    engine::ui::Text* label = nullptr;

    void Update() override;

private:
    int m_shownMph = -1;
    bool m_shownReverse = false;
};

} // namespace kerbside
