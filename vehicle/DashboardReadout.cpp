/*
 * Polls the car's speed and the driver's gear each frame and turns them into one line of label
 * text.
 */
#include "vehicle/DashboardReadout.h"

#include "engine/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"

#include <cmath>
#include <cstdio>

namespace kerbside
{

void DashboardReadout::Update()
{
    if (!label || !car)
        return;
    const int mph = static_cast<int>(std::lround(std::fabs(car->CurrentSpeed())));
    const bool reverse = driver && driver->gear < 0.0f;
    // The stored speed starts at -1, which no rounded absolute speed equals, so the first pass
    // writes the label.
    if (mph == m_shownMph && reverse == m_shownReverse)
        return;
    m_shownMph = mph;
    m_shownReverse = reverse;
    char text[32];
    std::snprintf(text, sizeof text, "%d MPH   %s", mph, reverse ? "R" : "D");
    label->text = text; // short enough to stay in the string's own buffer
}

} // namespace kerbside
