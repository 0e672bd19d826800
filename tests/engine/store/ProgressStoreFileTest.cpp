// The store's file: what survives a restart or a kill, and what happens when the file is bad.
#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/store/ProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::ProgressStore;
using engine::StoreValueType;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;

namespace
{

// Files that sit next to the store file and are named after it ("progress.db.corrupt-...").
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& file, std::string_view tail = "")
{
    std::vector<std::filesystem::path> found;
    // For "progress.db" this is "progress.db.corrupt-", so neither the live "progress.db-wal" nor
    // "progress.db.last-good" is counted.
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        // The size check has to come first: both sizes are unsigned, so for a name shorter than
        // the tail the subtraction would wrap to a huge offset and compare() would throw.
        const bool hasTail =
            name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        const bool isCompanion = name.ends_with("-wal") || name.ends_with("-shm");
        // Without a tail the journals that moved along are left out, so one file set aside counts
        // as one entry. With a tail the ending alone decides, which lets a caller ask for the
        // "-wal" companions themselves.
        if (name.starts_with(prefix) && (tail.empty() ? !isCompanion : hasTail))
            found.push_back(entry.path());
    }
    return found;
}

// Level, tag and text must all be found on the same line. The text is matched as a substring, so
// callers pass just the part that matters, such as a path or a key in quotes.
bool LoggedAt(const LogCapture& log, LogLevel level, std::string_view text)
{
    for (const auto& line : log.Lines())
    {
        if (line.level == level && line.tag == "store" && line.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Works on the file through a plain SQLite connection, past ProgressStore, so rows can be put in
// or altered without the store noticing. The store should be closed first. It has to return void
// because ASSERT_EQ leaves the function with a bare return.
void ExecRaw(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT rather than ASSERT, so that the message is freed and the connection closed after a
    // failed statement too. On success error stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every kind of value, including the ones a careless file format would mangle.
void WriteAllKinds(ProgressStore& store)
{
    store.SetInt("Coins", 10000);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("Music", 0.4f);
    // Compares equal to 0.f, so ExpectAllKinds has to look at the sign bit to tell whether the
    // minus was kept.
    store.SetFloat("negzero", -0.f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("denormal", std::numeric_limits<float>::denorm_min());
    store.SetString("APPID", "ca-app-pub \xc3\xa9");
    store.SetString("empty", "");
    // The length is given because a view made from the bare literal would end at the NUL and store
    // just "a".
    store.SetString("nul", std::string_view("a\0b", 3));
    // Digits in a string must come back as a string; ExpectAllKinds asks for the type as well.
    store.SetString("numeric", "42");
    // "Sound" and "sound" differ in case alone and must stay two entries, while "Sound" itself
    // goes from int to string two lines down.
    store.SetInt("Sound", 1);
    store.SetFloat("sound", 0.5f);
    store.SetString("Sound", "replaced"); // the last write wins, in memory and in the file
}

// The counterpart of WriteAllKinds: a key added or changed there needs its line here. The checks
// are exact, with no tolerance for floats, so a value that went through a rounded text form would
// fail.
void ExpectAllKinds(const ProgressStore& store)
{
    EXPECT_EQ(store.GetInt("Coins"), 10000);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    // The type is asked for separately because the getters convert between the numeric types, so a
    // right-looking number does not prove that it is still a float.
    EXPECT_EQ(store.TypeOf("Music"), StoreValueType::Float);
    EXPECT_EQ(store.GetFloat("Music"), 0.4f);
    // The default 1.f has a clear sign bit, so a missing key fails here just as a lost minus does.
    EXPECT_TRUE(std::signbit(store.GetFloat("negzero", 1.f)));
    EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetString("APPID"), "ca-app-pub \xc3\xa9");
    EXPECT_TRUE(store.HasKey("empty"));
    // The default "d" tells a stored empty string from a missing key, which would give "d".
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.TypeOf("numeric"), StoreValueType::String);
    EXPECT_EQ(store.GetString("Sound"), "replaced");
    EXPECT_EQ(store.GetFloat("sound"), 0.5f);
}

// The inner block destroys the first store before the second one opens, and Flush is not called in
// between. The second store therefore has nothing but the files to read from.
TEST(ProgressStoreFile, EveryValueSurvivesARestartWithoutFlush)
{
    TempDir dir;
    const auto file = dir / "nested/data/progress.db"; // directories are created as needed
    {
        auto store = ProgressStore::Open(file);
        // A store that had fallen back to memory would lose its values at the end of the block, so
        // the test stops here with the real cause.
        ASSERT_TRUE(store->IsPersistent());
        WriteAllKinds(*store);
    }
    auto reopened = ProgressStore::Open(file);
    ExpectAllKinds(*reopened);
}

// The child writes, reports through a pipe and then sleeps; the parent kills it with SIGKILL,
// which a process cannot catch. No destructor or exit handler of the child runs, so what the
// parent finds is what the single Set calls had already put into the files. This covers the death
// of the process, not a loss of power.
TEST(ProgressStoreFile, AWriteSurvivesAKillRightAfterItReturns)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The parent opens no store before this point, because an SQLite connection must not be
    // carried across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        auto store = ProgressStore::Open(file);
        WriteAllKinds(*store);
        // Sent after WriteAllKinds has returned, so the byte tells the parent that each write is
        // finished and the kill may come.
        const char done = 'w';
        if (::write(pipeEnds[1], &done, 1) != 1)
            ::_exit(2);
        for (;;)
            ::pause(); // never closes the store: only the kill ends this process
    }
    ::close(pipeEnds[1]);
    char signal = 0;
    // Blocks until the child reports. If the child dies first, read() returns 0 and the test fails
    // instead of hanging; that works because the parent has closed its own writing end above,
    // leaving the child's as the last one.
    ASSERT_EQ(::read(pipeEnds[0], &signal, 1), 1);
    ::close(pipeEnds[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // The child must be gone before the file is opened again, since its locks last as long as it
    // does.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child ended by the signal and did not leave by itself through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto reopened = ProgressStore::Open(file);
    ExpectAllKinds(*reopened);
}

// A returning player's start reads the store and its last good copy and writes neither when nothing
// changed; once something has changed, the next start copies it.
TEST(ProgressStoreFile, AStartThatChangesNothingWritesNothingAndAChangeIsCopiedAtTheNextStart)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    const auto copy = dir / "progress.db.last-good";
    // The inode shows whether the copy is still the same file. A copy replaced by a new file with
    // equal bytes would pass a comparison of contents.
    auto copyInode = [&]
    {
        struct stat info = {};
        EXPECT_EQ(::stat(copy.c_str(), &info), 0);
        return info.st_ino;
    };
    // The returned pointer is a temporary, so the store closes at the end of the statement, before
    // the next line opens the file again. Other tests here use the same form.
    ProgressStore::Open(file)->SetInt("Coins", 10);
    ProgressStore::Open(file).reset(); // the first start with a value takes the copy
    // The baseline is taken after the start that makes the copy; taken earlier, there would be no
    // copy to compare with.
    const std::string fileBytes = ReadFile(file);
    const std::string copyBytes = ReadFile(copy);
    const auto inode = copyInode();
    for (int start = 0; start < 2; ++start)
    {
        auto store = ProgressStore::Open(file);
        EXPECT_EQ(store->GetInt("Coins"), 10);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->IsReadOnly());
    }
    EXPECT_EQ(ReadFile(file), fileBytes);
    EXPECT_EQ(ReadFile(copy), copyBytes);
    EXPECT_EQ(copyInode(), inode) << "the copy was not made again";

    // The start in this line still finds 10, which the copy already holds, and 20 is written after
    // it. The copy therefore reads 10 on the next line and 20 once the following Open has run.
    ProgressStore::Open(file)->SetInt("Coins", 20);
    // The copy is a complete store file of its own, so it can be opened like one.
    EXPECT_EQ(ProgressStore::Open(copy)->GetInt("Coins"), 10) << "a copy is only taken at a start";
    ProgressStore::Open(file).reset();
    EXPECT_EQ(ProgressStore::Open(copy)->GetInt("Coins"), 20);
}

TEST(ProgressStoreFile, FlushKeepsEverythingAndEmptiesTheJournal)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = ProgressStore::Open(file);
    WriteAllKinds(*store);
    store->Flush();
    // Must be checked while the store is open, because SQLite normally deletes the journal when
    // the last connection closes. file_size throws for a missing file, so this asks for a journal
    // that exists and has been cut to zero bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "progress.db-wal"), 0u);
    // Checked twice: here against the values in memory after the flush, and below against what a
    // new store reads from the file.
    ExpectAllKinds(*store);
    store.reset();
    ExpectAllKinds(*ProgressStore::Open(file));
}

