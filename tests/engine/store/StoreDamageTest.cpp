// The store under attack: damage at random offsets, a directory it may not write, a file it may
// not read, a lock held by someone else through the end, and a kill in the middle of a burst.
#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/store/ProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::ProgressStore;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;

namespace
{

// Level, tag and text must meet on one line, with the text matched as a substring. Tests that care
// about one step create their LogCapture just before it.
bool LoggedAt(const LogCapture& log, LogLevel level, std::string_view text)
{
    for (const auto& line : log.Lines())
    {
        if (line.level == level && line.tag == "store" && line.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Counts what was set aside, one entry for each main file. Journals moved along share the prefix
// and are skipped by their endings, so a count of 1 means that it happened once.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Permissions mean nothing to root, and CI runs as root: there the body runs in a child that has
// given up root for the unprivileged "nobody", in a directory of its own under the system's temporary
// directory (the build tree may sit where nobody cannot reach). body gets an empty directory.
void AsUnprivileged(const TempDir& tempDir, const std::function<void(const std::filesystem::path&)>& body)
{
    if (::geteuid() != 0)
    {
        body(tempDir / "data");
        return;
    }
    // mkdtemp replaces the X's in this very buffer, so it must be a writable string, and it names
    // the real directory only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir(pattern);
    // Done while still root, so that the child can create "data" inside once it has given its
    // rights away.
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The group goes first: once setuid has given up root, setgid would no longer be allowed.
        // Exit status 3 marks a failure here, apart from the 1 of a failed check.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // Failures are recorded in the child's own copy of the test state, which the parent cannot
        // see; the exit status carries them over. _exit also skips the cleanup of objects copied
        // from the parent, and for that reason the output is flushed by hand.
        body(dir / "data");
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // The result is kept and checked after the directory is removed, because a failed ASSERT would
    // return before the cleanup.
    const pid_t waited = ::waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    ASSERT_EQ(waited, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its output is above)";
}

using Values = std::map<std::string, int>;

// Reduces a store to a map that can be compared as a whole. A value that is not an int becomes -1,
// which no test here writes, so a damaged type shows up as a wrong number instead of an exception
// from std::get.
Values IntsOf(const ProgressStore& store)
{
    Values values;
    store.ForEach(
        [&values](std::string_view key, engine::StoreValueType type, const engine::StoreValue& value) {
            values[std::string(key)] =
                type == engine::StoreValueType::Int ? std::get<std::int32_t>(value) : -1;
        });
    return values;
}

// ---- Random damage ----------------------------------------------------------------------------------

// A store that has had a clean start (so a last good copy exists) and then newer writes on top:
// the copy holds `older`, the file holds `newer`.
struct DamageFixture
{
    // Key by key: key0 is 1000 in older and 5000 in newer, key1 is 1001 in both, Coins goes from
    // 4242 to 4343, and gems exists in newer alone.
    Values older, newer;
    std::string fileBytes, copyBytes;

    explicit DamageFixture(const TempDir& dir)
    {
        const auto file = dir / "progress.db";
        {
            auto store = ProgressStore::Open(file);
            for (int i = 0; i < 60; ++i)
                store->SetInt("key" + std::to_string(i), 1000 + i);
            store->SetInt("Coins", 4242);
        }
        auto store = ProgressStore::Open(file); // the clean start: the copy is taken now
        older = IntsOf(*store);
        // Touches 20 of the 60 keys, so the file and the copy agree on some and differ on others.
        for (int i = 0; i < 60; i += 3)
            store->SetInt("key" + std::to_string(i), 5000 + i);
        store->SetInt("Coins", 4343);
        store->SetInt("gems", 100);
        newer = IntsOf(*store);
        // Closed before the bytes are read, so that the writes are in the main file and not in a
        // journal that the fixture would miss.
        store->Close();
        store.reset();
        fileBytes = ReadFile(file);
        copyBytes = ReadFile(dir / "progress.db.last-good");
    }
};

// Each round damages a fresh image of the file in a way its seed decides, puts an intact copy next
// to it and opens the store. There are two acceptable outcomes: no notice and exactly the newest
// values, or a notice and values that can each be traced to the file or the copy.
TEST(StoreDamage, EveryRandomDamageIsDetectedAndRestoredOrHarmless)
{
    TempDir dir;
    const DamageFixture fixture(dir);
    ASSERT_FALSE(fixture.copyBytes.empty());
    int detected = 0;
    int harmless = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir caseDir;
        const auto file = caseDir / "progress.db";
        // The C++ standard fixes the output of mt19937, so a seed named in a failure gives the
        // same damage again for the same file bytes.
        std::mt19937 random(seed);
        std::string bytes = fixture.fileBytes;
        // Three kinds of damage, as disks and interrupted copies do it: bytes overwritten, bits
        // flipped, the end cut off.
        switch (seed % 3)
        {
        case 0:
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            break;
        case 1:
            // Flips exactly one bit, so this kind is a change each time; an overwritten byte above
            // may happen to get its old value.
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
            break;
        default:
            // Cuts off between 1 and 4096 bytes. The image must hold at least 4096, as the size is
            // unsigned and would wrap.
            bytes.resize(bytes.size() - 1 - random() % 4096);
            break;
        }
        WriteFile(file, bytes);
        WriteFile(caseDir / "progress.db.last-good", fixture.copyBytes);

        auto store = ProgressStore::Open(file);
        const Values loaded = IntsOf(*store);
        // No notice means that the store took the file as sound. That is allowed just when the
        // damage hit bytes that carry no value, so the whole map must equal the newest one.
        if (store->Notices().empty())
        {
            ++harmless;
            EXPECT_EQ(loaded, fixture.newer) << "undetected damage changed the values";
            continue;
        }
        ++detected;
        EXPECT_EQ(store->Notices(), std::vector<std::string>{ProgressStore::kNoticeRestored});
        // Each value is the newest one, or the last good copy's; never a third.
        for (const auto& [key, value] : fixture.newer)
        {
            // Going by the fixture, key0 may be 5000 or 1000 and key1 must be 1001. Only gems may
            // be absent, because the copy was taken before it was written.
            const auto found = loaded.find(key);
            const auto old = fixture.older.find(key);
            if (found == loaded.end())
                EXPECT_TRUE(old == fixture.older.end()) << key << " was in the copy";
            else
                EXPECT_TRUE(found->second == value ||
                            (old != fixture.older.end() && found->second == old->second))
                    << key << " = " << found->second;
        }
        // The loop above walks the known keys and does not notice additional ones; this limits the
        // total to the 62 of the fixture.
        EXPECT_EQ(loaded.size() <= fixture.newer.size(), true);
        const auto aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), bytes) << "set aside byte for byte";
        // The restored store is sound and takes writes.
        store->SetInt("Coins", 1);
        store.reset();
        // A second start without a notice shows that the restored values went into a sound file
        // and did not just live in memory.
        auto again = ProgressStore::Open(file);
        EXPECT_TRUE(again->Notices().empty());
        EXPECT_EQ(again->GetInt("Coins"), 1);
    }
    std::cout << detected << " damages detected and restored, " << harmless << " harmless\n";
    // If nothing had been detected, the restoring half of the test would never have run.
    EXPECT_GT(detected, 0);
}

TEST(StoreDamage, ADamagedStoreWithoutACopyKeepsWhatStillMatchesItsChecksum)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    {
        auto store = ProgressStore::Open(file);
        store->SetInt("Coins", 4242);
        store->SetInt("gems", 7);
    }
    // remove() reports a missing file by returning false and does not throw, so this works whether
    // or not a copy has been made by now.
    std::filesystem::remove(dir / "progress.db.last-good");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // Sets the value and nothing else in the row, so the stored checksum still belongs to 4242.
    ASSERT_EQ(
        sqlite3_exec(raw, "UPDATE progress SET value = 4096 WHERE key = 'Coins'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    LogCapture log;

    auto store = ProgressStore::Open(file);

    EXPECT_EQ(store->Notices(), std::vector<std::string>{ProgressStore::kNoticeDamagedLost});
    EXPECT_FALSE(store->HasKey("Coins")) << "a value that fails its checksum is never read as another value";
    // Each value is judged by its own checksum, so the bad Coins row does not take gems down with
    // it.
    EXPECT_EQ(store->GetInt("gems"), 7);
    EXPECT_TRUE(LoggedAt(log, LogLevel::Warning, "\"Coins\" does not match its checksum"));
    // Though gems was saved, the damaged file is still set aside whole.
    EXPECT_EQ(AsideFiles(file).size(), 1u);
}

// An emptied file reads as a sound empty store, and a start on it would have copied the emptiness
// over the last good copy too: both are damage whenever that copy holds values.
TEST(StoreDamage, AnEmptiedOrVanishedFileComesBackFromTheLastGoodCopy)
{
    const struct
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    } cases[] = {
        {"emptied", [](const std::filesystem::path& file) { WriteFile(file, ""); }},
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"removed with its journal",
         [](const std::filesystem::path& file)
         {
             std::filesystem::remove(file);
             std::filesystem::remove(file.string() + "-wal");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "progress.db";
        // The first start has no values to copy. The second finds Coins, copies it and then adds
        // gems, which the copy therefore lacks; that is why the checks below ask for Coins alone.
        ProgressStore::Open(file)->SetInt("Coins", 4242);
        ProgressStore::Open(file)->SetInt("gems", 7); // a clean start: the copy holds the coins
        // Runs after both stores above have closed, so no open connection still holds the file
        // that is emptied or removed.
        c.damage(file);

        auto store = ProgressStore::Open(file);
        EXPECT_EQ(store->Notices(), std::vector<std::string>{ProgressStore::kNoticeRestored});
        EXPECT_EQ(store->GetInt("Coins"), 4242);
        store.reset();
        auto again = ProgressStore::Open(file);
        EXPECT_TRUE(again->Notices().empty());
        EXPECT_EQ(again->GetInt("Coins"), 4242) << "the restored values are in the file";
        // The copy itself must still hold the coins: a start that took the empty file at its word
        // would have overwritten it.
        EXPECT_EQ(ProgressStore::Open(dir / "progress.db.last-good")->GetInt("Coins"), 4242);
    }
}

// ---- A store that cannot be written, or read ---------------------------------------------------------

TEST(StoreDamage, AStoreThatCannotBeWrittenIsShownAndItsChangesKeptUntilItCanBe)
{
    TempDir dir;
    AsUnprivileged(
        dir,
        [&](const std::filesystem::path& data)
        {
            std::filesystem::create_directories(data);
            const auto file = data / "progress.db";
            ProgressStore::Open(file)->SetInt("Coins", 4242);
            // The file keeps its own permissions. A directory without write permission is enough,
            // because SQLite has to create its journal files next to the database.
            ASSERT_EQ(::chmod(data.c_str(), 0555), 0); // a read-only directory, as on a read-only disk
            {
                LogCapture log;
                auto store = ProgressStore::Open(file);
                EXPECT_EQ(store->GetInt("Coins"), 4242) << "the saved progress shows";
                EXPECT_TRUE(store->IsReadOnly());
                EXPECT_EQ(store->Notices(), std::vector<std::string>{ProgressStore::kNoticeNotKept});
                store->SetInt("Coins", 4742);
                EXPECT_EQ(store->GetInt("Coins"), 4742);
                EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"Coins"})
                    << "never counted as saved";
                store->Flush();
                // A flush that could not write keeps the key on the list, so the change stays due
                // for the next attempt.
                EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"Coins"});

                ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
                store->Flush(); // writable again: the kept change goes in
                EXPECT_FALSE(store->IsReadOnly());
                EXPECT_TRUE(store->UnsavedKeys().empty());
                // A file that cannot be written is not a corrupt one and stays in its place.
                EXPECT_TRUE(AsideFiles(file).empty());
            }
            // Read by a new store, so 4742 has really reached the file.
            EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 4742);

            ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
            LogCapture log;
            {
                auto store = ProgressStore::Open(file);
                store->SetInt("gems", 3);
                // Close makes the last attempt and returns the keys that still did not go in, so
                // the caller can learn of the loss as well as the log.
                EXPECT_EQ(store->Close(), std::vector<std::string>{"gems"});
            }
            EXPECT_TRUE(LoggedAt(log, LogLevel::Error, "they are lost: \"gems\""));
            ::chmod(data.c_str(), 0755);
        });
}

