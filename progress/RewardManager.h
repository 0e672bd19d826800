#pragma once
// The daily reward: a random amount of cash, claimable once 24 hours have passed since the last
// claim. The last claim is stored in "LastRewardDate" as a tick count of the local clock (100 ns units
// since midnight of 1 January of year 1), so a date stored by any earlier version keeps its meaning.
// Whether the reward is due is decided when the scene starts and again as the clock runs on while
// the garage is open; a claim pays only while it is due.
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside
{

class RewardManager : public engine::Behaviour
{
public:
    /// The scene's daily reward, set on creation.
    static RewardManager* Instance;

    /// The message of a claim: this, the amount in decimal, then kMessageTail.
    static constexpr std::string_view kMessageHead = "Congratulation you got ";
    static constexpr std::string_view kMessageTail = " Cash";
    /// Smallest and largest amount a claim pays.
    static constexpr int kLeast = 30;
    static constexpr int kMost = 59;

    std::uint64_t LastDate = 0;            ///< tick count of the last claim; 0 until read
    float WaitInMiliSeconds = 86400000.0f; ///< waiting time between rewards, ms (24 hours)
    std::string DateData;                  ///< kept for the record's shape; not used
    int amount = 0;                        ///< amount of the last claim

    /// The clock, in ticks; the local clock unless a test or tool sets another.
    std::function<std::uint64_t()> Now = LocalTicksNow;
    /// Draws the amount of a claim, kLeast..kMost; uniformly random unless set.
    std::function<int()> Roll;
    /// Where the claim's message goes (the garage menu's message line); set by the builder.
    std::function<void(std::string_view)> ShowMessage;

    /// Pays the reward when it is due; otherwise pays nothing and says how long is left.
    void Claim();
    /// Credits the daily balance through the scene's CashManager.
    void GiveCash(int value);

    /// Whether a claim would pay now.
    bool IsDue() const { return m_due; }
    /// Whole seconds until the next reward (0 while it is due).
    int SecondsLeft() const;
    /// "23:59:59"-style time until the next reward.
    std::string TimeLeftText() const;
    /// The last text this reward said ("" until it says one).
    const std::string& LastMessage() const { return m_lastMessage; }

    /// The local clock as a tick count: 100 ns units since midnight of 1 January of year 1.
    static std::uint64_t LocalTicksNow();
    /// A stored tick count; nothing for anything but plain decimal digits that fit 64 bits.
    static std::optional<std::uint64_t> ParseTicks(std::string_view text);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~RewardManager() override;

private:
    /// Seconds until due, in the single precision the stored waiting time has; negative when due.
    float RemainingSeconds() const;
    void CheckDue();
    void Say(std::string_view text);

    bool m_due = false;
    bool m_dateKnown = true;
    std::string m_lastMessage;
};

} // namespace kerbside
