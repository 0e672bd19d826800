#pragma once
// Internal to the store: the SQLite file behind ProgressStore. Nothing outside engine/store includes it.
#include "engine/store/ProgressStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

/// Why a database call failed, in words for the log.
struct StoreError
{
    int code = 0;        ///< SQLite result code
    std::string message; ///< SQLite's own explanation
    /// Busy, out of space, read-only or failing to read: the file itself may be fine, and moving it
    /// aside would not help, so these never set it aside.
    bool Transient() const;
};

// One table of (key, type, value) rows; each write is its own transaction, committed to the
// write-ahead log before Write returns, with synchronous=NORMAL, so a killed process loses nothing.
class StoreDatabase
{
public:
    using RowSink = std::function<void(std::string key, StoreValue value)>;

    /// Opens or creates the file, sets the journal up and reads every row into sink. Rows that make no
    /// sense (unknown type, wrong value kind, an int out of range) are logged and skipped.
    static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file, const RowSink& sink,
                                               StoreError& error);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    /// Inserts or replaces one row, committed on return when it succeeds.
    bool Write(std::string_view key, const StoreValue& value, StoreError& error);
    /// Moves the write-ahead log into the file and truncates it.
    bool Checkpoint(StoreError& error);

private:
    StoreDatabase() = default;
    bool Configure(StoreError& error);
    bool Exec(const char* sql, StoreError& error, std::string* firstRow = nullptr);
    bool Prepare(const char* sql, sqlite3_stmt*& statement, StoreError& error);
    bool LoadAll(const RowSink& sink, StoreError& error);
    StoreError LastError(int code) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr; ///< kept prepared: a write is one step, not a parse
};

} // namespace engine
