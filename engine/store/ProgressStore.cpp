/*
 * Keeps a key-value map in memory and mirrors it to a database file when one could be opened. Open
 * ends with a store on the given file, one on a new file after the old was renamed, or one with
 * memory alone; a null m_db marks the last case. Reads go through Find, while the setters go
 * through Set, which updates the map and then calls Persist. Refused keys wait in m_unsaved until
 * a later write of the same key succeeds or Flush, which the destructor also calls, gets them
 * through.
 */
#include "engine/store/ProgressStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace engine
{
namespace
{
constexpr const char* kTag = "store";

// See the header: any positive value reads as at least 1, so a volume above 0 means "on".
int FloatAsInt(float value)
{
    if (!(value > 0.f)) // also NaN
        return 0;
    // This is 2^31, one more than the largest int, and converting it or anything above would be
    // undefined. The next float below, 2147483520, still fits.
    if (value >= 2147483648.f)
        return std::numeric_limits<int>::max();
    // Truncation turns 0.4 into 0, which max lifts to 1, while 2.7 gives 2.
    return std::max(1, static_cast<int>(value));
}

// The shortest decimal that reads back as the same float, so 0.4f dumps as 0.4 and not 0.4000000059604645.
nlohmann::json FloatAsJson(float value)
{
    // The JSON library would write a non-finite number as null, losing which of the three it was.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.f ? "Infinity" : "-Infinity";
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // The library holds JSON floating-point numbers as double, so the short text is parsed into a
    // double: "0.4" becomes the double nearest to 0.4 instead of the widened float.
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix)
{
    // Appends to the full name and leaves the extension alone: "store.db" with "-wal" gives
    // "store.db-wal", the name SQLite looks for.
    return std::filesystem::path(file.string() + std::string(suffix));
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code ignored;
    // Looks at a symbolic link itself, so a dangling link still counts as existing and its name is
    // not taken as free.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// "<file>.corrupt-<unix seconds>", with a counter when two failures fall in the same second.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path base = WithSuffix(file, ".corrupt-" + std::to_string(seconds));
    std::filesystem::path aside = base;
    // The journal name is tested too, because a leftover "-wal" would be paired with the file
    // moved here. Each retry starts again from base, so the names end in "-2", then "-3", without
    // piling up.
    for (int attempt = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++attempt)
        aside = WithSuffix(base, "-" + std::to_string(attempt));
    return aside;
}

// Moves the file and its journal companions aside together, under names SQLite still pairs up
// ("x.corrupt-1" with "x.corrupt-1-wal"), so someone can still open and rescue it. Nothing is
// deleted. A companion left behind would be replayed into the fresh file, so that counts as failure.
bool SetAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& reason)
{
    if (!Exists(file))
    {
        reason = "there is no file to set aside";
        return false;
    }
    aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    for (const char* companion : {"-wal", "-shm"})
    {
        // A failed rename sets error, which stops the ones after it and keeps the first cause for
        // the reason. A companion that does not exist is skipped and is no failure.
        if (!error && Exists(WithSuffix(file, companion)))
            std::filesystem::rename(WithSuffix(file, companion), WithSuffix(aside, companion), error);
    }
    if (error)
        reason = error.message();
    return !error;
}
} // namespace