TEST(StoreDamage, AFileItMayNotReadIsReportedAndLeftWhereItIs)
{
    TempDir dir;
    AsUnprivileged(dir,
                   [&](const std::filesystem::path& data)
                   {
                       std::filesystem::create_directories(data);
                       const auto file = data / "progress.db";
                       ProgressStore::Open(file)->SetInt("Coins", 4242);
                       // Taken while the file is readable, to compare with once the permissions
                       // are back.
                       const std::string bytes = ReadFile(file);
                       ASSERT_EQ(::chmod(file.c_str(), 0000), 0);
                       {
                           LogCapture log;
                           auto store = ProgressStore::Open(file);
                           EXPECT_FALSE(store->IsPersistent());
                           EXPECT_EQ(store->Notices(),
                                     std::vector<std::string>{ProgressStore::kNoticeUnreadable});
                           EXPECT_TRUE(LoggedAt(log, LogLevel::Error, file.string()));
                           // The store works from memory here, so this 1 must not reach the file,
                           // which has to show 4242 at the end.
                           store->SetInt("Coins", 1);
                       }
                       // What the file holds is unknown rather than bad, and moving it would hide
                       // progress that may be intact.
                       EXPECT_TRUE(AsideFiles(file).empty()) << "never set aside";
                       ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
                       // Compared before the next line opens a store, as that could change the
                       // file itself.
                       EXPECT_EQ(ReadFile(file), bytes);
                       EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 4242);
                   });
}

