// The screens between the scenes: the splash and its bar, the loading screen's fill and tip, the
// update prompt, and the rank panel with its rewards.
#include "menu/LoadingManager.h"
#include "menu/MainManager.h"
#include "menu/RankManager.h"
#include "menu/SplashManager.h"
#include "menu/UpdateManager.h"
#include "progress/Keys.h"
#include "support/GameMenuFixture.h"

#include <limits>

namespace
{
using namespace kerbside;
using kerbside::testing::kFrame;
using kerbside::testing::MenuFixture;

using FrontDoor = MenuFixture;

// Runs the splash, loading and main menu scenes on simulated frames and compares bars, labels and
// panels with the stored preferences. Progress values are stored before a scene is loaded, so its
// managers start from them; another value or a later visit needs another load, after which the
// managers are fetched anew. The version comparison is checked by itself, without a scene.
TEST_F(FrontDoor, SplashBarWaitsFiveSecondsThenFillsWhileTheMainMenuLoads)
{
    Load(kSceneSplash);
    ASSERT_NE(SplashManager::Instance, nullptr);
    engine::ui::Slider* bar = SplashManager::Instance->loadingSlider;
    float highest = 0.0f;
    int frames = 0;
    // The frame limit turns a splash that never ends into a failure instead of an endless loop.
    while (Scene() == kSceneSplash && frames < 60 * 8)
    {
        // Stops at 4.9 s and not at 5, so that rounding to whole frames cannot place the start of
        // the fill inside the checked stretch.
        if (frames < static_cast<int>(4.9f / kFrame))
        {
            EXPECT_EQ(bar->value(), 0.0f) << frames;
        }
        // Read before the frame runs, because the bar belongs to the splash and must not be
        // touched after a frame that changed the scene.
        highest = std::max(highest, bar->value());
        engine->Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(Scene(), kSceneMainMenu);
    EXPECT_NEAR(frames * kFrame, 5.0f, 0.15f);
    EXPECT_FLOAT_EQ(highest, 1.0f) << "the bar is full just before the menu shows";
}

TEST_F(FrontDoor, LoadingScreenCountsToSixtyAndThenStartsTheLevel)
{
    prefs::Set(*store, keys::CurrentLevel, 2);
    prefs::Set(*store, keys::Mode, 1);
    Load(kSceneLoading);
    LoadingManager* loading = engine->scenes.FindObjectOfType<LoadingManager>();
    ASSERT_NE(loading, nullptr);
    // With a single entry the choice of a tip has only one outcome. Both values are changed after
    // Load but before the first frame, in time for the screen to use them.
    loading->tips = {"Only this one"};
    loading->loadingTime = 2.0f;
    // Below the smallest label, so the first reading passes the check that the count does not
    // fall.
    int last = -1;
    int frames = 0;
    while (Scene() == kSceneLoading && frames < 60 * 5)
    {
        engine->Frame(kFrame);
        // The label and the tip belong to the loading scene, so they are not read once it has been
        // left.
        if (Scene() != kSceneLoading)
            break;
        const int shown = std::stoi(loading->fillamount->text);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 60);
        last = shown;
        EXPECT_EQ(loading->tip->text, "Only this one");
        ++frames;
    }
    EXPECT_EQ(last, 60) << "the level is asked for when the label shows 60";
    EXPECT_EQ(Scene(), kSceneGameplay);
    EXPECT_NEAR(frames * kFrame, 2.0f, 0.1f);
}

TEST(UpdatePrompt, OffersOnlyANewerVersionUntilSkipped)
{
    struct Case
    {
        const char* own;
        const char* latest;
        int skip;
        bool prompt;
    };
    // Versions compare part by part as numbers: 1.10 is newer than 1.9 because 10 > 9, though as
    // text it would sort first. A missing part counts as zero, so 0.1 equals 0.1.0. An empty or
    // malformed version gives no prompt, and neither does a skipped one.
    for (Case c :
         {Case{"0.1.0", "", 0, false}, Case{"0.1.0", "0.1.0", 0, false}, Case{"0.1.0", "0.1", 0, false},
          Case{"0.1.0", "0.2.0", 0, true}, Case{"0.1.0", "0.2.0", 1, false}, Case{"0.2.0", "0.1.9", 0, false},
          Case{"1.9", "1.10", 0, true}, Case{"0.1.0", "new!", 0, false}, Case{"0.1.0", "1..2", 0, false}})
        EXPECT_EQ(UpdateManager::ShouldPrompt(c.own, c.latest, c.skip), c.prompt)
            << c.own << " vs " << c.latest;
}

TEST_F(FrontDoor, UpdatePromptShowsOnEachVisitUntilSkippedAndUpdateOpensTheStore)
{
    prefs::Set(*store, keys::Version, "99.0");
    // Keeps the first-run panel from opening, which would otherwise compete with the prompt for
    // the tap.
    prefs::Set(*store, keys::FirstTimeUserData, 0);
    Load(kSceneMainMenu);
    // The button is really tapped on this visit, so the opening has to be over. The later visits
    // only read flags and call the manager, for which 0.1 s is enough.
    Run(3.2f);
    UpdateManager* update = UpdateManager::Instance(*engine);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(update->UpdatePanel->activeSelf());
    update->storePage = "https://store.example/?id=";
    Tap("Update");
    EXPECT_FALSE(update->UpdatePanel->activeSelf());
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_EQ(platform.openedUrls[0], "https://store.example/?id=" + platform.AppIdentifier());

    Load(kSceneMainMenu);
    Run(0.1f);
    // The reload made a new manager; the pointer from the first visit must not be used again.
    update = UpdateManager::Instance(*engine);
    ASSERT_TRUE(update->UpdatePanel->activeSelf()) << "update hides it for this visit only";
    update->SkipBtn();
    EXPECT_EQ(prefs::Get(*store, keys::Skip, 0), 1);
    Load(kSceneMainMenu);
    Run(0.1f);
    EXPECT_FALSE(UpdateManager::Instance(*engine)->UpdatePanel->activeSelf());
}

// ---- The rank panel -----------------------------------------------------------------------------

struct Ranks : MenuFixture
{
    /// The menu with the four counters summing to s (the day counter takes the rest).
    RankManager& OpenWithSum(int s)
    {
        // The three counters that are not stored count 1 each. For s = 10 the day counter gets 7,
        // and 7 + 1 + 1 + 1 = 10.
        prefs::Set(*store, keys::DayUnlockedLevels, s - 3);
        prefs::Set(*store, keys::FirstTimeUserData, 0);
        Load(kSceneMainMenu);
        Run(1.6f);
        return *RankManager::instance;
    }
};

TEST_F(Ranks, PanelFollowsTheSumOfTheCounters)
{
    // A rank spans ten points and the last is 9. Sum 4 gives rank 1 with 0.4 of the bar, and 10
    // gives rank 2 with an empty bar. Sum 95 would be rank 10 but is held at 9, while the bar
    // still shows the last digit, 0.5.
    struct Case
    {
        int sum;
        int rank;
        float bar;     ///< progress inside the rank
        int marker;    ///< the position of the "you are here" marker
        int fullBars;  ///< rank steps drawn full
        float partBar; ///< the next step's fill (-1: no such step)
    };
    for (Case c : {Case{4, 1, 0.4f, 0, 0, 0.4f}, Case{10, 2, 0.0f, 1, 1, 0.0f},
                   Case{95, 9, 0.5f, 8, 8, -1.0f}, Case{123, 9, 0.3f, 8, 8, -1.0f}})
    {
        RankManager& rm = OpenWithSum(c.sum);
        EXPECT_EQ(rm.rankText->text, std::to_string(c.rank)) << c.sum;
        EXPECT_NEAR(rm.fillingbar->fillAmount(), c.bar, 1e-4f) << c.sum;
        // Ranks count from 1 and the images from 0, hence the subtraction.
        EXPECT_EQ(rm.currentRank->sprite, rm.rankimages[static_cast<size_t>(c.rank - 1)]->sprite) << c.sum;
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(rm.CurrentRankSprite[static_cast<size_t>(i)]->activeSelf(), i == c.marker)
                << c.sum << " " << i;
            EXPECT_EQ(rm.RanksShine[static_cast<size_t>(i)]->activeSelf(), i < c.marker) << c.sum << " " << i;
        }
        for (int i = 0; i < static_cast<int>(rm.Rankfillbar.size()); ++i)
        {
            // For sum 10 step 0 is full, step 1 is the partial one at 0.0 and the rest are empty.
            // At rank 9 the -1 rules out a partial step, so whatever follows the eight full ones
            // must be empty.
            const float expected =
                i < c.fullBars ? 1.0f : (i == c.fullBars && c.partBar >= 0.0f ? c.partBar : 0.0f);
            EXPECT_NEAR(rm.Rankfillbar[static_cast<size_t>(i)]->fillAmount(), expected, 1e-4f)
                << c.sum << " " << i;
        }
    }
}

