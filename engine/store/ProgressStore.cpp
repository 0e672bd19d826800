#include "engine/store/ProgressStore.h"

#include "engine/base/Log.h"
#include "engine/store/StoreDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include <unistd.h>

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

// Equal to the bit, so a float NaN matches itself and 0 does not match -0.
bool SameBits(const StoreValue& a, const StoreValue& b)
{
    if (a.index() != b.index())
        return false;
    if (const float* x = std::get_if<float>(&a))
        return std::memcmp(x, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

constexpr const char* kMemoryOnly = "; progress is kept in memory only and will be lost when the game ends";
constexpr const char* kLastGoodSuffix = ".last-good";
constexpr std::int64_t kReopenIntervalMs = 5000;
constexpr int kClosingBusyTimeoutMs = 2000;

std::int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// "<file>.corrupt-<unix seconds>", with a counter when two failures fall in the same second.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Suffixes are built by appending to a new string, not with "text" + number or by assigning text
    // to a used string: GCC 12 at -O3 misreads those as overlapping copies (-Wrestrict), a known false
    // warning of that compiler.
    std::string suffix = ".corrupt-";
    suffix += std::to_string(seconds);
    const std::filesystem::path base = WithSuffix(file, suffix);
    std::filesystem::path aside = base;
    for (int attempt = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++attempt)
    {
        std::string numbered = "-";
        numbered += std::to_string(attempt);
        aside = WithSuffix(base, numbered);
    }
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
    case StoreValueType::Int:
        return "int";
    case StoreValueType::Float:
        return "float";
    case StoreValueType::String:
        return "string";
    }
    return "unknown";
}

ProgressStore::ProgressStore() = default;

ProgressStore::~ProgressStore()
{
    Close();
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
    if (requested.empty())
    {
        Log::Error(kTag, std::string("no file given for the progress store") + kMemoryOnly);
        return store;
    }
    // Absolute, so that a name from the command line is always a file: SQLite gives names such as
    // ":memory:" and "file:..." a meaning of their own.
    std::error_code absoluteError;
    std::filesystem::path file = std::filesystem::absolute(requested, absoluteError);
    if (absoluteError)
        file = requested;
    store->m_file = file;

    std::error_code directoryError;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), directoryError);
    if (directoryError)
    {
        Log::Error(kTag, "cannot create the directory of " + file.string() + ": " + directoryError.message() +
                             kMemoryOnly);
        store->Notify(kNoticeNotKept);
        return store;
    }
    store->OpenFile();
    return store;
}

void ProgressStore::Notify(const char* notice)
{
    if (std::find(m_notices.begin(), m_notices.end(), notice) == m_notices.end())
        m_notices.emplace_back(notice);
}

