/*
 * Gives the course enums their lower-case words and works out, from the level's time alone, how
 * far a moving obstacle is open. Openness and OpenFor keep no state and split time into the same
 * phases, so a change to the cycle in one must be made in the other.
 */
#include "level/course/CourseData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside
{

std::string_view ToString(ObstacleKind kind)
{
    switch (kind)
    {
    case ObstacleKind::Cone:
        return "cone";
    case ObstacleKind::Barrier:
        return "barrier";
    case ObstacleKind::Kerb:
        return "kerb";
    case ObstacleKind::Wall:
        return "wall";
    case ObstacleKind::ParkedCar:
        return "parked_car";
    case ObstacleKind::Post:
        return "post";
    case ObstacleKind::Bollard:
        return "bollard";
    case ObstacleKind::Planter:
        return "planter";
    case ObstacleKind::TyreStack:
        return "tyre_stack";
    case ObstacleKind::Boom:
        return "boom";
    }
    // Reached only by a value outside the enumerators.
    return "cone";
}

std::string_view ToString(TouchAnimation animation)
{
    switch (animation)
    {
    case TouchAnimation::None:
        return "none";
    case TouchAnimation::Fall:
        return "fall";
    case TouchAnimation::Wobble:
        return "wobble";
    case TouchAnimation::Slide:
        return "slide";
    }
    return "none";
}

std::string_view ToString(DecorationKind kind)
{
    switch (kind)
    {
    case DecorationKind::Tree:
        return "tree";
    case DecorationKind::Lamp:
        return "lamp";
    case DecorationKind::Building:
        return "building";
    case DecorationKind::Grass:
        return "grass";
    case DecorationKind::Bench:
        return "bench";
    }
    return "tree";
}

std::string_view ToString(FloorLook look)
{
    switch (look)
    {
    case FloorLook::Asphalt:
        return "asphalt";
    case FloorLook::Concrete:
        return "concrete";
    case FloorLook::Tiles:
        return "tiles";
    case FloorLook::Grass:
        return "grass";
    }
    return "asphalt";
}

std::string_view ToString(BayType type)
{
    switch (type)
    {
    case BayType::Forward:
        return "forward";
    case BayType::Angled:
        return "angled";
    case BayType::Reverse:
        return "reverse";
    case BayType::Parallel:
        return "parallel";
    }
    return "forward";
}

bool IsRound(ObstacleKind kind)
{
    // ObstacleFootprint gives these kinds a circle and drops their yaw.
    return kind == ObstacleKind::Cone || kind == ObstacleKind::Post || kind == ObstacleKind::Bollard ||
           kind == ObstacleKind::TyreStack;
}

// [SECTION] Moving obstacles ------------------------------------------------------------------------------

namespace
{

// Eased at both ends, as a motor starts and stops a gate: no jolt for the car beside it.
float Ease(float x)
{
    // Past 1 the cubic would fall again, so the clamp is what keeps an obstacle that opens once
    // fully open.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

float ObstacleMotion::Openness(float seconds) const
{
    // Also keeps a zero travel out of the divisions below.
    if (!Moves())
        return 0.0f;
    const float u = seconds - delay;
    if (u <= 0.0f)
        return 0.0f;
    if (!Repeats())
        return Ease(u / travel);
    // One cycle is opening, hold, shutting, rest. With travel 2, hold 3 and rest 4 it lasts 11 s,
    // so u = 17 gives v = 6, halfway through shutting: 1 - Ease(0.5) = 0.5.
    const float v = std::fmod(u, 2.0f * travel + hold + rest);
    if (v < travel)
        return Ease(v / travel);
    if (v < travel + hold)
        return 1.0f;
    if (v < 2.0f * travel + hold)
        return 1.0f - Ease((v - travel - hold) / travel);
    return 0.0f;
}

float ObstacleMotion::OpenFor(float seconds) const
{
    if (!Moves())
        return 0.0f;
    const float u = seconds - delay;
    // Covers the wait before the delay as well as the first opening, so u is never negative at the
    // fmod.
    if (u < travel)
        return 0.0f;
    if (!Repeats())
        return std::numeric_limits<float>::infinity();
    const float v = std::fmod(u, 2.0f * travel + hold + rest);
    // Partly open counts as not open. With travel 2, hold 3 and rest 4, u = 14 gives v = 3 and 2 s
    // left.
    return (v >= travel && v < travel + hold) ? travel + hold - v : 0.0f;
}

} // namespace kerbside
