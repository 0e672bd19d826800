#pragma once
// The game's icons, drawn in code: one recipe per sprite of the UI's Sprite list, in its order. Most
// are white on transparent so an Image's colour tints them; the coin, gem, heart, star, trophy and
// gift carry their own colours (use a white Image colour to show them as drawn). Handed to the UI
// painter, which draws them once into its sprite atlas.
#include "engine/ui/SpriteAtlas.h"

#include <span>

namespace kerbside
{

std::span<const engine::ui::SpriteRecipe> IconRecipes();

} // namespace kerbside