// Read first, with nothing written, and decide on what was found: only a sound file is opened for
// writing, so a damaged one is set aside with exactly the bytes it had.
void ProgressStore::OpenFile()
{
    std::error_code ignored;
    const auto status = std::filesystem::status(m_file, ignored);
    if (std::filesystem::is_regular_file(status) && ::access(m_file.c_str(), R_OK) != 0 &&
        (errno == EACCES || errno == EPERM))
    {
        // Not damaged, only closed to us: moving it would hide the player's progress for good.
        Log::Error(kTag, "cannot read " + m_file.string() + ": " + std::strerror(errno) +
                             "; it is left where it is" + kMemoryOnly);
        Notify(kNoticeUnreadable);
        return;
    }
    StoreReadResult read;
    // A link in its place is set aside like any other thing that is not the store's own file: read
    // or written through, it would put the player's progress wherever it points.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_file, ignored)))
        read = {StoreReadResult::Outcome::Damaged, {}, {0, "it is a symbolic link"}, false};
    else if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        read = {StoreReadResult::Outcome::Damaged, {}, {0, "it is not a regular file"}, false};
    else
        read = StoreDatabase::Read(m_file);
    // A file with another name elsewhere (a hard link) would have every save land there too: its
    // values are kept, in a new file of the store's own, and the linked one is set aside.
    if (read.outcome == StoreReadResult::Outcome::Sound &&
        std::filesystem::hard_link_count(m_file, ignored) > 1 && !ignored)
    {
        Restore("it has another name, a hard link", std::move(read.rows));
        return;
    }

    switch (read.outcome)
    {
    case StoreReadResult::Outcome::Unavailable:
        Log::Error(kTag, "cannot read " + m_file.string() + ": " + read.error.message + kMemoryOnly);
        Notify(kNoticeNotKept);
        return;
    case StoreReadResult::Outcome::Damaged:
        Restore(read.error.message, std::move(read.rows));
        return;
    case StoreReadResult::Outcome::Sound:
        break;
    }
    // The game never removes a key, so a store that once held values cannot become empty by itself:
    // an emptied or vanished file beside a last good copy is damage (or a kill in the middle of a
    // restore), and starting empty would also replace that copy with an empty one.
    if (read.rows.empty())
    {
        const std::filesystem::path copy = WithSuffix(m_file, kLastGoodSuffix);
        const StoreReadResult good = Exists(copy) ? StoreDatabase::Read(copy) : StoreReadResult{};
        if (good.outcome == StoreReadResult::Outcome::Sound && !good.rows.empty())
        {
            Restore(std::string(Exists(m_file) ? "it holds no values" : "it is missing") +
                        ", though its last good copy has " + std::to_string(good.rows.size()),
                    {});
            return;
        }
    }
    for (auto& [key, value] : read.rows)
        m_values.insert_or_assign(std::move(key), std::move(value));
    m_reopen = true;
    if (!OpenForWriting(true))
        return;
    Log::Info(kTag, "opened " + m_file.string() + " with " + std::to_string(m_values.size()) + " keys");
    TakeBackup();
}

bool ProgressStore::OpenForWriting(bool reportRefusal)
{
    StoreError error;
    m_db = StoreDatabase::OpenForWriting(m_file, error);
    m_readOnly = m_db == nullptr;
    if (m_db)
        return true;
    if (reportRefusal)
    {
        Log::Error(kTag,
                   "cannot write " + m_file.string() + " (" + error.message + "): the " +
                       std::to_string(m_values.size()) +
                       " saved values are read, but changes are kept in memory only until it can be written");
        Notify(kNoticeNotKept);
    }
    return false;
}

// After a clean start only, so the copy is always of a file that has just been checked whole.
void ProgressStore::TakeBackup()
{
    StoreError error;
    const std::filesystem::path copy = WithSuffix(m_file, kLastGoodSuffix);
    // A game that changed nothing since the last copy would only write the same copy again, at the
    // cost of a disk sync; reading it (checked whole, like the file) is far cheaper.
    if (Exists(copy))
    {
        const StoreReadResult previous = StoreDatabase::Read(copy);
        if (previous.outcome == StoreReadResult::Outcome::Sound && !previous.legacy &&
            previous.rows.size() == m_values.size() &&
            std::all_of(previous.rows.begin(), previous.rows.end(),
                        [this](const auto& row)
                        {
                            const auto found = m_values.find(row.first);
                            return found != m_values.end() && SameBits(found->second, row.second);
                        }))
            return;
    }
    if (!m_db->BackupTo(copy, error))
        Log::Warning(kTag, "cannot keep a last good copy of " + m_file.string() + " as " + copy.string() +
                               ": " + error.message);
}

