#pragma once
// A stricter drivability check than the grid flood: it drives a car of the game's size and turning
// circle, forwards and in reverse, from the start until its whole footprint lies in the bay,
// keeping a margin from everything it could hit. Too slow to run on every level load (a tenth of a
// second or so), so the content check runs it, not the loader.
#include "level/course/CourseData.h"

#include <string>

namespace kerbside
{

/// The car the search drives: a rectangle steered about its rear axle; by default the largest car's.
struct CarShape
{
    float length = kCarLength;  ///< metres
    float width = kCarWidth;    ///< metres
    float rearOverhang = 1.05f; ///< metres from the rear bumper to the rear axle
    float turningRadius = 5.7f; ///< metres, of the rear axle's centre at full lock
};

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

/// Searches for a way to park: margin metres of free room is kept round the car all the way.
ManoeuvreSearch FindManoeuvre(const CourseData& course, const CarShape& car = {},
                              float margin = kManoeuvreMargin);

} // namespace kerbside
