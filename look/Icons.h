#pragma once
// The game's icons, drawn in code: one recipe per sprite of the UI's Sprite list, in its order. Most
// are white on transparent so an Image's colour tints them; the coin, gem, heart, star, trophy and
// gift carry their own colours (use a white Image colour to show them as drawn). Handed to the UI
// painter, which draws them once into its sprite atlas.
#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kerbside
{
namespace look
{

/// The game's sprites, in the atlas's cell order. Plain (not scoped) so that a Sprite is the sprite
/// id an Image shows; write them qualified, look::Sprite::Coin.
enum Sprite : engine::ui::SpriteId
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

} // namespace look

/// One recipe per sprite, in the order of look::Sprite.
std::span<const engine::ui::SpriteRecipe> IconRecipes();

} // namespace kerbside
