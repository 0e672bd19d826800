// Costs of the progress store: a read (served from memory, meant to stay well under 100 ns), a write
// (one committed SQLite statement) and, for comparison, the same insert-or-replace on bare SQLite with
// the same pragmas and schema, measured in the same run on the same machine.
#include "engine/store/ProgressStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

// Counts heap allocations, so the read benchmarks can show that an int or float read makes none.
namespace
{
std::atomic<long> g_allocations{0};
}

// Kept out of line: inlined, GCC pairs the malloc with a delete-expression and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{

// Allocations per iteration of the timed loop, as a counter beside the time.
class AllocationCounter
{
public:
    AllocationCounter() : m_start(g_allocations.load()) {}
    void Report(benchmark::State& state) const
    {
        state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(g_allocations.load() - m_start),
                                                         benchmark::Counter::kAvgIterations);
    }

private:
    long m_start;
};

// A store file in a fresh directory, removed when the benchmark ends.
class BenchFile
{
public:
    explicit BenchFile(const char* name)
        : m_dir(std::filesystem::temp_directory_path() /
                ("kerbside-store-bench-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~BenchFile() { std::filesystem::remove_all(m_dir); }
    std::filesystem::path File() const { return m_dir / "progress.db"; }

private:
    std::filesystem::path m_dir;
};

// About as many keys as the game keeps, so the map has its real size.
void FillLikeTheGame(engine::ProgressStore& store)
{
    for (int i = 0; i < 80; ++i)
        store.SetInt("Key" + std::to_string(i), i);
    store.SetInt("CurrentLevel", 12);
    store.SetInt("NightUnlockedLevels", 7); // longer than a std::string's inline buffer
    store.SetFloat("CarTurningAngle", 30.f);
    store.SetString("GameWin", "true");
}

void StoreReadInt(benchmark::State& state)
{
    BenchFile file("read-int");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("CurrentLevel", 1));
    allocations.Report(state);
}
BENCHMARK(StoreReadInt);

void StoreReadIntLongKey(benchmark::State& state)
{
    BenchFile file("read-int-long");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("NightUnlockedLevels", 1));
    allocations.Report(state);
}
BENCHMARK(StoreReadIntLongKey);

void StoreReadFloat(benchmark::State& state)
{
    BenchFile file("read-float");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetFloat("CarTurningAngle", 30.f));
    allocations.Report(state);
}
BENCHMARK(StoreReadFloat);

void StoreReadAbsent(benchmark::State& state)
{
    BenchFile file("read-absent");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("NoHitUnlockedLevels", 1));
    allocations.Report(state);
}
BENCHMARK(StoreReadAbsent);

void StoreReadString(benchmark::State& state)
{
    BenchFile file("read-string");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString("GameWin"));
}
BENCHMARK(StoreReadString);

void StoreWriteInt(benchmark::State& state)
{
    BenchFile file("write-int");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    int coins = 0;
    for (auto _ : state)
        store->SetInt("Coins", ++coins);
}
BENCHMARK(StoreWriteInt);

void StoreWriteString(benchmark::State& state)
{
    BenchFile file("write-string");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    bool on = false;
    for (auto _ : state)
        store->SetString("GameWin", (on = !on) ? "true" : "false");
}
BENCHMARK(StoreWriteString);

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void BareSqliteUpsertInt(benchmark::State& state)
{
    BenchFile file("bare-sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open(file.File().c_str(), &db) != SQLITE_OK)
        std::abort();
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    Exec(db,
         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO progress (key, type, value) VALUES (?1, ?2, ?3)", -1,
                       SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    int coins = 0;
    for (auto _ : state)
    {
        sqlite3_bind_text(upsert, 1, "Coins", 5, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, ++coins);
        if (sqlite3_step(upsert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BareSqliteUpsertInt);

void StoreFlush(benchmark::State& state)
{
    BenchFile file("flush");
    auto store = engine::ProgressStore::Open(file.File());
    FillLikeTheGame(*store);
    int coins = 0;
    for (auto _ : state)
    {
        store->SetInt("Coins", ++coins);
        store->Flush();
    }
}
BENCHMARK(StoreFlush);

} // namespace

BENCHMARK_MAIN();
