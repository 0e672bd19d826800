#pragma once
// The sprites the UI knows by name, one cell each of the sprite atlas. The game draws them
// (look/Icons.h); None is a plain colour rectangle.
#include <cstdint>
#include <string_view>

namespace engine::ui
{

enum class Sprite : uint16_t
{
    None = 0, ///< no sprite: a plain colour rectangle
    Circle,
    Ring,
    PedalAccelerator,
    PedalBrake,
    GearLeverDrive,   ///< gear plate with D and R, lever in D
    GearLeverReverse, ///< the same plate, lever in R
    SteeringWheel,
    Coin,
    Gem,
    Heart,
    Lock,
    Star,
    StarEmpty,
    Pause,
    Home,
    Restart,
    Next,
    Play,
    Settings,
    Camera,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Car,
    ArrowLeft,
    ArrowRight,
    Check,
    Close,
    Video,
    Trophy,
    Gift,
    Share, ///< three linked dots
    Grid,  ///< four tiles: more games
    User,  ///< head and shoulders: the player's profile
    Power, ///< the power sign: quit
    Count
};

/// "coin", "steering_wheel", ...: the sprite's name in data files; None for an unknown name.
Sprite SpriteFromName(std::string_view name);
std::string_view SpriteName(Sprite sprite);

} // namespace engine::ui
