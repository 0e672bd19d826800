#pragma once
// The one arithmetic for every stored counter and balance ("Coins", "gems", "Cash", "LevelClear", the
// mode counters, the lives a sensor gives): a sum or product that would leave the 32-bit range stops
// at its end instead of wrapping. The store keeps whatever a file or a command line put there, so a
// balance at the largest value that wins 500 more must stay the largest value, never turn into a
// debt that is saved back.
#include "progress/Keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kerbside
{

inline constexpr int kIntMin = std::numeric_limits<int>::min();
inline constexpr int kIntMax = std::numeric_limits<int>::max();

/// The 64-bit result held in the int range.
constexpr int SaturateToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, kIntMin, kIntMax));
}
/// a + b, held at the ends of the int range.
constexpr int SaturatingAdd(int a, int b)
{
    return SaturateToInt(std::int64_t{a} + b);
}
/// a - b, held at the ends of the int range.
constexpr int SaturatingSub(int a, int b)
{
    return SaturateToInt(std::int64_t{a} - b);
}
/// a × factor, held at the ends of the int range.
constexpr int SaturatingMul(int a, int factor)
{
    return SaturateToInt(std::int64_t{a} * factor);
}

/// Global level numbers a course exists for.
inline constexpr int kFirstLevelNumber = 1;
inline constexpr int kLastLevelNumber = 100;
/// A stored level number brought into 1..100, for the places that use it as a level: a store edited
/// by hand (or a skip past the last level) must not index past the courses or overflow a +1.
constexpr int ClampLevel(int level)
{
    return std::clamp(level, kFirstLevelNumber, kLastLevelNumber);
}

} // namespace kerbside

namespace kerbside::prefs
{

/// The key's value (defaultValue when absent) plus delta, held in the int range, written back.
/// Returns the new value.
inline int Add(engine::ProgressStore& store, keys::IntKey key, int delta, int defaultValue = 0)
{
    const int value = SaturatingAdd(Get(store, key, defaultValue), delta);
    Set(store, key, value);
    return value;
}

} // namespace kerbside::prefs
