#include "progress/RewardManager.h"

#include "engine/base/Log.h"
#include "progress/CashManager.h"
#include "progress/Keys.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace kerbside
{

RewardManager* RewardManager::Instance = nullptr;

namespace
{
constexpr std::string_view logTag = "DailyReward";
// Ticks from midnight of 1 January of year 1 to the Unix epoch.
constexpr std::uint64_t kTicksAtUnixEpoch = 621355968000000000ull;
constexpr std::uint64_t kTicksPerSecond = 10000000ull;

int RollUniform()
{
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(RewardManager::kLeast, RewardManager::kMost)(generator);
}
} // namespace

RewardManager::~RewardManager()
{
    if (Instance == this)
        Instance = nullptr;
}

void RewardManager::Awake()
{
    Instance = this;
}

void RewardManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

std::uint64_t RewardManager::LocalTicksNow()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The clock the date is kept in is the local one, so the zone's offset is part of the count.
    const auto offsetTicks =
        static_cast<std::int64_t>(local.tm_gmtoff) * static_cast<std::int64_t>(kTicksPerSecond);
    return kTicksAtUnixEpoch + static_cast<std::uint64_t>(sinceEpoch / 100 + offsetTicks);
}

std::optional<std::uint64_t> RewardManager::ParseTicks(std::string_view text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The date is read once; a value that is not a tick count is left in the store untouched (and
// logged), and the reward is offered, since nothing then shows a claim in the last 24 hours. The
// next claim writes a proper date over it.
void RewardManager::Start()
{
    if (!Roll)
        Roll = RollUniform;
    engine::ProgressStore& store = GetStore();
    if (prefs::Has(store, keys::LastRewardDate))
    {
        const std::string stored = prefs::Get(store, keys::LastRewardDate);
        if (std::optional<std::uint64_t> ticks = ParseTicks(stored))
            LastDate = *ticks;
        else
        {
            engine::Log::Warning(logTag, "\"LastRewardDate\" is not a tick count: \"" + stored + "\"");
            m_dateKnown = false;
            m_due = true;
            return;
        }
    }
    else
        prefs::Set(store, keys::LastRewardDate, "0");
    CheckDue();
}

// The countdown runs on while the garage is open; the moment it passes, the reward is due as if
// the scene had just started.
void RewardManager::Update()
{
    if (!m_due && m_dateKnown)
        CheckDue();
}

float RewardManager::RemainingSeconds() const
{
    // Unsigned on purpose: a last claim later than the clock (the clock was set back) wraps to a
    // huge elapsed time, which makes the reward due rather than locking it away.
    const std::uint64_t elapsedMs = (Now() - LastDate) / 10000;
    return (WaitInMiliSeconds - static_cast<float>(elapsedMs)) / 1000.0f;
}

void RewardManager::CheckDue()
{
    if (RemainingSeconds() < 0.0f)
    {
        m_due = true;
        prefs::Set(GetStore(), keys::GiveReward, "true");
    }
}

int RewardManager::SecondsLeft() const
{
    if (m_due)
        return 0;
    return static_cast<int>(std::ceil(std::max(RemainingSeconds(), 0.0f)));
}

std::string RewardManager::TimeLeftText() const
{
    const int left = SecondsLeft();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    return text;
}

void RewardManager::Claim()
{
    if (!m_due)
    {
        Say("Next reward in " + TimeLeftText());
        return;
    }
    if (!CashManager::Instance)
    {
        engine::Log::Error(logTag, "no cash keeper in the scene: the reward is not paid");
        return;
    }
    engine::ProgressStore& store = GetStore();
    LastDate = Now();
    m_dateKnown = true;
    m_due = false;
    prefs::Set(store, keys::LastRewardDate, std::to_string(LastDate));
    prefs::Set(store, keys::GiveReward, "false");
    amount = Roll ? Roll() : RollUniform();
    GiveCash(amount);
    Say(std::string(kMessageHead) + std::to_string(amount) + std::string(kMessageTail));
}

void RewardManager::GiveCash(int value)
{
    if (CashManager::Instance)
        CashManager::Instance->CashCredit(value);
}

void RewardManager::Say(std::string_view text)
{
    m_lastMessage = text;
    if (ShowMessage)
        ShowMessage(text);
}

} // namespace kerbside
