#include "progress/SaveSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/serialization/RecordFile.h"
#include "engine/store/ProgressStore.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"

#include <system_error>

namespace kerbside
{
namespace
{
constexpr std::string_view logTag = "SaveSystem";
// A car record is well under a kilobyte; anything near this is not one of ours.
constexpr std::size_t maxFileBytes = 1 << 20;

// Built on the first call, so anything read before Configure sees the defaults: an empty
// directory, no store and no reload callback.
SaveSystemSettings& MutableSettings()
{
    static SaveSystemSettings settings;
    return settings;
}

// Looked up again for each path, so a new directory set through Configure counts from the next
// operation on.
std::filesystem::path DataDirectory()
{
    const SaveSystemSettings& settings = SaveSystem::Settings();
    return settings.dataDirectory.empty() ? engine::DefaultDataDirectory() : settings.dataDirectory;
}

// Keeps an absent name apart from an empty one in the log: the first prints as (no name), the
// second as a pair of quotes.
std::string Quoted(const std::optional<std::string>& name)
{
    return name ? "\"" + *name + "\"" : std::string("(no name)");
}

// C0 controls, DEL, and the C1 controls as UTF-8 encodes them (C2 80 to C2 9F).
bool HasControlCharacter(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Where char is signed, a byte of 0x80 or more would be negative and pass the test below
        // 0x20, so every accented name would be refused without this cast.
        auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // C2 also starts ordinary characters, so the next byte decides: C2 85 is refused and C2 A9
        // passes. The length test comes first so that a C2 at the very end reads nothing past the
        // name.
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(name[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

std::optional<std::filesystem::path> CheckedPath(const std::optional<std::string>& carName,
                                                 const char* action)
{
    std::optional<std::filesystem::path> path = SaveSystem::PathFor(carName);
    if (!path)
        engine::Log::Warning(logTag, std::string("refused to ") + action + " the car " + Quoted(carName) +
                                         ": its name is not a plain file name");
    return path;
}
} // namespace

void SaveSystem::Configure(SaveSystemSettings settings)
{
    MutableSettings() = std::move(settings);
}

// The reference stays valid for the whole run, but Configure changes what it shows.
const SaveSystemSettings& SaveSystem::Settings()
{
    return MutableSettings();
}

bool SaveSystem::IsSafeCarName(std::string_view name)
{
    // A name whose file name would not fit could be loaded but never saved again.
    return name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos &&
           !HasControlCharacter(name) && name.size() <= MaxCarNameBytes;
}

std::optional<std::filesystem::path> SaveSystem::PathFor(const std::optional<std::string>& carName)
{
    if (carName && !IsSafeCarName(*carName))
        return std::nullopt;
    // "civic" gives civic.kerbside; an absent and an empty name both give the bare extension and
    // so share one file.
    return DataDirectory() / (carName.value_or("") + std::string(FileExtension));
}

bool SaveSystem::SaveCarData(const CarItem& item)
{
    std::optional<std::filesystem::path> path = CheckedPath(item.CarName, "save");
    if (!path)
        return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The whole record is encoded in memory before the file is opened, so a record that cannot be
    // encoded leaves the previous save as it was.
    if (!CarData(item).Encode(bytes, &error))
    {
        engine::Log::Warning(logTag, "cannot save the car " + Quoted(item.CarName) + ": " + error);
        return false;
    }
    // The result is dropped because a directory that could not be made shows up as a failed write
    // just below, which is logged.
    std::error_code ignored;
    std::filesystem::create_directories(path->parent_path(), ignored);
    if (!engine::serialization::OverwriteFile(*path, bytes, &error))
    {
        engine::Log::Error(logTag, "cannot save the car " + Quoted(item.CarName) + ": " + error);
        return false;
    }
    return true;
}

std::optional<CarData> SaveSystem::LoadData(const std::optional<std::string>& carName)
{
    std::optional<std::filesystem::path> path = CheckedPath(carName, "load");
    if (!path)
        return std::nullopt;
    engine::serialization::FileReadResult file = engine::serialization::ReadFileCapped(*path, maxFileBytes);
    if (file.status == engine::serialization::FileStatus::NotFound)
    {
        engine::Log::Warning(logTag, std::string(NotFoundMessage) + path->string());
        return std::nullopt;
    }
    if (file.status != engine::serialization::FileStatus::Ok)
    {
        engine::Log::Warning(logTag, "cannot read the save file: " + file.reason);
        return std::nullopt;
    }
    std::string error;
    std::optional<CarData> data = CarData::Decode(file.bytes, &error);
    if (!data)
    {
        engine::Log::Warning(logTag, "the save file " + path->string() + " holds no car record: " + error);
        return std::nullopt;
    }
    // The name is copied into the car and later names its file, so a hostile one stops here.
    if (data->CarName && !IsSafeCarName(*data->CarName))
    {
        engine::Log::Warning(logTag, "refused the save file " + path->string() +
                                         ": the car name in it is not a plain file name");
        return std::nullopt;
    }
    // A record is only this car's if it names this car: one copied in from another car's file would
    // rename the car, and its next save would overwrite the other car's file.
    if (data->CarName != carName)
    {
        engine::Log::Warning(logTag, "refused the save file " + path->string() + ": it holds the car " +
                                         Quoted(data->CarName) + ", not " + Quoted(carName));
        return std::nullopt;
    }
    return data;
}

bool SaveSystem::DataExists(const std::optional<std::string>& carName)
{
    // No file can ever be written for an unsafe name, so resetting and reloading would only repeat.
    std::optional<std::filesystem::path> path = CheckedPath(carName, "look for");
    if (!path)
        return false;
    std::error_code error;
    // Anything at the path counts, a link included, without following it: loading then refuses what
    // is not a regular file, where a "missing" answer would reload the scene over and over.
    if (std::filesystem::exists(std::filesystem::symlink_status(*path, error)))
        return true;
    const SaveSystemSettings& settings = Settings();
    if (settings.store)
        prefs::Set(*settings.store, keys::FirstTimeStore, 0);
    else
        engine::Log::Warning(logTag, "no progress store to mark the car files for rewriting");
    if (settings.reloadCurrentScene)
        settings.reloadCurrentScene();
    return false;
}

} // namespace kerbside