// SQLite takes ":memory:" and, where URI names are enabled, "file:...?mode=memory" as databases
// without a file. A store that handed such names on unchanged would lose the coins between the two
// opens.
TEST(ProgressStoreFile, NamesSQLiteWouldReadSpeciallyAreOrdinaryFiles)
{
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The names must stay relative to keep their special look, so the working directory moves into
    // the temporary one. It belongs to the whole process and has to be put back at the end.
    std::filesystem::current_path(dir.Path());
    for (const char* name : {":memory:", "file:progress.db?mode=memory"})
    {
        SCOPED_TRACE(name);
        ProgressStore::Open(name)->SetInt("Coins", 9);
        EXPECT_EQ(ProgressStore::Open(name)->GetInt("Coins"), 9);
        // The file must carry the literal name, question mark included.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / name));
    }
    std::filesystem::current_path(previous);
}

// Builds a real store and spoils it from byte 4096 on. The 400 values of 100 characters make more
// than 40000 bytes, so plenty of pages lie behind the first. As the start of the file is intact it
// still looks like a database, and the damage shows further in.
std::string DamagedDatabase(const std::filesystem::path& file)
{
    {
        auto store = ProgressStore::Open(file);
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    }
    // Read after the block above has closed the store, since until then recent writes may sit in
    // the journal and be missing from the main file.
    std::string bytes = ReadFile(file);
    // Keep the header page, wipe the pages of the table behind it.
    for (std::size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

TEST(ProgressStoreFile, ACorruptFileIsSetAsideWithItsJournalAndANewOneStarts)
{
    TempDir dir;
    // Built in a directory apart from those of the cases, so that files the scratch store leaves
    // beside itself do not mix with theirs.
    const auto scratch = dir / "scratch.db";
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", std::string("this is not a database, only some bytes\n") + std::string(5000, '\x7f')},
        {"damaged pages", DamagedDatabase(scratch)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case keeps the count of set-aside files at one, and there is
        // no last good copy that could bring values back.
        TempDir caseDir;
        const auto file = caseDir / "progress.db";
        WriteFile(file, c.bytes);
        // Left in place, this journal would lie next to the new database under the very name
        // SQLite looks for.
        WriteFile(caseDir / "progress.db-wal", "stale journal");
        LogCapture log;

        auto store = ProgressStore::Open(file);

        EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, file.string())) << "the warning names the file";
        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the original bytes are kept";
        // The journal's new name is that of the set-aside file plus "-wal", so the two still
        // belong together by SQLite's naming.
        EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "stale journal");
        EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, aside[0].string())) << "the warning says where it went";

        EXPECT_TRUE(store->IsPersistent());
        // "key1" was among the values of the damaged case. The new store starts empty instead of
        // salvaging it.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("Coins", 77);
        store.reset();
        EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 77);
        // The Open on the line before would have set the new file aside as well, had it been bad,
        // and the count would be 2.
        EXPECT_EQ(AsideFiles(file).size(), 1u) << "the new file is healthy";
    }
}

