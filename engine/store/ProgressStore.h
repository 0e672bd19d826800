#pragma once
// The progress store: everything the game remembers between scenes and between runs, as a persistent
// map from a case-sensitive key to one value (a signed 32-bit int, a 32-bit float or a string).
//
// Reads are served from memory; every write goes to memory and is committed to the store's file at
// once, so a kill of the process right after a write returns loses nothing. Flush() only makes the
// file compact and safe against a power cut too (call it when the app is suspended or closed).
//
// Nothing lost, nothing trusted:
//   - every row carries a checksum, and the whole file is checked before anything writes to it, so a
//     damaged file is found while its bytes are still exactly as they were; it is then set aside
//     byte for byte and the store restored from its last good copy ("<file>.last-good", taken with
//     SQLite's backup API after every clean start), keeping the newer values of the damaged file
//     that still match their checksums;
//   - a file that can be read but not written (a read-only directory or disk, a full disk) is still
//     read, so the player's progress shows; writes are kept in memory and tried again;
//   - a file that cannot be read for lack of permission is reported and left where it is;
//   - a write the file refuses (another process holding the lock, a full disk) is kept, tried again
//     on the next write and on Flush, and reported as lost if it still cannot be written at the end.
// What the player should be told (progress restored, changes not kept) is in Notices().
//
// Cross-type reads. Each key holds one value of one type, and a write of another type replaces it.
// The main menu's "Music" switch writes an int while the garage's volume slider writes a float under
// the same key, so a numeric read of the other numeric type converts, and the two screens agree:
//   - an int read of a float value gives 0 for a value <= 0 (and for NaN), and for a value > 0 the
//     value truncated towards zero but at least 1 (INT_MAX at most): any volume above 0 reads as "on";
//   - a float read of an int value gives the int as a float: an "on" switch (1) reads as full volume.
// A numeric read of a string value, and a string read of a numeric value, yield the caller's default.
//
// Floats are kept exactly as written, including NaN, the infinities and -0.0.
//
// Not thread-safe: all game code uses it from the main thread. Open a file once per process: a second
// store on the same file would not see the first one's writes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine
{

class StoreDatabase;
struct StoreError;

enum class StoreValueType
{
    Int,
    Float,
    String
};

/// "int", "float" or "string": the names used in the file and in DumpJson.
std::string_view StoreValueTypeName(StoreValueType type);

/// One stored value; the alternative's index matches StoreValueType.
using StoreValue = std::variant<std::int32_t, float, std::string>;

class ProgressStore
{
public:
    /// Callback of ForEach: key, its type and its value.
    using Visitor = std::function<void(std::string_view key, StoreValueType type, const StoreValue& value)>;

    /// Opens (or creates, with its directories) the store file. Never returns null: a damaged file is
    /// logged, renamed aside ("<file>.corrupt-<unix seconds>", with its -wal and -shm companions) and
    /// replaced by its last good copy, or by a fresh store when there is none; a file that cannot be
    /// written is read and kept read-only; if no file can be used the store lives in memory only,
    /// after logging an Error, so the game still starts.
    static std::unique_ptr<ProgressStore> Open(const std::filesystem::path& file);
    /// A store that never touches a file, for tests and tools.
    static std::unique_ptr<ProgressStore> InMemory();

    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// The int under key, converted from a float as the header says; defaultValue when absent or a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float under key, converted from an int; defaultValue when absent or a string.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// The string under key; defaultValue when absent or numeric.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Whether the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The type of the key's value; empty when absent.
    std::optional<StoreValueType> TypeOf(std::string_view key) const;
    /// Visits every key in ascending byte order.
    void ForEach(const Visitor& visitor) const;
    /// Every key as one JSON object, keys sorted: {"Coins":{"type":"int","value":10000},...}. Non-finite
    /// floats, which JSON cannot spell, are the strings "NaN", "Infinity" and "-Infinity".
    std::string DumpJson() const;

    /// Retries writes that failed earlier (opening the file for writing again when it was read-only)
    /// and checkpoints the file's journal into the file.
    void Flush();
    /// The last flush, with a longer wait for a lock; what still cannot be written is logged as lost
    /// (an Error naming the keys) and returned. The destructor closes a store not closed before.
    std::vector<std::string> Close();

    /// False when the store works from memory only (InMemory, or Open could use no file for writing).
    bool IsPersistent() const;
    /// True while the file could be read but not written: changes live in memory until it can be.
    bool IsReadOnly() const { return m_readOnly; }
    /// Keys whose latest value has not reached the file, in ascending order.
    std::vector<std::string> UnsavedKeys() const;
    /// Messages for the player about their saved progress (restored, not kept), in the order they arose.
    const std::vector<std::string>& Notices() const { return m_notices; }

    /// Player notices, also the texts tests look for.
    static constexpr const char* kNoticeRestored =
        "Saved progress was damaged: restored from its last good copy.";
    static constexpr const char* kNoticeDamagedLost =
        "Saved progress was damaged and had no good copy to restore.";
    static constexpr const char* kNoticeNotKept =
        "Progress cannot be saved right now: changes will not be kept.";
    static constexpr const char* kNoticeUnreadable =
        "Saved progress cannot be read (no permission): changes will not be kept.";

private:
    // Transparent, so a read looks a string_view up without building a std::string.
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept
        {
            return std::hash<std::string_view>{}(key);
        }
    };
    using ValueMap = std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>>;

    ProgressStore();
    void OpenFile();
    bool Restore(const std::string& why, std::vector<std::pair<std::string, StoreValue>> salvaged);
    bool OpenForWriting(bool reportRefusal);
    void TakeBackup();
    void Notify(const char* notice);
    const StoreValue* Find(std::string_view key) const;
    void Set(std::string_view key, StoreValue value);
    bool Persist(const std::string& key, const StoreValue& value, bool quiet = false);
    bool RetryUnsaved();

    std::filesystem::path m_file;
    std::unique_ptr<StoreDatabase> m_db; ///< null when working from memory only
    ValueMap m_values;
    std::unordered_set<std::string> m_unsaved; ///< keys whose last write did not reach the file
    std::vector<std::string> m_notices;
    bool m_readOnly = false; ///< the file was read but refuses writing; Flush tries to open it again
    bool m_reopen = false;   ///< the file is sound but refused writing: opening it again may work later
    bool m_closed = false;
    std::int64_t m_lastRetry = 0; ///< steady-clock milliseconds of the last retry of unsaved writes
};

} // namespace engine