// ---- Refused writes -----------------------------------------------------------------------------------

TEST(StoreDamage, ARefusedWriteIsRetriedByTheNextWriteAndReportedLostIfItNeverGoesIn)
{
    TempDir dir;
    const auto file = dir / "progress.db";
    auto store = ProgressStore::Open(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Refused because the other connection holds the write lock. The value stays in memory and its
    // key is listed as unsaved.
    store->SetInt("Coins", 500);
    EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"Coins"});
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("gems", 1); // goes in, and takes the refused one with it
    EXPECT_TRUE(store->UnsavedKeys().empty());

    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The same refusal again, but this time the lock stays until after Close, so no later write
    // can take the value along.
    store->SetInt("Coins", 600);
    // Created after the refused write, so the line checked below comes from Close.
    LogCapture log;
    EXPECT_EQ(store->Close(), std::vector<std::string>{"Coins"});
    EXPECT_TRUE(LoggedAt(log, LogLevel::Error, "they are lost: \"Coins\""));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.reset();
    // The 500 went in together with gems; the 600 was reported lost and must not turn up later.
    EXPECT_EQ(ProgressStore::Open(file)->GetInt("Coins"), 500) << "the file holds what was saved, no more";
}

// ---- A kill in the middle of a burst -------------------------------------------------------------------

