#pragma once
// The build indexes the menus load, as the game's build list orders its scenes: the splash first,
// then the main menu (home), the level, the loading screen, the garage menu and the tutorial.
#include <string_view>

namespace kerbside::flow
{
inline constexpr int kSplash = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kGameplay = 2;
inline constexpr int kLoading = 3;
inline constexpr int kGarage = 4;
inline constexpr int kTutorial = 5;
} // namespace kerbside::flow
