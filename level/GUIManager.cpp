#include "level/GUIManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "level/LevelHooks.h"
#include "level/LevelManager.h"
#include "level/SceneRefs.h"
#include "level/ScoreCounter.h"
#include "level/SoundManager.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/Saturating.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kerbside
{

using refs::Show;

namespace
{
constexpr std::string_view kLogTag = "GUIManager";

void ShowElement(const std::vector<engine::GameObject*>& list, int index)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        Show(list[index], true);
}
} // namespace

void GUIManager::Awake()
{
    Instance = this;
    ShowElement(Cars, shownCar >= 0 ? shownCar : prefs::Get(GetStore(), keys::CarEquiped, 0));
}

void GUIManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void GUIManager::Start()
{
    ad = true;
    // Read with 0, unlike everywhere else: with no level stored no course is shown here.
    currentLevel = prefs::Get(GetStore(), keys::CurrentLevel, 0);
    ShowElement(levels, SaturatingSub(currentLevel, 1));
    if (CarItem::Instance)
        CarItem::Instance->LoadData();
    const int sensor = CarItem::Instance ? CarItem::Instance->Sensor : 0;
    if (LevelManager* level = LevelManager::instance)
    {
        refs::SetNumber(level->TotalLife, SaturatingAdd(sensor, kLivesBeyondSensor));
        // A fresh install has neither volume: the level follows the main menu's switches, which show on.
        level->setMusic(SoundManager::LevelMusicVolume(GetStore()));
        level->setSound(SoundManager::LevelSoundVolume(GetStore()));
    }
    LevelHooks::ADCalling().initializeAD();
}

void GUIManager::Update()
{
    const int balance = prefs::Get(GetStore(), keys::Coins, 0);
    if (balance == m_shownCoins)
        return;
    m_shownCoins = balance;
    refs::SetNumber(coins, balance);
}

// =================================================================================================
// Results
// =================================================================================================

void GUIManager::GameWin()
{
    // Out of lives is the level's end: a car that then rolls into the bay has not won it.
    if (m_outOfLives)
        return;
    Show(LeftDrivePanel, false);
    Show(RightDrivePanel, false);
    if (ad)
    {
        ad = false;
        // The reward is paid once per scene load: a pause and resume re-arms `ad` for the ads,
        // but must not let a car left in the spot collect the reward again.
        if (!m_winPaid)
        {
            m_winPaid = true;
            LevelHooks::ADCalling().GameWinPanel();
            LevelHooks::AdsManager().LogEvent(
                refs::WithNumber(gui_events::kCompleted, prefs::Get(GetStore(), keys::CurrentLevel, 1)));
            prefs::Add(GetStore(), keys::LevelClear, 1, 1);
            PayWinReward();
            // Parking is the one success a player sees: the level controller clears the level
            // (counter, bonus, camera turn) and shows its results when the turn is done.
            LevelManager* level = LevelManager::instance;
            if (level && !level->resultsannounced)
                level->LevelCleared();
        }
    }
    // Once the level's own results panel has replaced this one, the car still resting in the bay
    // must not bring the win panel back on top of it.
    const LevelManager* level = LevelManager::instance;
    const bool replaced = level && level->LevelPassedPanel && level->LevelPassedPanel != GameWinpanel &&
                          level->LevelPassedPanel->activeSelf();
    if (!replaced)
        Show(GameWinpanel, true);
}

void GUIManager::PayWinReward()
{
    engine::ProgressStore& store = GetStore();
    const int coinBalance = prefs::Get(store, keys::Coins, 0);
    const int gemBalance = prefs::Get(store, keys::Gems, 0);
    // The win is paid again by the double-reward video: a large balance stops at the store's
    // largest value rather than wrap to a debt.
    if (auto* counter = GetScene().FindObjectOfType<ScoreCounter>())
    {
        counter->StartCount(coinBalance, SaturatingAdd(coinBalance, kWinCoins), LevelRewardCoins,
                            kRewardCountSeconds);
        counter->StartCount(gemBalance, SaturatingAdd(gemBalance, kWinGems), LevelRewarGems,
                            kRewardCountSeconds);
    }
    prefs::Set(store, keys::Coins, SaturatingAdd(coinBalance, kWinCoins));
    prefs::Set(store, keys::Gems, SaturatingAdd(gemBalance, kWinGems));
}

