#pragma once
// Internal to the store: the SQLite file behind ProgressStore. Nothing outside engine/store includes it.
#include "engine/store/ProgressStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    /// The file or its directory refuses writing (permissions, a read-only disk) or the disk is full.
    bool Unwritable() const;
};

using StoreRows = std::vector<std::pair<std::string, StoreValue>>;

/// What reading a store file without writing to it found.
struct StoreReadResult
{
    enum class Outcome
    {
        Sound,      ///< every row read and matched its checksum (or the file does not exist yet)
        Damaged,    ///< SQLite or a checksum found damage; rows holds what could still be trusted
        Unavailable ///< could not be read for now (busy, an I/O error): says nothing about the file
    };
    Outcome outcome = Outcome::Sound;
    StoreRows rows;
    StoreError error;    ///< why, when not Sound
    bool legacy = false; ///< written before rows carried checksums; opening for writing migrates it
};

// One table of (key, type, value, sum) rows (see StoredValue.h); each write is its own transaction,
// committed to the write-ahead log before Write returns, with synchronous=NORMAL, so a killed process
// loses nothing.
class StoreDatabase
{
public:
    /// Reads every row of the file with a read-only connection, so nothing is written to a file that
    /// may turn out damaged: checks the whole file (integrity_check), then each row against its
    /// checksum. A missing file is Sound and empty.
    static StoreReadResult Read(const std::filesystem::path& file);

    /// Opens or creates the file for writing: the write-ahead log, the table, and the migration of a
    /// file from before checksums (unreadable rows of such a file are dropped and logged). Call it only
    /// on a file Read found Sound, or on a fresh one. Fails with Unwritable() when it cannot write.
    static std::unique_ptr<StoreDatabase> OpenForWriting(const std::filesystem::path& file,
                                                         StoreError& error);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    /// Inserts or replaces one row, committed on return when it succeeds.
    bool Write(std::string_view key, const StoreValue& value, StoreError& error);
    /// Writes many rows in one transaction (all or none).
    bool WriteAll(const StoreRows& rows, StoreError& error);
    /// Moves the write-ahead log into the file and truncates it.
    bool Checkpoint(StoreError& error);
    /// Copies the whole file to destination with SQLite's backup API, through a temporary file renamed
    /// into place, so a kill during the copy never leaves a half copy under that name.
    bool BackupTo(const std::filesystem::path& destination, StoreError& error);
    /// How long a write waits for a lock held by another connection before it is refused.
    void SetBusyTimeout(int milliseconds);

private:
    StoreDatabase() = default;
    bool Configure(StoreError& error);
    bool Migrate(StoreError& error);
    bool Exec(const char* sql, StoreError& error, std::string* firstRow = nullptr);
    bool Prepare(const char* sql, sqlite3_stmt*& statement, StoreError& error);
    bool Step(std::string_view key, const StoreValue& value, StoreError& error);
    StoreError LastError(int code) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr; ///< kept prepared: a write is one step, not a parse
};

} // namespace engine
