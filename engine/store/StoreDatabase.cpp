/*
 * Keeps typed key/value rows in one SQLite table, reading them once while opening and then taking
 * single-row writes. Open runs the sequence: get a handle, Configure the journal, check, table and
 * upsert, then LoadAll, which passes each readable row to the caller's sink. A failure on the way
 * destroys the half-built object and returns null with error filled. Write reuses one prepared
 * statement, so bind, step, read the error, reset and clear must stay in that order. The free
 * helpers for reading and binding must agree on type names and on the stored form of a NaN.
 */
#include "engine/store/StoreDatabase.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{
constexpr const char* kTag = "store";

// A long wait would stall a frame; a short one lets a tool reading the file (sqlite3 shell) finish.
constexpr int kBusyTimeoutMs = 250;

// The value column has no declared type, so SQLite keeps the storage class that was bound, and
// ReadValue relies on that when it checks the kind. IF NOT EXISTS leaves an existing table as it
// is: editing this text does not alter files already created.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS progress ("
                                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value"
                                     ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM progress";
// Parameters count from 1 but result columns from 0, so value is parameter 3 in BindValue and
// column 2 in ReadValue.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO progress (key, type, value) VALUES (?1, ?2, ?3)";

// The view points into memory SQLite owns, which goes away with the next step or finalize, so
// callers copy what they keep. The text call comes first because it may convert the value, and the
// byte count must be that of the converted text. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Compares with the same names BindValue writes. A new StoreValueType must be added to this list,
// or its rows would be skipped at load.
std::optional<StoreValueType> ParseType(std::string_view name)
{
    for (StoreValueType type : {StoreValueType::Int, StoreValueType::Float, StoreValueType::String})
    {
        if (StoreValueTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

// SQLite turns a bound NaN into NULL, so a NaN float is kept as its four bytes; every other float,
// infinities and -0.0 included, is an ordinary REAL that the sqlite3 shell shows as a number.
std::optional<StoreValue> ReadFloat(sqlite3_stmt* statement)
{
    switch (sqlite3_column_type(statement, 2))
    {
    case SQLITE_FLOAT:
    // The untyped column can hold a whole number as INTEGER, for instance after an edit in a
    // shell; 3 then loads as 3.0f.
    case SQLITE_INTEGER:
        return static_cast<float>(sqlite3_column_double(statement, 2));
    case SQLITE_BLOB:
        if (sqlite3_column_bytes(statement, 2) == sizeof(float))
        {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 2));
            std::uint32_t bits = 0;
            // Starts at the last byte because BindValue stores the lowest first: 00 00 C0 7F
            // becomes 0x7FC00000.
            for (int i = 3; i >= 0; --i)
                bits = (bits << 8) | bytes[i];
            return std::bit_cast<float>(bits);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<StoreValue> ReadValue(sqlite3_stmt* statement, StoreValueType type)
{
    // Taken before ColumnText runs on the value, since the reported type is undefined once SQLite
    // has converted it.
    const int kind = sqlite3_column_type(statement, 2);
    switch (type)
    {
    case StoreValueType::Int: {
        if (kind != SQLITE_INTEGER)
            return std::nullopt;
        const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        // SQLite integers have 64 bits: 2147483648 is one past the int32 maximum and is refused,
        // where the cast alone would turn it into -2147483648.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    case StoreValueType::Float:
        return ReadFloat(statement);
    case StoreValueType::String:
        if (kind != SQLITE_TEXT && kind != SQLITE_BLOB)
            return std::nullopt;
        return std::string(ColumnText(statement, 2));
    }
    return std::nullopt;
}

// Fills parameters 2 and 3. SQLITE_STATIC makes SQLite keep the pointer instead of copying, so
// value must outlive the step; Write clears the bindings before it returns.
bool BindValue(sqlite3_stmt* statement, const StoreValue& value)
{
    // The variant index doubles as the enum value, so the alternatives of StoreValue and the
    // enumerators of StoreValueType must keep the same order.
    const auto type = static_cast<StoreValueType>(value.index());
    const std::string_view typeName = StoreValueTypeName(type);
    if (sqlite3_bind_text(statement, 2, typeName.data(), static_cast<int>(typeName.size()), SQLITE_STATIC) !=
        SQLITE_OK)
        return false;
    switch (type)
    {
    case StoreValueType::Int:
        return sqlite3_bind_int(statement, 3, std::get<std::int32_t>(value)) == SQLITE_OK;
    case StoreValueType::Float: {
        const float number = std::get<float>(value);
        if (!std::isnan(number))
            return sqlite3_bind_double(statement, 3, number) == SQLITE_OK;
        // Little-endian, so the file means the same on every machine.
        const auto bits = std::bit_cast<std::uint32_t>(number);
        const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        // The array dies on return, before Write steps the statement, so SQLite has to take its
        // own copy.
        return sqlite3_bind_blob(statement, 3, bytes, sizeof bytes, SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case StoreValueType::String: {
        const std::string& text = std::get<std::string>(value);
        return sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }
    }
    return false;
}
} // namespace

bool StoreError::Transient() const
{
    // Extended result codes carry the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::filesystem::path& file, const RowSink& sink,
                                                   StoreError& error)
{
    std::unique_ptr<StoreDatabase> database(new StoreDatabase());
    database->m_file = file;
    const int code = sqlite3_open_v2(file.c_str(), &database->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                     nullptr);
    if (database->m_db == nullptr)
    {
        error = {code, "out of memory"};
        return nullptr;
    }
    if (code != SQLITE_OK)
    {
        // The message is copied out of the handle before the unique_ptr closes it on return.
        error = database->LastError(code);
        return nullptr;
    }
    sqlite3_extended_result_codes(database->m_db, 1);
    sqlite3_busy_timeout(database->m_db, kBusyTimeoutMs);
    // Until the file has proved readable, closing must not checkpoint into it or delete its journal:
    // a file that gets set aside keeps exactly the bytes it had.
    sqlite3_db_config(database->m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (!database->Configure(error) || !database->LoadAll(sink, error))
        return nullptr;
    sqlite3_db_config(database->m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
    return {code, m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)};
}

// Runs one statement to its end; firstRow receives the first column of its first row, if any.
bool StoreDatabase::Exec(const char* sql, StoreError& error, std::string* firstRow)
{
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(sql, statement, error))
        return false;
    int code = SQLITE_OK;
    bool first = true;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        if (first && firstRow != nullptr)
            *firstRow = std::string(ColumnText(statement, 0));
        first = false;
    }
    sqlite3_finalize(statement);
    if (code == SQLITE_DONE)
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
        Log::Warning(kTag, "cannot use a write-ahead log for " + m_file.string() + " (journal mode " + mode + ")");
    // quick_check before trusting the rows: a damaged page should set the file aside, not half-load it.
    std::string check;
    if (!Exec("PRAGMA quick_check", error, &check))
        return false;
    if (check != "ok")
    {
        error = {SQLITE_CORRUPT, check};
        return false;
    }
    // Preparing the upsert resolves the table name, so the table must exist by then.
    return Exec(kCreateTable, error) && Prepare(kUpsert, m_upsert, error);
}

bool StoreDatabase::Prepare(const char* sql, sqlite3_stmt*& statement, StoreError& error)
{
    const int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code == SQLITE_OK)
        return true;
    error = LastError(code);
    return false;
}

bool StoreDatabase::LoadAll(const RowSink& sink, StoreError& error)
{
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(kSelectAll, statement, error))
        return false;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        std::string key(ColumnText(statement, 0));
        const std::string_view typeName = ColumnText(statement, 1);
        const std::optional<StoreValueType> type = ParseType(typeName);
        std::optional<StoreValue> value = type ? ReadValue(statement, *type) : std::nullopt;
        if (!value)
        {
            Log::Warning(kTag, "ignoring unreadable value of key \"" + key + "\" (type \"" + std::string(typeName) +
                                   "\") in " + m_file.string());
            // One bad row does not stop the load; it stays in the table until a Write to the same
            // key replaces it.
            continue;
        }
        sink(std::move(key), std::move(*value));
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, so only SQLITE_DONE proves that the rows were read to the
    // end; sink may have received some of them before a failure.
    if (code == SQLITE_DONE)
        return true;
    error = LastError(code);
    return false;
}

bool StoreDatabase::Write(std::string_view key, const StoreValue& value, StoreError& error)
{
    int code = sqlite3_bind_text64(m_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    // BindValue reports only success or failure, so a plain SQLITE_ERROR stands in for its code
    // and the step is skipped.
    if (code == SQLITE_OK && !BindValue(m_upsert, value))
        code = SQLITE_ERROR;
    if (code == SQLITE_OK)
        code = sqlite3_step(m_upsert);
    // The error text belongs to the failed step; read it before reset, which may replace it.
    if (code != SQLITE_DONE)
        error = LastError(code);
    // Needed after a failure too: a statement that was stepped and not reset refuses new bindings.
    // Reset keeps the old bindings, so the clear is what drops the pointers to key and value.
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return code == SQLITE_DONE;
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

} // namespace engine
