// Opens a SQLite key-value file like the game's progress store, reads every row and exits: the
// least a headless start of the game can do.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bare_store_start FILE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &read, nullptr);
    long rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(read);
    sqlite3_close(db);
    return rows >= 0 ? 0 : 1;
}