// SQLite reads a file of zero bytes as an empty database. No last good copy lies beside it here;
// with one that holds values the same empty file counts as damage, as StoreDamageTest.cpp checks.
TEST(ProgressStoreFile, AnEmptyFileIsAnEmptyStoreNotACorruptOne)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    WriteFile(file, "");
    auto store = ProgressStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(AsideFiles(file).empty());
}

TEST(ProgressStoreFile, ADirectoryInThePlaceOfTheFileIsSetAside)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    std::filesystem::create_directories(file);
    // Found again under the new name below, which shows that the directory was moved with its
    // contents and not emptied or deleted.
    WriteFile(file / "keep.txt", "player's stuff");
    LogCapture log;

    auto store = ProgressStore::Open(file);

    EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, file.string()));
    const auto aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0] / "keep.txt"), "player's stuff");
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("Coins", 5);
    store.reset();
    EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 5);
}

// A link in the store's place would have the game write wherever it points. A symbolic link is set
// aside like a directory and what it points to is not even read; a hard link's values are kept, but
// go on in a file of the store's own. Either way the other name keeps exactly what it held.
TEST(ProgressStoreFile, ALinkInThePlaceOfTheFileIsNeverWrittenThrough)
{
    using Path = std::filesystem::path;
    const struct
    {
        const char* kind;
        void (*link)(const Path& target, const Path& link);
        // 0 is the default of GetInt: the symbolic link's target holds 7 but is not read. The hard
        // link's 7 is carried over.
        int coinsRead;      ///< what the store reads at its first open
        const char* logged; ///< the warning that names the link
    } cases[] = {
        {"symbolic", [](const Path& t, const Path& l) { std::filesystem::create_symlink(t, l); }, 0,
         "symbolic link"},
        {"hard", [](const Path& t, const Path& l) { std::filesystem::create_hard_link(t, l); }, 7,
         "hard link"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        std::filesystem::create_directories(dir / "outside");
        const auto other = dir / "outside" / "other.db";
        // The other file is a sound store, so reading 0 through the symbolic link cannot be put
        // down to a file that would not open.
        ProgressStore::Open(other)->SetInt("Coins", 7);
        const std::string before = ReadFile(other);
        const auto file = dir / "progress.db";
        c.link(other, file);
        LogCapture log;

        auto store = ProgressStore::Open(file);

        EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, c.logged));
        EXPECT_EQ(store->GetInt("Coins"), c.coinsRead);
        store->SetInt("Coins", 9);
        store.reset();
        // Compared after the write of 9 and after closing, so a write that reached the other name
        // late, through the journal, would show too.
        EXPECT_EQ(ReadFile(other), before);
        // symlink_status looks at the entry itself. Following the link would report a regular file
        // even if the link were still there.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        // A file still shared with other.db would count 2.
        EXPECT_EQ(std::filesystem::hard_link_count(file), 1u);
        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        // What was set aside is the link itself for the symbolic case and a regular file for the
        // hard one.
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(aside[0])),
                  std::string_view(c.kind) == "symbolic");
        EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 9);
    }
}

