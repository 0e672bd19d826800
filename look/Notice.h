#pragma once
// A short message at the top of the screen that fades in, stays a moment and fades out ("Link
// copied"). It lives on its own top-most canvas in the active scene; a new notice replaces the one
// showing.
#include <string_view>

namespace engine
{
class Engine;
}

namespace kerbside::look
{

/// Shows text for seconds (real time, so it works while the game is paused). Main thread.
void ShowNotice(engine::Engine& engine, std::string_view text, float seconds = 2.0f);

} // namespace kerbside::look
