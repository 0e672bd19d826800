#include "engine/store/DataDirectory.h"

#include <cstdlib>

namespace engine
{
namespace
{
// An unset or empty variable counts as absent; a relative XDG path is ignored, as the XDG base
// directory rules ask, so the data never lands wherever the game happened to be started.
std::filesystem::path AbsoluteFromEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}
} // namespace

std::filesystem::path DefaultDataDirectory()
{
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty())
        return xdg / "kerbside";
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty())
        return home / ".local" / "share" / "kerbside";
    return std::filesystem::path("kerbside-data");
}

} // namespace engine