// The path leads through a regular file, so its directories cannot be created by any user, root
// included. The test therefore needs no change of permissions.
TEST(ProgressStoreFile, WithNoUsablePathTheStoreWorksFromMemory)
{
    TempDir dir;
    WriteFile(dir / "blocker", "a file where a directory should be");
    const auto file = dir / "blocker/data/progress.db";
    LogCapture log;

    auto store = ProgressStore::Open(file);

    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(LoggedAt(log, LogLevel::Error, file.string()));
    store->SetInt("Coins", 12);
    store->SetString("APPID", "x");
    // With no file behind it, Flush has nowhere to write and must leave the values in memory as
    // they are.
    store->Flush();
    EXPECT_EQ(store->GetInt("Coins"), 12);
    EXPECT_EQ(store->GetString("APPID"), "x");
    EXPECT_EQ(ReadFile(dir / "blocker"), "a file where a directory should be");
}

TEST(ProgressStoreFile, ARefusedWriteIsLoggedKeptInMemoryAndSavedByTheNextFlush)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = ProgressStore::Open(file);
    // Saved before the lock is taken, so the last check tells the two outcomes apart: 1 would mean
    // that the refused write was lost, 500 that Flush brought it in.
    store->SetInt("Coins", 1);

    // Another connection holding the write lock makes the store's write fail once its wait runs out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing any data, so the ROLLBACK
    // below gives it back and leaves nothing behind.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetInt("Coins", 500);
        EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, "\"Coins\""));
    }
    EXPECT_EQ(store->GetInt("Coins"), 500);
    // The lock has to go before Flush, which would otherwise be refused in the same way.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store->Flush();
    store.reset();
    EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 500);
}

// A store from before values carried checksums: it opens with its values, nonsense rows are skipped
// as they always were, and it is given its checksums once, so later damage is caught.
TEST(ProgressStoreFile, AStoreFromBeforeChecksumsOpensAndIsMigrated)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    // The table has no column for checksums. Three rows are good and four are not: text in an int,
    // an unknown type, 1099511627776 (2 to the power of 40, beyond a 32-bit int) and a NULL float.
    ExecRaw(
        file,
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO progress VALUES ('Good', 'int', 3), ('Music', 'float', 0.5), ('APPID', 'string', 'x'),"
        " ('Text', 'int', 'seven'), ('Odd', 'bool', 1), ('Big', 'int', 1099511627776),"
        " ('Null', 'float', NULL)");
    {
        LogCapture log;
        auto store = ProgressStore::Open(file);
        EXPECT_EQ(store->GetInt("Good"), 3);
        EXPECT_EQ(store->GetFloat("Music"), 0.5f);
        EXPECT_EQ(store->GetString("APPID"), "x");
        for (const char* key : {"Text", "Odd", "Big", "Null"})
        {
            EXPECT_FALSE(store->HasKey(key)) << key;
            EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, std::string("\"") + key + "\"")) << key;
        }
        EXPECT_TRUE(AsideFiles(file).empty()) << "a few bad rows do not condemn an old file";
        EXPECT_TRUE(store->Notices().empty());
        // Moves Good from 3 to 4, so the checks below can tell a value written after the migration
        // from the original one.
        store->SetInt("Good", 4);
    }
    // This start finds the changed store in order and takes the copy, now with Good at 4, that the
    // last part of the test depends on.
    auto reopened = ProgressStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Good"), 4);
    EXPECT_EQ(reopened->GetString("APPID"), "x");
    EXPECT_TRUE(reopened->Notices().empty());
    reopened.reset();
    // Now a value changed behind the store's back no longer passes for a real one.
    ExecRaw(file, "UPDATE progress SET value = 4096 WHERE key = 'Good'");
    // The raw UPDATE set the value and left the checksum that belongs to 4, so 4096 no longer
    // matches. The store then turns to the copy and reports that it did.
    auto restored = ProgressStore::Open(file);
    EXPECT_EQ(restored->Notices(), std::vector<std::string>{ProgressStore::kNoticeRestored});
    EXPECT_EQ(restored->GetInt("Good"), 4)
        << "from the copy taken when the migrated file last opened cleanly";
}

} // namespace
