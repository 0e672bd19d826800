#include "app/WindowedRun.h"

#include "engine/core/Log.h"

// Stand-in until the window backend is built: the game can only run headless.
int RunWindowed(engine::Engine&, const WindowedOptions&)
{
    engine::Log::Error("app", "this build has no window support; run with --headless");
    return 2;
}