TEST(StoreDamage, AKillInTheMiddleOfABurstLeavesAnExactPrefixOfIt)
{
    // Far more writes than the largest killAfter, so the child is normally still writing when the
    // signal arrives.
    constexpr int kBurst = 20000;
    for (const int killAfter : {1, 300, 2500})
    {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " writes");
        TempDir dir;
        const auto file = dir / "progress.db";
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // Empties the output buffers so that the child does not inherit text waiting to be
        // printed.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            auto store = ProgressStore::Open(file);
            for (int i = 1; i <= kBurst; ++i)
            {
                // Key and value carry the same number, "w5" holding 5, so the parent can check any
                // entry without knowing how far the child got.
                store->SetInt("w" + std::to_string(i), i);
                if (i == killAfter && ::write(pipeEnds[1], "k", 1) != 1)
                    ::_exit(2);
            }
            ::_exit(0); // the burst was faster than the kill: no store closing, like a kill
        }
        ::close(pipeEnds[1]);
        char signal = 0;
        // Returns once write number killAfter is done, which is what allows the lower limit on the
        // count below. A child that died early gives 0 bytes and fails the test.
        ASSERT_EQ(::read(pipeEnds[0], &signal, 1), 1);
        ::kill(child, SIGKILL); // mid-burst: the child keeps writing until the signal lands
        ::close(pipeEnds[0]);
        int status = 0;
        // Waited for so that the child's locks are gone. Its status is not checked, since being
        // killed and finishing the burst are both fine.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        auto store = ProgressStore::Open(file);
        EXPECT_TRUE(store->Notices().empty());
        const Values values = IntsOf(*store);
        // With n entries in the store, w1 to wn must all be there. If 302 are found after a kill
        // at 300, those are w1 to w302; a gap would leave one of these names missing, because the
        // count leaves no room for it.
        const int kept = static_cast<int>(values.size());
        EXPECT_GE(kept, killAfter) << "every write that returned is kept";
        for (int i = 1; i <= kept; ++i)
        {
            const auto found = values.find("w" + std::to_string(i));
            ASSERT_TRUE(found != values.end() && found->second == i) << "not a prefix: w" << i;
        }
    }
}

} // namespace
