#pragma once
// Which cell of the sprite atlas an image shows. The game names its sprites and paints them
// (look/Icons.h); sprite 0 is none: a plain colour rectangle.
#include <cstdint>

namespace engine::ui
{

using SpriteId = uint16_t;
inline constexpr SpriteId kNoSprite = 0;

} // namespace engine::ui
