#pragma once
#include <filesystem>

namespace engine
{

/// Where the game keeps its data (progress store, car save files, analytics): $XDG_DATA_HOME/kerbside
/// when that is an absolute path, else $HOME/.local/share/kerbside, else ./kerbside-data.
std::filesystem::path DefaultDataDirectory();

} // namespace engine
