#pragma once
// --dump-state FILE: what the game shows at the end of a run, as one JSON object, for scripted
// checks: the scene, frame and time; while a level is loaded its number, mode, result, hits, lives and
// the car; and always the active UI panels and the buttons a player could press.
#include <string>

namespace engine
{
class Engine;
}

std::string DumpState(engine::Engine& engine);
