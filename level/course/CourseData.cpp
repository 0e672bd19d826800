#include "level/course/CourseData.h"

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
    }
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
    return kind == ObstacleKind::Cone || kind == ObstacleKind::Post || kind == ObstacleKind::Bollard ||
           kind == ObstacleKind::TyreStack;
}

} // namespace kerbside
