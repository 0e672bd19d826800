#pragma once
// The car save files: one file per car in the data directory, named after the car, holding one
// CarData record. Three operations write, read and probe them; none keeps game state.
//
// A car name becomes part of a path, and a name read back from a file is copied into the car, so a
// name that is not a plain file name (a path separator, "..", a control character, too long for a
// file name) is never used: the operation is refused with a log line. An absent name is allowed and
// names the file ".kerbside" on its own. The files are opened without following links and only as
// regular files, so nothing outside the data directory is read or written through them.
#include "engine/core/SceneManager.h"
#include "progress/CarData.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class ProgressStore;
}

namespace kerbside
{

class CarItem;

/// Where the files live and the services a missing file calls on; set once by the app at start-up.
struct SaveSystemSettings
{
    std::filesystem::path dataDirectory;      ///< empty: engine::DefaultDataDirectory()
    engine::ProgressStore* store = nullptr;   ///< receives "firstTime" 0 when a file is missing
    std::function<void()> reloadCurrentScene; ///< loads the active scene again
};

class SaveSystem
{
public:
    static constexpr std::string_view FileExtension = ".kerbside";
    /// Logged, followed by the path, when a file to load is absent.
    static constexpr std::string_view NotFoundMessage = "Save File Not Found at ";

    static void Configure(SaveSystemSettings settings);
    static const SaveSystemSettings& Settings();

    /// Writes the item's record over its file from the first byte; false (and a log line) if refused.
    static bool SaveCarData(const CarItem& item);
    /// The record in the car's file; nothing (and a log line) when absent, unreadable, not a car, or a
    /// record of another car (its stored name is not carName).
    static std::optional<CarData> LoadData(const std::optional<std::string>& carName);
    /// True when the car's file exists. When it does not, first writes "firstTime" 0 and reloads the
    /// current scene, so that the garage store rewrites every car's file.
    static bool DataExists(const std::optional<std::string>& carName);

    /// Longest car name in bytes: with the extension it must fit a file name (255 bytes).
    static constexpr std::size_t MaxCarNameBytes = 255 - FileExtension.size();

    /// True for a name that is a plain file name: no separator, no "..", no control character, and
    /// short enough for a file name (MaxCarNameBytes).
    static bool IsSafeCarName(std::string_view name);
    /// The car's file, or nothing for a name that is not safe.
    static std::optional<std::filesystem::path> PathFor(const std::optional<std::string>& carName);

    /// A reload callback for Settings: loads the scene manager's active scene again.
    static std::function<void()> ReloaderFor(engine::SceneManager& scenes)
    {
        return [&scenes]
        {
            if (engine::Scene* scene = scenes.ActiveScene())
                scenes.LoadScene(scene->BuildIndex());
        };
    }
};

} // namespace kerbside