int GUIManager::LifeTotal() const
{
    const LevelManager* level = LevelManager::instance;
    if (!level || !level->TotalLife)
        return 0;
    const std::string& text = level->TotalLife->text;
    uint16_t lives = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lives);
    if (ec != std::errc{} || end != text.data() + text.size())
    {
        // Only this controller writes the label; anything else in it is a scene error, and the
        // safe reading of it is no spare lives.
        engine::Log::Warning(kLogTag, "life total is not a number: " + text);
        return 0;
    }
    return lives;
}

void GUIManager::GameOver()
{
    ++failedNumbers;
    LevelManager* level = LevelManager::instance;
    // A level with a result on screen (parked, or failed and waiting for a revival) keeps that one
    // panel: the hits still count, but open nothing over it.
    const bool resultShown = level && level->resultsannounced;
    if (failedNumbers > LifeTotal() && !resultShown && !m_outOfLives)
    {
        m_outOfLives = true;
        if (level)
            level->EndLevel();
        GetTime().timeScale = kGameOverTimeScale;
        Show(LeftDrivePanel, false);
        Show(RightDrivePanel, false);
        Show(GameOverPanel, true);
        if (ad)
        {
            ad = false;
            LevelHooks::ADCalling().GameFailPanel();
            LevelHooks::AdsManager().LogEvent(
                refs::WithNumber(gui_events::kFail, prefs::Get(GetStore(), keys::CurrentLevel, 1)));
        }
    }
    refs::SetNumber(Fialed, failedNumbers);
}

// =================================================================================================
// Buttons
// =================================================================================================

void GUIManager::Pause()
{
    GetTime().timeScale = kPauseTimeScale;
    Show(GamePuasePanel, true);
    Show(GamePlayPanel, false);
    if (ad)
    {
        ad = false;
        LevelHooks::ADCalling().GamePausePanel();
    }
}

void GUIManager::ShowDrivingPanelOfSide()
{
    const bool rightHand = prefs::Get(GetStore(), keys::LeftDrive, 0) == 1;
    Show(RightDrivePanel, rightHand);
    Show(LeftDrivePanel, !rightHand);
}

void GUIManager::Resume()
{
    GetTime().timeScale = 1.0f;
    Show(GamePuasePanel, false);
    ShowDrivingPanelOfSide();
    ad = true;
    LevelHooks::ADCalling().Resume();
}

void GUIManager::Restart()
{
    GetTime().timeScale = 1.0f;
    LevelHooks::ADCalling().Home();
    GetScenes().LoadScene(GetScene().BuildIndex());
}

void GUIManager::Next()
{
    LevelHooks::ADCalling().Home();
    GetScenes().LoadScene(GetScene().BuildIndex());
}

void GUIManager::Home()
{
    LevelHooks::ADCalling().Home();
}

void GUIManager::ShowMessage(std::string_view msg)
{
    if (!Message)
        return;
    Message->gameObject().SetActive(true);
    refs::SetText(Message, msg);
    // A newer message gets its own two seconds rather than the rest of the older one's.
    if (m_messageRoutine)
        StopCoroutine(m_messageRoutine);
    m_messageRoutine = StartCoroutine(DeactiveMessage());
}

engine::Routine GUIManager::DeactiveMessage()
{
    co_await engine::WaitForSeconds(kMessageSeconds);
    if (Message)
        Message->gameObject().SetActive(false);
    m_messageRoutine = {};
}

void GUIManager::RewardedVideoAd()
{
    LevelHooks::AdsManager().Option = 4;
    LevelHooks::AdsManager().ShowRewardedAd();
}

void GUIManager::SkipBtn()
{
    LevelHooks::ADCalling().Home();
    LevelHooks::AdsManager().Option = 2;
    LevelHooks::AdsManager().ShowRewardedAd();
}

void GUIManager::Skip()
{
    const int next = ClampLevel(prefs::Get(GetStore(), keys::CurrentLevel, 1)) + 1;
    prefs::Set(GetStore(), keys::LevelClear, next);
    prefs::Set(GetStore(), keys::CurrentLevel, next);
    LevelHooks::AdsManager().LogEvent(refs::WithNumber(gui_events::kSkip, next));
    GetScenes().LoadScene(LevelManager::kMenuSceneIndex);
}

void GUIManager::ShowDoubleReward()
{
    PayWinReward();
}

} // namespace kerbside
