#pragma once
// How the one global level numbering (1 to 100) splits into the four modes, in one place: the menus
// that start a level, the tools that pick a level and the level itself all ask here.
namespace kerbside::levels
{

inline constexpr int kLevelCount = 100;
inline constexpr int kModeDay = 1;
inline constexpr int kModePractice = 2;
inline constexpr int kModeNight = 3;
inline constexpr int kModeTime = 4;
inline constexpr int kModeNoHit = 5;

/// 1 day (1-20), 3 night (21-40), 4 time (41-70), 5 no-hit (71-100); 0 for any other number.
constexpr int ModeOfLevel(int level)
{
    if (level >= 1 && level <= 20)
        return kModeDay;
    if (level >= 21 && level <= 40)
        return kModeNight;
    if (level >= 41 && level <= 70)
        return kModeTime;
    if (level >= 71 && level <= 100)
        return kModeNoHit;
    return 0;
}

/// The level number before a mode's first level (0, 20, 40, 70); -1 for the practice ground and
/// any other mode. A mode's n-th level is FirstLevelOffset(mode) + n.
constexpr int FirstLevelOffset(int mode)
{
    switch (mode)
    {
    case kModeDay:
        return 0;
    case kModeNight:
        return 20;
    case kModeTime:
        return 40;
    case kModeNoHit:
        return 70;
    default:
        return -1;
    }
}

/// Number of levels in a mode: 20, 20, 30, 30; 0 for the practice ground and any other mode.
constexpr int LevelsInMode(int mode)
{
    switch (mode)
    {
    case kModeDay:
    case kModeNight:
        return 20;
    case kModeTime:
    case kModeNoHit:
        return 30;
    default:
        return 0;
    }
}

} // namespace kerbside::levels
