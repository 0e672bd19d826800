// Stored counters and balances at the ends of the int range: a win, a clear, a skip or a doubling
// must hold them at the end instead of wrapping, and an impossible level number must not run any
// arithmetic past the range (the sanitizer run shows a signed overflow as an error).
#include "LevelWorld.h"

#include "progress/CashManager.h"
#include "progress/Ranks.h"
#include "progress/Saturating.h"

#include <limits>

namespace kerbside::test
{
namespace
{
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(StoredValueLimits, WinsAndClearsHoldBalancesAndCountersAtTheTop)
{
    LevelWorld world;
    world.Set(keys::Mode, 3);
    world.Set(keys::CurrentLevel, 21);
    world.Set(keys::Coins, kMax - 10);
    world.Set(keys::Gems, kMax);
    world.Set(keys::LevelClear, kMax);
    world.Set(keys::NightUnlockedLevels, kMax);
    world.Load();
    world.refs.gui->GameWin(); // +500 coins, +100 gems, "LevelClear" + 1, then the level's clear
    EXPECT_EQ(world.Int(keys::Coins), kMax);
    EXPECT_EQ(world.Int(keys::Gems), kMax);
    EXPECT_EQ(world.Int(keys::LevelClear), kMax);
    EXPECT_EQ(world.Int(keys::NightUnlockedLevels), kMax) << "level 21 is not the frontier of this counter";
    world.refs.gui->ShowDoubleReward();
    EXPECT_EQ(world.Int(keys::Coins), kMax);
}

TEST(StoredValueLimits, TheModeCountersCompareWithoutOverflow)
{
    for (const auto& [mode, counter] :
         {std::pair{1, keys::DayUnlockedLevels}, std::pair{3, keys::NightUnlockedLevels},
          std::pair{4, keys::TimeUnlockedLevels}, std::pair{5, keys::NoHitUnlockedLevels}})
    {
        for (const int level : {kMax, kMin})
        {
            LevelWorld world;
            world.Set(keys::Mode, mode);
            world.Set(keys::CurrentLevel, level);
            world.Set(counter, kMax);
            world.Load();
            world.refs.level->_UnlockNextLevel();
            EXPECT_EQ(world.Int(counter), kMax) << "mode " << mode << " level " << level;
        }
    }
}

TEST(StoredValueLimits, ALevelNumberOutOfRangeIsClampedWhereItIsUsed)
{
    struct Case
    {
        int stored;  ///< "CurrentLevel"
        int next;    ///< after the next-level button (the last level of a mode leads home instead)
        int skipped; ///< after a skip
    };
    for (const Case c : {Case{kMax, kMax, 101}, Case{kMin, 2, 2}, Case{0, 2, 2}, Case{100, 100, 101}})
    {
        LevelWorld world;
        world.Set(keys::CurrentLevel, c.stored);
        world.Load();
        world.refs.level->NextLevel();
        EXPECT_EQ(world.Int(keys::CurrentLevel), c.next) << c.stored;
        world.Set(keys::CurrentLevel, c.stored);
        world.refs.gui->Skip();
        EXPECT_EQ(world.Int(keys::CurrentLevel), c.skipped) << c.stored;
        EXPECT_EQ(world.Int(keys::LevelClear), c.skipped) << c.stored;
    }
}

// The rank sums the four mode counters, and a lent car's number is counted from one: both read
// whatever the store holds.
TEST(StoredValueLimits, TheRankAndTheLentCarReadAnyStoredNumber)
{
    auto store = engine::ProgressStore::InMemory();
    for (const keys::IntKey counter : {keys::DayUnlockedLevels, keys::NightUnlockedLevels,
                                       keys::TimeUnlockedLevels, keys::NoHitUnlockedLevels})
        prefs::Set(*store, counter, kMax);
    EXPECT_EQ(ranks::CompletedLevelSum(*store), kMax);
    EXPECT_EQ(ranks::RankOf(ranks::CompletedLevelSum(*store)), ranks::kTopRank);

    LevelWorld world;
    world.Set(keys::TempCar, 1);
    world.Set(keys::TempCarIndex, kMin);
    world.Load(); // names no car: the equipped car drives
    EXPECT_EQ(world.refs.scene.car.shown, 0u) << "the starting car, owned on a fresh install";
}

TEST(StoredValueLimits, TheLargestSensorGivesTheLargestLifeTotal)
{
    LevelWorldOptions options;
    options.sensor = kMax;
    LevelWorld world(options);
    world.Load();
    EXPECT_EQ(world.Label("TotalLife"), std::to_string(kMax));
}

TEST(StoredValueLimits, DoublingAndCashHoldAtBothEnds)
{
    for (const auto& [coins, doubled] :
         {std::pair{kMin, kMin}, std::pair{kMax / 2 + 1, kMax}, std::pair{-3, -6}})
    {
        LevelWorld world;
        world.Set(keys::Coins, coins);
        world.Load();
        world.refs.level->Give2xreward();
        EXPECT_EQ(world.Int(keys::Coins), doubled) << coins;
    }

    auto store = engine::ProgressStore::InMemory();
    engine::Engine engine(store.get());
    CashManager* cash = nullptr;
    engine.scenes.SetBuildList({{"MainMenu", [&cash](engine::Scene& scene)
                                 { cash = &scene.CreateObject("Cash").AddComponent<CashManager>(); }}});
    engine.scenes.LoadSceneNow(0);
    cash->CashCredit(kMax);
    cash->CashCredit(kMax);
    EXPECT_EQ(cash->CheckCash(), kMax);
    store->SetInt("Cash", 5);
    cash->CashDebit(kMin); // "less than the balance", and would overflow the subtraction
    EXPECT_EQ(cash->CheckCash(), kMax);
    engine.scenes.UnloadAll();
}

TEST(StoredValueLimits, AddHoldsTheStoredValueInRange)
{
    auto store = engine::ProgressStore::InMemory();
    EXPECT_EQ(prefs::Add(*store, keys::Coins, 7), 7);
    EXPECT_EQ(prefs::Add(*store, keys::LevelClear, 1, 1), 2) << "the default is the start";
    store->SetInt("Coins", kMin + 1);
    EXPECT_EQ(prefs::Add(*store, keys::Coins, -5), kMin);
    EXPECT_EQ(store->GetInt("Coins"), kMin);
    static_assert(ClampLevel(kMax) == 100 && ClampLevel(kMin) == 1 && ClampLevel(37) == 37);
}

} // namespace
} // namespace kerbside::test