// The damaged file goes aside untouched; the values come from the last good copy, and a value of the
// damaged file that still matches its checksum is newer than the copy's, so it wins.
bool ProgressStore::Restore(const std::string& why, StoreRows salvaged)
{
    std::filesystem::path aside;
    std::string reason;
    const bool missing = !Exists(m_file);
    const bool setAside = missing || SetAside(m_file, aside, reason);
    if (missing)
        Log::Warning(kTag, "found " + m_file.string() + " damaged (" + why + ")");
    else if (setAside)
        Log::Warning(kTag, "found " + m_file.string() + " damaged (" + why + "); set it aside as " +
                               aside.string());
    else
        Log::Error(kTag, "found " + m_file.string() + " damaged (" + why + ") and cannot set it aside (" +
                             reason + ")" + kMemoryOnly);

    const std::filesystem::path copy = WithSuffix(m_file, kLastGoodSuffix);
    StoreReadResult good = StoreDatabase::Read(copy);
    const bool restored = good.outcome == StoreReadResult::Outcome::Sound && Exists(copy);
    if (!restored && Exists(copy))
        Log::Warning(kTag,
                     "the last good copy " + copy.string() + " cannot be used either: " + good.error.message);
    if (restored)
    {
        for (auto& [key, value] : good.rows)
            m_values.insert_or_assign(std::move(key), std::move(value));
    }
    const std::size_t fromCopy = m_values.size();
    for (auto& [key, value] : salvaged)
        m_values.insert_or_assign(std::move(key), std::move(value));
    Log::Warning(
        kTag, std::string(restored ? "restored " + std::to_string(fromCopy) + " values from " + copy.string()
                                   : "no last good copy to restore from") +
                  " and kept " + std::to_string(salvaged.size()) +
                  " values of the damaged file that still match their checksums");
    Notify(restored ? kNoticeRestored : kNoticeDamagedLost);

    for (const auto& entry : m_values)
        m_unsaved.insert(entry.first);
    // A damaged file that could not be moved is never written to: it stays as evidence.
    m_reopen = setAside;
    if (!setAside)
    {
        m_readOnly = true;
        Notify(kNoticeNotKept);
        return false;
    }
    if (!OpenForWriting(true))
        return false;
    // All in one transaction: a kill in the middle must not leave a file holding part of the progress,
    // which the next start would find sound and copy over the last good one.
    StoreRows rows(m_values.begin(), m_values.end());
    StoreError error;
    if (m_db->WriteAll(rows, error))
        m_unsaved.clear();
    else
        Log::Warning(kTag, "cannot write the restored values to " + m_file.string() + ": " + error.message +
                               "; kept in memory and tried again");
    return true;
}
const StoreValue* ProgressStore::Find(std::string_view key) const
{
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

void ProgressStore::SetInt(std::string_view key, int value)
{
    Set(key, StoreValue(std::in_place_index<0>, value));
}
void ProgressStore::SetFloat(std::string_view key, float value)
{
    Set(key, StoreValue(std::in_place_index<1>, value));
}
void ProgressStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, StoreValue(std::in_place_index<2>, value));
}

// Memory first, so the game sees its write even when the file refuses it; a refused write is kept
// in m_unsaved and tried again after the next write that succeeds, and by Flush.
void ProgressStore::Set(std::string_view key, StoreValue value)
{
    auto entry = m_values.find(key);
    if (entry == m_values.end())
        entry = m_values.emplace(std::string(key), std::move(value)).first;
    else
        entry->second = std::move(value);
    if (m_file.empty())
        return; // a store that never had a file has nothing to lose
    if (!m_db)
    {
        m_unsaved.insert(entry->first);
        // A read-only file is tried again now and then, not on every write: opening costs a frame.
        const auto now = SteadyMilliseconds();
        if (m_reopen && now - m_lastRetry >= kReopenIntervalMs)
        {
            m_lastRetry = now;
            if (OpenForWriting(false))
            {
                Log::Info(kTag, "can write " + m_file.string() + " again; saving the changes kept in memory");
                RetryUnsaved();
            }
        }
        return;
    }
    if (!Persist(entry->first, entry->second))
        m_unsaved.insert(entry->first);
    else if (!m_unsaved.empty())
    {
        m_unsaved.erase(entry->first);
        RetryUnsaved(); // the file took this write, so it may take the ones it refused before
    }
}

