// The daily reward: when it is due, what a claim pays and writes, and stored dates it cannot read.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "progress/CashManager.h"
#include "progress/Keys.h"
#include "progress/RewardManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kerbside::RewardManager;
namespace keys = kerbside::keys;
namespace prefs = kerbside::prefs;

namespace
{
constexpr std::uint64_t kTicksPerSecond = 10000000ull;
// 24 December 2026, at 15:00, as a tick count.
constexpr std::uint64_t kClaimTicks = 639337212000000000ull;
} // namespace

class DailyRewardTest : public ::testing::Test
{
protected:
    void SetUp() override { m_store = engine::ProgressStore::InMemory(); }

    /// Starts the garage's reward at the clock `now`.
    RewardManager& StartAt(std::uint64_t now)
    {
        m_engine = std::make_unique<engine::Engine>(m_store.get());
        m_engine->scenes.SetBuildList(
            {{"Garage", [this, now](engine::Scene& scene)
              {
                  scene.CreateObject("Cash").AddComponent<kerbside::CashManager>();
                  m_reward = &scene.CreateObject("Reward").AddComponent<RewardManager>();
                  // Reads m_now on each call, so a test moves the clock by changing m_now, without
                  // a new engine.
                  m_reward->Now = [this] { return m_now; };
                  // A fixed roll makes the payout exact: 5 cash before a claim must be 47 after
                  // it.
                  m_reward->Roll = [] { return 42; };
                  m_reward->ShowMessage = [this](std::string_view m) { m_said.emplace_back(m); };
              }}});
        // The clock must be set before the scene loads, because the reward may read it from then
        // on; the frame lets the scene run once before the test looks.
        m_now = now;
        m_engine->scenes.LoadSceneNow(0);
        m_engine->Frame(1.0f / 60.0f);
        return *m_reward;
    }

    std::string Stored(keys::StringKey key)
    {
        // The marker tells a key that was never written from one that holds an empty text.
        return prefs::Has(*m_store, key) ? prefs::Get(*m_store, key) : "(absent)";
    }
    int Cash() { return prefs::Get(*m_store, keys::Cash, 0); }

    // Declared before the engine, which is given a raw pointer to it, so that it is destroyed
    // after the engine.
    std::unique_ptr<engine::ProgressStore> m_store;
    std::unique_ptr<engine::Engine> m_engine;
    RewardManager* m_reward = nullptr;
    std::uint64_t m_now = 0;
    std::vector<std::string> m_said;
};

TEST_F(DailyRewardTest, FirstStartEverIsDueAndStoresADateOfZero)
{
    RewardManager& reward = StartAt(kClaimTicks);
    EXPECT_EQ(Stored(keys::LastRewardDate), "0");
    EXPECT_EQ(Stored(keys::GiveReward), "true");
    EXPECT_TRUE(reward.IsDue());
}

TEST_F(DailyRewardTest, AClaimPaysOnceWritesItsTickCountAndSaysTheAmount)
{
    prefs::Set(*m_store, keys::Cash, 5);
    RewardManager& reward = StartAt(kClaimTicks);
    reward.Claim();
    EXPECT_EQ(Cash(), 47);
    EXPECT_EQ(Stored(keys::LastRewardDate), std::to_string(kClaimTicks));
    EXPECT_EQ(Stored(keys::GiveReward), "false");
    ASSERT_EQ(m_said.size(), 1u);
    EXPECT_EQ(m_said[0], "Congratulation you got 42 Cash");

    // A second press while not due pays nothing and says how long is left.
    m_now += 90 * kTicksPerSecond;
    reward.Claim();
    EXPECT_EQ(Cash(), 47);
    EXPECT_EQ(Stored(keys::LastRewardDate), std::to_string(kClaimTicks));
    // The wait is 24 hours less the 90 seconds gone by.
    EXPECT_EQ(reward.LastMessage(), "Next reward in 23:58:30");
}

TEST_F(DailyRewardTest, DueOnlyOnceTwentyFourHoursHavePassed)
{
    struct Case
    {
        const char* what;
        std::int64_t secondsAfterClaim;
        bool due;
    };
    // The limit is strict: 86400 seconds after the claim is still too early and 86401 is due. A
    // clock behind the stored date counts as due, so a date in the future does not lock the
    // reward.
    const Case cases[] = {
        {"23 h 59 min later", 23 * 3600 + 59 * 60, false},
        {"exactly 24 h later", 24 * 3600, false},
        {"24 h and 1 s later", 24 * 3600 + 1, true},
        {"the clock went back an hour", -3600, true},
    };
    for (const Case& c : cases)
    {
        m_store = engine::ProgressStore::InMemory();
        prefs::Set(*m_store, keys::LastRewardDate, std::to_string(kClaimTicks));
        // A negative offset wraps as an unsigned number and the sum wraps back: -3600 gives the
        // claim time less one hour.
        RewardManager& reward =
            StartAt(kClaimTicks + static_cast<std::uint64_t>(c.secondsAfterClaim * 10000000ll));
        EXPECT_EQ(reward.IsDue(), c.due) << c.what;
        // A start that is not due writes no flag at all, so the fresh store still lacks the key.
        EXPECT_EQ(Stored(keys::GiveReward), c.due ? "true" : "(absent)") << c.what;
        const int before = Cash();
        reward.Claim();
        EXPECT_EQ(Cash() - before, c.due ? 42 : 0) << c.what;
    }
}

TEST_F(DailyRewardTest, TheRewardFallsDueWhileTheGarageIsOpen)
{
    prefs::Set(*m_store, keys::LastRewardDate, std::to_string(kClaimTicks));
    // Starts two seconds short of the limit. The clock then moves on by three, since two would
    // only reach the limit itself, which is not yet due.
    RewardManager& reward = StartAt(kClaimTicks + (24 * 3600 - 2) * kTicksPerSecond);
    EXPECT_EQ(reward.TimeLeftText(), "00:00:02");
    m_now += 3 * kTicksPerSecond;
    m_engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(reward.IsDue());
    EXPECT_EQ(Stored(keys::GiveReward), "true");
}

TEST_F(DailyRewardTest, ADateThatIsNotATickCountChangesNothingStored)
{
    // In turn: no digits, nothing at all, digits with a letter after them, a sign, and 23 digits,
    // more than 64 bits can hold.
    for (const char* stored : {"yesterday", "", "12x", "-5", "99999999999999999999999"})
    {
        m_store = engine::ProgressStore::InMemory();
        prefs::Set(*m_store, keys::LastRewardDate, stored);
        prefs::Set(*m_store, keys::GiveReward, "false");
        StartAt(kClaimTicks);
        EXPECT_EQ(Stored(keys::LastRewardDate), stored);
        EXPECT_EQ(Stored(keys::GiveReward), "false") << stored;
    }
    // The reward is still claimable, and the claim mends the date.
    m_reward->Claim();
    // m_reward and m_store are those of the last round, so the date replaced here is the one too
    // long for 64 bits.
    EXPECT_EQ(Stored(keys::LastRewardDate), std::to_string(kClaimTicks));
}

TEST(DailyRewardClock, LocalTicksAreAfterTheYear2020)
{
    // 1 January 2020 as a tick count; a wrong epoch or unit lands far from it.
    const std::uint64_t y2020 = 637134336000000000ull;
    const std::uint64_t now = RewardManager::LocalTicksNow();
    EXPECT_GT(now, y2020);
    // 100ull comes first so that the product is worked out in 64 bits; a 32-bit int would overflow
    // at about 3.15 billion seconds.
    EXPECT_LT(now, y2020 + 100ull * 365 * 24 * 3600 * kTicksPerSecond);
}
