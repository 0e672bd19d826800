// The completed-level counter rule with its log lines, and the daily reward's cash balance.
#include "LevelWorld.h"

#include "engine/base/Log.h"
#include "progress/CashManager.h"

namespace kerbside::test
{
namespace
{

// The first test gives each case a new LevelWorld, stores mode, level and counter, loads, calls
// the unlock rule directly and compares the stored counter and the log. The second reads the
// counters of an untouched store, then spends coins on a revive. The last runs CashManager in a
// small scene of its own and follows its balance through credits and debits.
TEST(UnlockRule, LogsTheModeAndMovesOnlyTheFrontierCounter)
{
    struct Case
    {
        int mode, level;
        keys::IntKey counter;
        int before, after;
        std::vector<std::string> lines; ///< after "Unlock Next Level Called"
    };
    // The counter moves when the level, counted within its mode, equals it. The rows fit offsets
    // of 20 for mode 3, 40 for mode 4 and 70 for mode 5: 70 - 40 = 30 moves 30 to 31, while 23 -
    // 20 = 3 leaves a counter of 2 alone. Mode 2 moves nothing and logs no mode name.
    const Case cases[] = {
        {1, 1, keys::DayUnlockedLevels, 1, 2, {"MODE: 1", "Mode Name: DAY"}},
        {1, 3, keys::DayUnlockedLevels, 5, 5, {"MODE: 1", "Mode Name: DAY"}},
        {3, 21, keys::NightUnlockedLevels, 1, 2, {"MODE: 3", "UNLOCKING NIGHT LEVEL", "Mode Name: NIGHT"}},
        {3, 21, keys::NightUnlockedLevels, 2, 2, {"MODE: 3", "Mode Name: NIGHT"}},
        {3, 23, keys::NightUnlockedLevels, 2, 2, {"MODE: 3", "Mode Name: NIGHT"}},
        {4, 70, keys::TimeUnlockedLevels, 30, 31, {"MODE: 4", "Mode Name: TIME"}},
        {5,
         75,
         keys::NoHitUnlockedLevels,
         5,
         6,
         {"MODE: 5", "NO HIT MODE CURRENT LEVEL: 5", "Mode Name: NO HIT"}},
        {2, 1, keys::DayUnlockedLevels, 1, 1, {"MODE: 2"}},
    };
    for (const Case& c : cases)
    {
        LevelWorld world;
        world.Set(keys::Mode, c.mode);
        world.Set(keys::CurrentLevel, c.level);
        world.Set(c.counter, c.before);
        world.Load();
        // Capturing starts after the load, so the messages of loading stay out of the comparison.
        engine::LogCapture log;
        world.refs.level->_UnlockNextLevel();
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        EXPECT_EQ(world.Int(c.counter, 1), c.after);
        std::vector<std::string> messages;
        for (const engine::LogLine& line : log.Lines())
        {
            // Lines under other tags are dropped; those left must match in number and order.
            if (line.tag == level_log::kTag)
                messages.push_back(line.message);
        }
        std::vector<std::string> expected{"Unlock Next Level Called"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(messages, expected);
    }
}

TEST(UnlockRule, AFreshInstallReadsOneForEveryCounter)
{
    LevelWorld world;
    world.Load();
    int sum = 0;
    for (keys::IntKey key : {keys::DayUnlockedLevels, keys::NightUnlockedLevels, keys::TimeUnlockedLevels,
                             keys::NoHitUnlockedLevels})
        sum += world.Int(key, 1);
    EXPECT_EQ(sum, 4);
    // Reviving with exactly the price leaves nothing.
    world.Set(keys::Coins, 100);
    world.refs.level->LevelFailed();
    world.refs.level->ReviveWithCoins();
    EXPECT_EQ(world.Int(keys::Coins), 0);
}

TEST(Cash, CreditsAddAndADebitMustLeaveSomething)
{
    auto store = engine::ProgressStore::InMemory();
    engine::Engine engine(store.get());
    CashManager* cash = nullptr;
    // The scene's builder runs on loading and fills in cash, which is null until then.
    engine.scenes.SetBuildList({{"MainMenu", [&cash](engine::Scene& scene)
                                 { cash = &scene.CreateObject("Cash").AddComponent<CashManager>(); }}});
    engine.scenes.LoadSceneNow(0);
    ASSERT_EQ(CashManager::Instance, cash);
    EXPECT_EQ(cash->CheckCash(), 0);
    cash->CashCredit(30);
    cash->CashCredit(20);
    EXPECT_EQ(cash->CheckCash(), 50);
    cash->CashDebit(50);
    EXPECT_EQ(cash->CheckCash(), 50) << "the whole balance cannot be spent";
    // 50 - 50 would leave 0 and was refused; 50 - 49 leaves 1 and goes through.
    cash->CashDebit(49);
    EXPECT_EQ(cash->CheckCash(), 1);
    engine.scenes.UnloadAll();
    EXPECT_EQ(CashManager::Instance, nullptr);
}

} // namespace
} // namespace kerbside::test