bool ProgressStore::Persist(const std::string& key, const StoreValue& value, bool quiet)
{
    StoreError error;
    if (m_db->Write(key, value, error))
        return true;
    if (!quiet)
        Log::Warning(kTag, "cannot save key \"" + key + "\" to " + m_file.string() + ": " + error.message +
                               "; kept in memory and tried again");
    return false;
}

// Stops at the first refusal: the rest would wait out the same lock or fill the same disk.
bool ProgressStore::RetryUnsaved()
{
    if (!m_db)
        return m_unsaved.empty();
    for (auto key = m_unsaved.begin(); key != m_unsaved.end();)
    {
        const StoreValue* value = Find(*key);
        if (value != nullptr && !Persist(*key, *value, true))
            return false;
        key = m_unsaved.erase(key);
    }
    return true;
}

std::vector<std::string> ProgressStore::UnsavedKeys() const
{
    std::vector<std::string> keys(m_unsaved.begin(), m_unsaved.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ProgressStore::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

std::optional<StoreValueType> ProgressStore::TypeOf(std::string_view key) const
{
    const StoreValue* value = Find(key);
    if (value == nullptr)
        return std::nullopt;
    return static_cast<StoreValueType>(value->index());
}

void ProgressStore::ForEach(const Visitor& visitor) const
{
    std::vector<const ValueMap::value_type*> entries;
    entries.reserve(m_values.size());
    for (const auto& entry : m_values)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : entries)
        visitor(entry->first, static_cast<StoreValueType>(entry->second.index()), entry->second);
}

std::string ProgressStore::DumpJson() const
{
    nlohmann::json dump = nlohmann::json::object();
    ForEach(
        [&dump](std::string_view key, StoreValueType type, const StoreValue& value)
        {
            nlohmann::json encoded;
            if (type == StoreValueType::Int)
                encoded = std::get<std::int32_t>(value);
            else if (type == StoreValueType::Float)
                encoded = FloatAsJson(std::get<float>(value));
            else
                encoded = std::get<std::string>(value);
            dump[std::string(key)] = {{"type", StoreValueTypeName(type)}, {"value", std::move(encoded)}};
        });
    // A string the game wrote need not be valid UTF-8; a dump must not throw over it.
    return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ProgressStore::Flush()
{
    if (!m_db && m_reopen && !m_file.empty())
    {
        m_lastRetry = SteadyMilliseconds();
        if (OpenForWriting(false))
            Log::Info(kTag, "can write " + m_file.string() + " again; saving the changes kept in memory");
    }
    if (!m_db)
        return;
    if (!RetryUnsaved())
        Log::Warning(kTag, std::to_string(m_unsaved.size()) + " changes still cannot be saved to " +
                               m_file.string() + "; kept in memory and tried again");
    StoreError error;
    if (!m_db->Checkpoint(error))
        Log::Warning(kTag, "cannot checkpoint " + m_file.string() + ": " + error.message);
}

std::vector<std::string> ProgressStore::Close()
{
    if (m_closed)
        return {};
    m_closed = true;
    m_reopen = false;
    if (m_db)
        m_db->SetBusyTimeout(kClosingBusyTimeoutMs); // the last chance: wait out a tool reading the file
    Flush();
    std::vector<std::string> lost = UnsavedKeys();
    if (!lost.empty())
    {
        std::string names;
        for (const std::string& key : lost)
            names += (names.empty() ? "\"" : ", \"") + key + "\"";
        Log::Error(kTag, "could not save " + std::to_string(lost.size()) + " changes to " + m_file.string() +
                             "; they are lost: " + names);
    }
    m_db.reset();
    return lost;
}

bool ProgressStore::IsPersistent() const
{
    return m_db != nullptr;
}

} // namespace engine
