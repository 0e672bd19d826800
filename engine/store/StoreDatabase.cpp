#include "engine/store/StoreDatabase.h"

#include "engine/base/Log.h"
#include "engine/store/StoredValue.h"

#include <sqlite3.h>

#include <cctype>
#include <system_error>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace engine
{
namespace
{
constexpr const char* kTag = "store";

// A long wait would stall a frame; a short one lets a tool reading the file (sqlite3 shell) finish.
constexpr int kBusyTimeoutMs = 250;

// The file's format: 0 is a file from before rows carried checksums, 1 has the sum column.
constexpr int kFormat = 1;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS progress ("
                                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, sum INTEGER"
                                     ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO progress (key, type, value, sum) VALUES (?1, ?2, ?3, ?4)";

std::string_view ColumnBytes(sqlite3_stmt* statement, int column)
{
    const void* bytes = sqlite3_column_type(statement, column) == SQLITE_BLOB
                            ? sqlite3_column_blob(statement, column)
                            : sqlite3_column_text(statement, column);
    if (bytes == nullptr)
        return {};
    return {static_cast<const char*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

stored::Column ReadColumn(sqlite3_stmt* statement, int index)
{
    stored::Column column;
    switch (sqlite3_column_type(statement, index))
    {
    case SQLITE_INTEGER:
        column.kind = stored::Column::Kind::Integer;
        column.integer = sqlite3_column_int64(statement, index);
        break;
    case SQLITE_FLOAT:
        column.kind = stored::Column::Kind::Real;
        column.real = sqlite3_column_double(statement, index);
        break;
    case SQLITE_TEXT:
        column.kind = stored::Column::Kind::Text;
        column.bytes = ColumnBytes(statement, index);
        break;
    case SQLITE_BLOB:
        column.kind = stored::Column::Kind::Blob;
        column.bytes = ColumnBytes(statement, index);
        break;
    default:
        break;
    }
    return column;
}

bool BindValue(sqlite3_stmt* statement, std::string_view key, const StoreValue& value)
{
    const std::string_view typeName = StoreValueTypeName(static_cast<StoreValueType>(value.index()));
    std::string scratch;
    const stored::Column column = stored::Encode(value, scratch);
    int code =
        sqlite3_bind_text(statement, 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_STATIC);
    if (code != SQLITE_OK)
        return false;
    switch (column.kind)
    {
    case stored::Column::Kind::Integer:
        code = sqlite3_bind_int64(statement, 3, column.integer);
        break;
    case stored::Column::Kind::Real:
        code = sqlite3_bind_double(statement, 3, column.real);
        break;
    case stored::Column::Kind::Text:
        code = sqlite3_bind_text64(statement, 3, column.bytes.data(), column.bytes.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
        break;
    case stored::Column::Kind::Blob:
        code = sqlite3_bind_blob64(statement, 3, column.bytes.data(), column.bytes.size(), SQLITE_TRANSIENT);
        break;
    case stored::Column::Kind::Null:
        code = SQLITE_ERROR;
        break;
    }
    return code == SQLITE_OK && sqlite3_bind_int64(statement, 4, stored::Checksum(key, value)) == SQLITE_OK;
}

// Runs one statement to its end on a connection of our own.
int RunSql(sqlite3* db, const char* sql, std::string* firstRow = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return code;
    bool first = true;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        if (first && firstRow != nullptr)
            *firstRow = std::string(ColumnBytes(statement, 0));
        first = false;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

StoreError ErrorOf(sqlite3* db, int code)
{
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

bool IsDamage(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB ||
           (code & 0xff) == SQLITE_FORMAT || (code & 0xff) == SQLITE_SCHEMA ||
           (code & 0xff) == SQLITE_ERROR || (code & 0xff) == SQLITE_MISMATCH ||
           (code & 0xff) == SQLITE_RANGE || (code & 0xff) == SQLITE_TOOBIG;
}

// The columns of the progress table: 0 when there is none, 3 before checksums, 4 with them, -1 for
// anything else.
int TableShape(sqlite3* db, int& code)
{
    sqlite3_stmt* statement = nullptr;
    // The pragma itself, not its table-valued form: that one declares a virtual table first, which
    // costs more than the rest of reading a small store.
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(progress)", -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return -1;
    std::vector<std::string> names;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        names.emplace_back(ColumnBytes(statement, 1)); // cid, name, type, notnull, dflt_value, pk
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        return -1;
    code = SQLITE_OK;
    const std::vector<std::string> legacy{"key", "type", "value"};
    if (names.empty())
        return 0;
    if (names == legacy)
        return 3;
    if (names == std::vector<std::string>{"key", "type", "value", "sum"})
        return 4;
    return -1;
}

void MarkDamaged(StoreReadResult& result, int code, std::string message)
{
    if (result.outcome == StoreReadResult::Outcome::Damaged)
        return; // the first finding is the one worth reporting
    result.outcome = StoreReadResult::Outcome::Damaged;
    result.error = {code, std::move(message)};
}

// Every row, each checked against its sum; what fails is left out and marks the file damaged.
void ReadRows(sqlite3* db, bool withSums, const std::filesystem::path& file, StoreReadResult& result)
{
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        withSums ? "SELECT key, type, value, sum FROM progress" : "SELECT key, type, value FROM progress";
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
    {
        MarkDamaged(result, code, sqlite3_errmsg(db));
        return;
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        std::string key(ColumnBytes(statement, 0));
        const std::string typeName(ColumnBytes(statement, 1));
        const std::optional<StoreValueType> type = stored::ParseType(typeName);
        std::optional<StoreValue> value =
            type ? stored::Decode(*type, ReadColumn(statement, 2)) : std::nullopt;
        if (withSums)
        {
            const bool summed = sqlite3_column_type(statement, 3) == SQLITE_INTEGER;
            if (!value || !summed || sqlite3_column_int64(statement, 3) != stored::Checksum(key, *value))
            {
                MarkDamaged(result, SQLITE_CORRUPT,
                            "the value of key \"" + key + "\" does not match its checksum");
                continue;
            }
        }
        else if (!value)
        {
            // A file from before checksums: an odd row there was always skipped, and still is.
            Log::Warning(kTag, "ignoring unreadable value of key \"" + key + "\" (type \"" + typeName +
                                   "\") in " + file.string());
            continue;
        }
        result.rows.emplace_back(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE)
    {
        if (IsDamage(code))
            MarkDamaged(result, code, sqlite3_errmsg(db));
        else if (result.outcome == StoreReadResult::Outcome::Sound)
            result = {StoreReadResult::Outcome::Unavailable, {}, ErrorOf(db, code), false};
    }
    sqlite3_finalize(statement);
}

// Whether a write-ahead log with something in it lies beside the file.
bool HasJournal(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file.string() + "-wal", error);
    return !error && size > 0;
}

// "file:" and the path with every byte outside the unreserved set percent-encoded, so no character
// of a path can add a parameter of its own.
std::string ImmutableUri(const std::filesystem::path& file)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string())
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri + "?immutable=1";
}

// Whether the store's directory takes new files (the write-ahead log and its index are made there)
// and its disk has room to spare. Checked with the process's effective ids, as opening does.
bool HasRoomToWrite(const std::filesystem::path& file)
{
    constexpr unsigned long long kRoomBytes = 4ull << 20; // far beyond what one save can need
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk = {};
    return ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
           ::statvfs(dir.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) == 0 &&
           static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize >= kRoomBytes;
}

// Makes what was written to an open file durable; false when the disk refuses.
bool SyncFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// What the whole-file check says, "ok" when sound.
int Check(sqlite3* db, std::string& verdict)
{
    return RunSql(db, "PRAGMA integrity_check", &verdict);
}
} // namespace

bool StoreError::Transient() const
{
    switch (code & 0xff)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

bool StoreError::Unwritable() const
{
    switch (code & 0xff)
    {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

StoreReadResult StoreDatabase::Read(const std::filesystem::path& file)
{
    StoreReadResult result;
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ignored)))
        return result;
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code == SQLITE_OK)
        code = RunSql(db, "SELECT count(*) FROM sqlite_master");
    if (((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN) && !HasJournal(file))
    {
        // A file left in write-ahead-log mode needs its index file beside it even to be read, which a
        // read-only directory cannot hold. With no journal there is nothing beyond the file itself,
        // so it can be read as an unchanging file, exactly.
        sqlite3_close_v2(db);
        db = nullptr;
        code = sqlite3_open_v2(ImmutableUri(file).c_str(), &db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    }
    if (code == SQLITE_OK)
    {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A reader must never checkpoint: the file is not known to be sound yet.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string verdict;
        code = Check(db, verdict);
        if (code == SQLITE_OK && verdict != "ok")
            MarkDamaged(result, SQLITE_CORRUPT, verdict);
    }
    if (code != SQLITE_OK)
    {
        StoreError error = ErrorOf(db, code);
        sqlite3_close_v2(db);
        if (IsDamage(code))
            MarkDamaged(result, code, error.message);
        else
            result = {StoreReadResult::Outcome::Unavailable, {}, error, false};
        return result;
    }

    std::string version;
    code = RunSql(db, "PRAGMA user_version", &version);
    const int shape = TableShape(db, code);
    if (code != SQLITE_OK && !IsDamage(code))
        result = {StoreReadResult::Outcome::Unavailable, {}, ErrorOf(db, code), false};
    else if (code != SQLITE_OK || shape < 0)
        MarkDamaged(result, code != SQLITE_OK ? code : SQLITE_CORRUPT,
                    "the progress table has an unknown shape");
    else if (version == std::to_string(kFormat) && shape != 4)
        MarkDamaged(result, SQLITE_CORRUPT, "the progress table is missing or lost its checksums");
    if (result.outcome != StoreReadResult::Outcome::Unavailable && shape > 0)
    {
        result.legacy = shape == 3;
        ReadRows(db, shape == 4, file, result);
    }
    sqlite3_close_v2(db);
    return result;
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenForWriting(const std::filesystem::path& file,
                                                             StoreError& error)
{
    std::unique_ptr<StoreDatabase> database(new StoreDatabase());
    database->m_file = file;
    // Never through a link: the store writes only to a file of its own inside the data directory.
    const int code =
        sqlite3_open_v2(file.c_str(), &database->m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (database->m_db == nullptr)
    {
        error = {SQLITE_NOMEM, "out of memory"};
        return nullptr;
    }
    if (code != SQLITE_OK)
    {
        error = database->LastError(code);
        return nullptr;
    }
    sqlite3_extended_result_codes(database->m_db, 1);
    sqlite3_busy_timeout(database->m_db, kBusyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; the store must know it cannot save.
    if (sqlite3_db_readonly(database->m_db, "main") == 1)
    {
        error = {SQLITE_READONLY, "the file is write-protected"};
        return nullptr;
    }
    if (!database->Configure(error))
        return nullptr;
    return database;
}

StoreDatabase::~StoreDatabase()
{
    // Both calls accept null, so this also serves an Open that failed halfway. The statement goes
    // first, because close_v2 keeps a connection alive until its statements are finalized.
    sqlite3_finalize(m_upsert);
    sqlite3_close_v2(m_db);
}

StoreError StoreDatabase::LastError(int code) const
{
    return ErrorOf(m_db, code);
}

void StoreDatabase::SetBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

// Runs one statement to its end; firstRow receives the first column of its first row, if any.
bool StoreDatabase::Exec(const char* sql, StoreError& error, std::string* firstRow)
{
    const int code = RunSql(m_db, sql, firstRow);
    if (code == SQLITE_OK)
        return true;
    error = LastError(code);
    return false;
}

bool StoreDatabase::Configure(StoreError& error)
{
    std::string mode;
    if (!Exec("PRAGMA journal_mode=WAL", error, &mode) || !Exec("PRAGMA synchronous=NORMAL", error))
        return false;
    // Still safe against a kill (a commit is in the OS once it returns), only slower: keep going.
    if (mode != "wal")
        Log::Warning(kTag,
                     "cannot use a write-ahead log for " + m_file.string() + " (journal mode " + mode + ")");
    // The migration is a real write, so a file that cannot take one is found out here and not at
    // the player's first coin.
    return Migrate(error) && Prepare(kUpsert, m_upsert, error);
}

// A file from before checksums gains the sum column, every row its sum; rows that never loaded go.
bool StoreDatabase::Migrate(StoreError& error)
{
    int code = SQLITE_OK;
    const int shape = TableShape(m_db, code);
    if (code != SQLITE_OK)
    {
        error = LastError(code);
        return false;
    }
    std::string version;
    if (!Exec("PRAGMA user_version", error, &version))
        return false;
    // A file already in today's format needs no change. It is then only written to find out whether
    // it can be, and that write costs a start two disk syncs for the new log and two more to fold it
    // back in at the end; a writable directory on a disk with room answers the same question.
    if (shape == 4 && version == std::to_string(kFormat) && HasRoomToWrite(m_file))
        return true;
    if (!Exec("BEGIN IMMEDIATE", error))
        return false;
    bool ok = Exec(kCreateTable, error);
    if (ok && shape == 3)
    {
        ok = Exec("ALTER TABLE progress ADD COLUMN sum INTEGER", error);
        sqlite3_stmt* rows = nullptr;
        if (ok)
            ok = Prepare("SELECT key, type, value FROM progress", rows, error);
        StoreRows kept;
        std::vector<std::string> dropped;
        while (ok && (code = sqlite3_step(rows)) == SQLITE_ROW)
        {
            std::string key(ColumnBytes(rows, 0));
            const std::optional<StoreValueType> type = stored::ParseType(ColumnBytes(rows, 1));
            std::optional<StoreValue> value =
                type ? stored::Decode(*type, ReadColumn(rows, 2)) : std::nullopt;
            if (value)
                kept.emplace_back(std::move(key), std::move(*value));
            else
                dropped.push_back(std::move(key));
        }
        if (ok && code != SQLITE_DONE)
        {
            error = LastError(code);
            ok = false;
        }
        sqlite3_finalize(rows);
        if (ok)
            ok = Exec("DELETE FROM progress", error);
        if (ok)
        {
            ok = Prepare(kUpsert, m_upsert, error);
            for (std::size_t i = 0; ok && i < kept.size(); ++i)
                ok = Step(kept[i].first, kept[i].second, error);
            sqlite3_finalize(m_upsert);
            m_upsert = nullptr;
        }
        if (ok)
            Log::Info(kTag, "gave the " + std::to_string(kept.size()) + " values of " + m_file.string() +
                                " their checksums" +
                                (dropped.empty() ? ""
                                                 : "; dropped " + std::to_string(dropped.size()) +
                                                       " that could not be read"));
    }
    if (ok)
        ok = Exec(("PRAGMA user_version=" + std::to_string(kFormat)).c_str(), error);
    StoreError ignored;
    if (!ok || !Exec("COMMIT", error))
    {
        Exec("ROLLBACK", ignored);
        return false;
    }
    return true;
}

bool StoreDatabase::Prepare(const char* sql, sqlite3_stmt*& statement, StoreError& error)
{
    const int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code == SQLITE_OK)
        return true;
    error = LastError(code);
    return false;
}

bool StoreDatabase::Step(std::string_view key, const StoreValue& value, StoreError& error)
{
    int code = sqlite3_bind_text64(m_upsert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code == SQLITE_OK && !BindValue(m_upsert, key, value))
        code = SQLITE_ERROR;
    if (code == SQLITE_OK)
        code = sqlite3_step(m_upsert);
    // The error text belongs to the failed step; read it before reset, which may replace it.
    if (code != SQLITE_DONE)
        error = LastError(code);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return code == SQLITE_DONE;
}

bool StoreDatabase::Write(std::string_view key, const StoreValue& value, StoreError& error)
{
    return Step(key, value, error);
}

bool StoreDatabase::WriteAll(const StoreRows& rows, StoreError& error)
{
    if (!Exec("BEGIN IMMEDIATE", error))
        return false;
    bool ok = true;
    for (std::size_t i = 0; ok && i < rows.size(); ++i)
        ok = Step(rows[i].first, rows[i].second, error);
    StoreError ignored;
    if (!ok || !Exec("COMMIT", error))
    {
        Exec("ROLLBACK", ignored);
        return false;
    }
    return true;
}

// TRUNCATE waits for other connections up to the busy timeout. If they do not finish it fails with
// SQLITE_BUSY, and the committed rows stay readable in the log.
bool StoreDatabase::Checkpoint(StoreError& error)
{
    const int code = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    error = LastError(code);
    return false;
}

bool StoreDatabase::BackupTo(const std::filesystem::path& destination, StoreError& error)
{
    const std::filesystem::path partial(destination.string() + "-new");
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    sqlite3* copy = nullptr;
    int code = sqlite3_open_v2(partial.c_str(), &copy,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // A partial copy is thrown away, not rolled back, so it needs no journal and no sync of its own
    // steps: it is made durable once, whole, before it takes the copy's name.
    if (code == SQLITE_OK)
        code = RunSql(copy, "PRAGMA journal_mode=OFF");
    if (code == SQLITE_OK)
        code = RunSql(copy, "PRAGMA synchronous=OFF");
    if (code == SQLITE_OK)
    {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
        if (backup == nullptr)
            code = sqlite3_errcode(copy);
        else
        {
            code = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? finish : code;
        }
    }
    // The copy reads by itself, with no write-ahead log beside it, wherever it is moved to.
    if (code == SQLITE_OK)
        code = RunSql(copy, "PRAGMA journal_mode=DELETE");
    if (code != SQLITE_OK)
        error = ErrorOf(copy, code);
    sqlite3_close_v2(copy);
    if (code == SQLITE_OK && !SyncFile(partial))
    {
        code = SQLITE_IOERR_FSYNC;
        error = {code, "cannot write the copy to disk"};
    }
    if (code != SQLITE_OK)
    {
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(partial, destination, renameError);
    if (renameError)
    {
        error = {SQLITE_CANTOPEN, renameError.message()};
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

} // namespace engine