TEST_F(Ranks, RewardsAreClaimedInOrderOnlyOnceReached)
{
    RankManager& rm = OpenWithSum(32); // rank 4: the rewards of ranks 2, 3 and 4 are due
    MainManager& mm = *MainManager::instacne;
    const int coins = prefs::Get(*store, keys::Coins, 0);

    // Rank 1 has no reward: the call marks PrizeClaimed, pays nothing and leaves the claim counter
    // unwritten, so rank 2 is still next.
    rm.GetReward(1);
    EXPECT_EQ(prefs::Get(*store, keys::PrizeClaimed, 0), 1);
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), coins);
    EXPECT_FALSE(prefs::Has(*store, keys::RecievedReward));

    // The buttons begin with rank 2, so the one for a rank has the index rank - 2.
    EXPECT_TRUE(rm.RanksRewardsButtonsReal[0]->interactable);
    EXPECT_FALSE(rm.RanksRewardsButtonsReal[1]->interactable) << "rank 3's reward waits for rank 2's";
    // Two different refusals: rank 3 is reached but comes before its turn, and rank 9 is not
    // reached.
    rm.GetReward(3);
    rm.GetReward(9);
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), coins) << "out of order or not reached: nothing paid";
    EXPECT_FALSE(prefs::Has(*store, keys::RecievedReward));

    struct Step
    {
        int rank;
        int paid;
        const char* text;
    };
    int balance = coins;
    for (Step s : {Step{2, 500, "500 Coins Earned"}, Step{3, 100, "100 Coins Earned"},
                   Step{4, 1200, "1200 Coins Earned"}})
    {
        rm.GetReward(s.rank);
        balance += s.paid;
        EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), balance) << s.rank;
        EXPECT_EQ(mm.Coins->text, std::to_string(balance));
        EXPECT_EQ(mm.PopUpText->text, s.text);
        // The stored number is the count of rewards claimed so far: 1 after rank 2, 3 after rank
        // 4.
        EXPECT_EQ(prefs::Get(*store, keys::RecievedReward, 0), s.rank - 1);
        EXPECT_FALSE(rm.RanksRewardsButtonsReal[static_cast<size_t>(s.rank - 2)]->interactable);
    }
    rm.GetReward(5);
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), balance) << "rank 5 is not reached";
    EXPECT_FALSE(rm.RanksRewardsButtonsReal[3]->interactable);

    // The next visit keeps the claimed ones closed.
    RankManager& again = OpenWithSum(32);
    // Two reasons meet here: ranks 2 to 4 have been claimed, and the higher ones are not reached
    // with a sum of 32.
    for (const engine::ui::Button* b : again.RanksRewardsButtonsReal)
        EXPECT_FALSE(b->interactable);
}

TEST_F(Ranks, ARewardOnTheLargestBalanceHoldsIt)
{
    RankManager& rm = OpenWithSum(32);
    // Only 100 below the limit, so adding 500 in plain int arithmetic would overflow; the sum has
    // to be capped instead.
    prefs::Set(*store, keys::Coins, std::numeric_limits<int>::max() - 100);
    rm.GetReward(2); // 500 coins
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), std::numeric_limits<int>::max())
        << "never wraps into a debt";
}

} // namespace