std::string_view StoreValueTypeName(StoreValueType type)
{
    switch (type)
    {
    case StoreValueType::Int: return "int";
    case StoreValueType::Float: return "float";
    case StoreValueType::String: return "string";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

ProgressStore::ProgressStore() = default;

ProgressStore::~ProgressStore()
{
    // Members are destroyed after this body, so the database is still open here and refused writes
    // get one more try.
    if (m_db)
        Flush();
}

std::unique_ptr<ProgressStore> ProgressStore::InMemory()
{
    // std::make_unique cannot reach the private constructor, so the object is created with new
    // inside the class.
    return std::unique_ptr<ProgressStore>(new ProgressStore());
}

std::unique_ptr<ProgressStore> ProgressStore::Open(const std::filesystem::path& requested)
{
    std::unique_ptr<ProgressStore> store(new ProgressStore());
    const std::string memoryOnly = "; progress is kept in memory only and will be lost when the game ends";
    if (requested.empty())
    {
        Log::Error(kTag, "no file given for the progress store" + memoryOnly);
        return store;
    }
    // Absolute, so that a name from the command line is always a file: SQLite gives names such as
    // ":memory:" and "file:..." a meaning of their own.
    std::error_code absoluteError;
    std::filesystem::path file = std::filesystem::absolute(requested, absoluteError);
    if (absoluteError)
        file = requested;
    // Set before the first attempt because TryOpenFile reads it. File() therefore keeps returning
    // this path even when one of the returns below leaves the store in memory only.
    store->m_file = file;

    std::error_code directoryError;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), directoryError);
    if (directoryError)
    {
        Log::Error(kTag, "cannot create the directory of " + file.string() + ": " + directoryError.message() +
                             memoryOnly);
        return store;
    }

    StoreError error;
    if (store->TryOpenFile(error))
    {
        Log::Info(kTag, "opened " + file.string() + " with " + std::to_string(store->m_values.size()) + " keys");
        return store;
    }
    // For this kind of error the file stays where it is and this run works from memory. Renaming
    // it would put an empty store in place of progress that a later start might still read.
    if (error.Transient())
    {
        Log::Error(kTag, "cannot open " + file.string() + ": " + error.message + memoryOnly);
        return store;
    }

    std::filesystem::path aside;
    std::string reason;
    if (!SetAside(file, aside, reason))
    {
        Log::Error(kTag, "cannot read " + file.string() + " (" + error.message + ") nor set it aside (" + reason +
                             ")" + memoryOnly);
        return store;
    }
    Log::Warning(kTag, "cannot read " + file.string() + " (" + error.message + "); set it aside as " +
                           aside.string() + " and starting with an empty store");
    // The rename has vacated the path, so this attempt starts a new file. If it fails too, m_db is
    // null and the returned store works from memory.
    if (!store->TryOpenFile(error))
        Log::Error(kTag, "cannot create a new " + file.string() + ": " + error.message + memoryOnly);
    return store;
}

bool ProgressStore::TryOpenFile(StoreError& error)
{
    m_values.clear();
    m_db = StoreDatabase::Open(
        m_file, [this](std::string key, StoreValue value) { m_values.insert_or_assign(std::move(key), std::move(value)); },
        error);
    // Entries may have reached the callback before the open failed. Dropping them keeps a partial
    // load from passing as the player's progress.
    if (!m_db)
        m_values.clear();
    return m_db != nullptr;
}

const StoreValue* ProgressStore::Find(std::string_view key) const
{
    // The result points into the map. Its nodes stay put when it grows, so the pointer survives
    // inserts of other keys, but a write to the same key changes the value, and perhaps the type,
    // behind it.
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

int ProgressStore::GetInt(std::string_view key, int defaultValue) const
{
    const StoreValue* value = Find(key);
    if (value == nullptr)
        return defaultValue;
    if (const auto* number = std::get_if<std::int32_t>(value))
        return *number;
    if (const auto* number = std::get_if<float>(value))
        return FloatAsInt(*number);
    return defaultValue;
}

float ProgressStore::GetFloat(std::string_view key, float defaultValue) const
{
    const StoreValue* value = Find(key);
    if (value == nullptr)
        return defaultValue;
    if (const auto* number = std::get_if<float>(value))
        return *number;
    // A float holds every integer exactly only up to 2^24, so a stored 16777217 reads as 16777216.
    if (const auto* number = std::get_if<std::int32_t>(value))
        return static_cast<float>(*number);
    return defaultValue;
}

std::string ProgressStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const StoreValue* value = Find(key);
    // An absent key and a numeric value both leave text null and fall through to the default. A
    // stored empty string is a value and is returned as such.
    if (const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr)
        return *text;
    return std::string(defaultValue);
}

