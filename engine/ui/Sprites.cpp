/*
 * Converts between sprites and their text names through one table indexed by the enum's value.
 * Neither direction fails: an unknown name gives Sprite::None and an out-of-range sprite gives
 * "none".
 */
#include "engine/ui/Sprites.h"

#include <array>

namespace engine::ui
{

namespace
{
// Entries must follow the order of Sprite's enumerators. Too many names fail to compile, but too
// few leave empty entries at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Sprite::Count)> kNames = {
    "none",         "circle",       "ring",         "pedal_accelerator", "pedal_brake",  "gear_drive",
    "gear_reverse", "steering_wheel", "coin",       "gem",               "heart",        "lock",
    "star",         "star_empty",   "pause",        "home",              "restart",      "next",
    "play",         "settings",     "camera",       "sound_on",          "sound_off",    "music_on",
    "music_off",    "car",          "arrow_left",   "arrow_right",       "check",        "close",
    "video",        "trophy",       "gift",         "share",             "grid",         "user",
    "power"};
} // namespace

Sprite SpriteFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
    {
        // Exact, case-sensitive match.
        if (kNames[i] == name)
            return static_cast<Sprite>(i);
    }
    return Sprite::None;
}

std::string_view SpriteName(Sprite sprite)
{
    size_t i = static_cast<size_t>(sprite);
    return i < kNames.size() ? kNames[i] : std::string_view("none");
}

} // namespace engine::ui
