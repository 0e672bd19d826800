#pragma once
// A stricter drivability check than the grid flood: it drives a car of the game's size and turning
// circle, forwards and in reverse, from the start until its whole footprint lies in the bay,
// keeping a margin from everything it could hit. Too slow to run on every level load (a tenth of a
// second or so), so the content check runs it, not the loader.
#include "level/course/CarKinematics.h"
#include "level/course/CourseData.h"

#include <string>

namespace kerbside
{

struct ManoeuvreSearch
{
    bool found = false;
    std::string reason;  ///< why not, when not found
    int moves = 0;       ///< stretches of one direction (1: straight in; 2: one change to reverse ...)
    float length = 0.0f; ///< metres driven
    int expansions = 0;  ///< search effort, for tuning
};

/// Room the content check keeps round the largest car all the way into the bay, metres: enough that a
/// player's line need not be perfect, small enough for the tight bays of the no-hit levels.
inline constexpr float kManoeuvreMargin = 0.12f;

/// The rear axle's turning radius the courses were laid out for, metres: the largest car's at full
/// lock, rounded (its own is 5.72 m; the autopilot, which plans wider turns still, parks with that).
inline constexpr float kLayoutTurningRadius = 5.7f;

/// Searches for a way to park the car's outline (by default the largest car's), turning at most as
/// tight as turningRadius: margin metres of free room is kept round it all the way.
ManoeuvreSearch FindManoeuvre(const CourseData& course, const CarGeometry& car = kLargestCar,
                              float margin = kManoeuvreMargin, float turningRadius = kLayoutTurningRadius);

} // namespace kerbside