// Choosing the alternative by index makes the called setter decide the stored type. The indices
// must stay in step with StoreValueType, because TypeOf and ForEach cast them back.
void ProgressStore::SetInt(std::string_view key, int value) { Set(key, StoreValue(std::in_place_index<0>, value)); }
void ProgressStore::SetFloat(std::string_view key, float value) { Set(key, StoreValue(std::in_place_index<1>, value)); }
void ProgressStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, StoreValue(std::in_place_index<2>, value));
}

// Memory first, so the game sees its write even when the file refuses it; a refused write is kept
// in m_unsaved and tried again by Flush.
void ProgressStore::Set(std::string_view key, StoreValue value)
{
    // The lookup works on the string_view, so a std::string is built only for a new key.
    auto entry = m_values.find(key);
    if (entry == m_values.end())
        entry = m_values.emplace(std::string(key), std::move(value)).first;
    else
        entry->second = std::move(value);
    if (!m_db)
        return;
    // The set holds keys, not values, so repeated refusals of one key leave one entry and a retry
    // sends the latest value. A success removes the mark of an earlier refusal.
    if (!Persist(entry->first, entry->second))
        m_unsaved.insert(entry->first);
    else if (!m_unsaved.empty())
        m_unsaved.erase(entry->first);
}

// Uses m_db without a test, so callers must check it first, as Set and Flush do. A failure is
// logged here, but tracking the key in m_unsaved is left to the caller.
bool ProgressStore::Persist(const std::string& key, const StoreValue& value)
{
    StoreError error;
    if (m_db->Write(key, value, error))
        return true;
    Log::Warning(kTag, "cannot save key \"" + key + "\" to " + m_file.string() + ": " + error.message +
                           "; kept in memory and tried again on the next flush");
    return false;
}

bool ProgressStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<StoreValueType> ProgressStore::TypeOf(std::string_view key) const
{
    const StoreValue* value = Find(key);
    if (value == nullptr)
        return std::nullopt;
    return static_cast<StoreValueType>(value->index());
}

void ProgressStore::ForEach(const Visitor& visitor) const
{
    // Sorting pointers avoids copying the values. The list is fixed before the first call, so a
    // key added by the visitor is not visited, while an overwritten one shows its new value.
    std::vector<const ValueMap::value_type*> entries;
    entries.reserve(m_values.size());
    for (const auto& entry : m_values)
        entries.push_back(&entry);
    // Strings compare as unsigned bytes, so "Z" comes before "a" and non-ASCII bytes come last.
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : entries)
        visitor(entry->first, static_cast<StoreValueType>(entry->second.index()), entry->second);
}

std::string ProgressStore::DumpJson() const
{
    nlohmann::json dump = nlohmann::json::object();
    ForEach([&dump](std::string_view key, StoreValueType type, const StoreValue& value) {
        nlohmann::json encoded;
        if (type == StoreValueType::Int)
            encoded = std::get<std::int32_t>(value);
        else if (type == StoreValueType::Float)
            encoded = FloatAsJson(std::get<float>(value));
        else
            encoded = std::get<std::string>(value);
        // The library turns a list of pairs that each begin with a string into an object, so this
        // gives named "type" and "value" fields and not nested arrays.
        dump[std::string(key)] = {{"type", StoreValueTypeName(type)}, {"value", std::move(encoded)}};
    });
    // A string the game wrote need not be valid UTF-8; a dump must not throw over it.
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ProgressStore::Flush()
{
    if (!m_db)
        return;
    // Stop at the first refusal: the rest would wait out the same lock or fill the same disk.
    for (auto key = m_unsaved.begin(); key != m_unsaved.end();)
    {
        const StoreValue* value = Find(*key);
        if (value != nullptr && !Persist(*key, *value))
            break;
        // Erasing invalidates the current iterator, so the loop continues from the one returned.
        // After a break, the refused key and those not yet tried stay for the next call.
        key = m_unsaved.erase(key);
    }
    StoreError error;
    // Tried even when the loop stopped early. A failure is only logged and leaves m_unsaved as it
    // is.
    if (!m_db->Checkpoint(error))
        Log::Warning(kTag, "cannot checkpoint " + m_file.string() + ": " + error.message);
}

bool ProgressStore::IsPersistent() const { return m_db != nullptr; }

} // namespace engine
