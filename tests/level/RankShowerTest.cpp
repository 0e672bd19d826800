// The rank on the level-passed panel: badges of this rank and the next, the bar between them and the
// pop-up that announces a rank or the half-way car.
#include "level/RankShower.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "look/Style.h"
#include "progress/Keys.h"

#include <gtest/gtest.h>

namespace
{
using namespace kerbside;
namespace ui = engine::ui;

// Builds a small canvas around a RankShower and checks its badges, bar and pop-up against
// unlocked-level counts in an in-memory store. Build loads the scene, Finish asks for the rank
// panel through the level hook and runs the frames it needs. Order matters: the starting count is
// stored before Build and the final one between Build and Finish, so that a change of rank can be
// seen.
struct RankShowerScene : ::testing::Test
{
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    RankShower* shower = nullptr;
    ui::Text* saying = nullptr;

    // Each call loads the scene anew and repoints shower and saying at the new objects, so
    // pointers copied before a second Build are stale.
    void Build()
    {
        engine.scenes.SetBuildList(
            {{"Passed", [this](engine::Scene& scene)
              {
                  engine::GameObject& canvas = ui::CreateCanvas(scene, "Canvas").gameObject();
                  RankShower& rs = canvas.AddComponent<RankShower>();
                  for (int i = 0; i < 10; ++i)
                  {
                      ui::Image& badge = look::MakeIcon(canvas, "Badge", look::Sprite::Star, {10.0f, 10.0f});
                      // Each badge gets its own red value, badge 3 having 0.3 for instance, so the
                      // tests can tell which badge was copied by comparing color.r.
                      badge.color = engine::Color{0.1f * static_cast<float>(i), 0, 0, 1};
                      rs.rankSprites.push_back(&badge);
                  }
                  rs.currentRank = &look::MakeIcon(canvas, "Current", look::Sprite::None, {10, 10});
                  rs.nextRank = &look::MakeIcon(canvas, "Next", look::Sprite::None, {10, 10});
                  rs.rankfillbar = &look::MakeProgressBar(canvas, "Bar", {100, 10}).fill;
                  rs.RewardPopUpPanel = &look::MakePanel(canvas, "Popup", {10, 10}).gameObject();
                  rs.RewardPopupsaying = &look::MakeLabel(canvas, "Saying", "New rank!");
                  saying = rs.RewardPopupsaying;
                  shower = &rs;
              }}});
        engine.scenes.LoadSceneNow(0);
        engine.RunFrames(1);
    }
    void Finish()
    {
        LevelHooks::RankShower().SetRankPanel(); // as the level does when its passed panel opens
        engine.RunFrames(100);
    }
};

TEST_F(RankShowerScene, FirstRankShowsTheNextBadgeAndTheBarInsideTheRank)
{
    Build();
    EXPECT_FALSE(shower->RewardPopUpPanel->activeSelf());
    EXPECT_EQ(shower->oldrank, 0);
    Finish();
    EXPECT_EQ(shower->currentRank->color.r, shower->rankSprites[0]->color.r);
    EXPECT_EQ(shower->nextRank->color.r, shower->rankSprites[1]->color.r);
    EXPECT_NEAR(shower->rankfillbar->fillAmount(), 0.1f, 1e-5f);
    EXPECT_FALSE(shower->RewardPopUpPanel->activeSelf());

    // At the very start of a rank the bar keeps a sliver rather than looking empty.
    prefs::Set(*store, keys::UnlockedLevels, 10);
    // The scene is not rebuilt here, so this also shows that the panel reads the store again on
    // each request. Ten unlocked levels land exactly on the start of the second badge.
    Finish();
    EXPECT_EQ(shower->currentRank->color.r, shower->rankSprites[1]->color.r);
    EXPECT_NEAR(shower->rankfillbar->fillAmount(), 0.01f, 1e-5f);
}

TEST_F(RankShowerScene, PopUpAnnouncesANewRankFromLevelNineteenAndTheCarHalfWayAtNine)
{
    struct Case
    {
        int level;
        int unlockedAtStart;
        int unlockedAtEnd;
        bool hasFirstTime;
        bool popup;
        bool halfway;
    };
    // Going from 19 to 20 unlocked reaches a new rank and pops up at level 19, but not at level
    // 18; 21 to 22 stays inside one rank. At level 9 the count stands still and the half-way text
    // depends on the first-time key being absent.
    for (Case c : {Case{19, 19, 20, true, true, false}, Case{19, 21, 22, true, false, false},
                   Case{18, 19, 20, true, false, false}, Case{9, 5, 5, false, true, true},
                   Case{9, 5, 5, true, false, false}})
    {
        store = engine::ProgressStore::InMemory();
        // Assigning the new store destroyed the old one, so the engine must get the new pointer
        // before anything reads or writes through it.
        engine.SetStore(store.get());
        prefs::Set(*store, keys::CurrentLevel, c.level);
        prefs::Set(*store, keys::UnlockedLevels, c.unlockedAtStart);
        // The stored value is 0, so the cases differ in whether the key exists rather than in a
        // truthy value.
        if (c.hasFirstTime)
            prefs::Set(*store, keys::FirstTimeUserData, 0);
        Build();
        prefs::Set(*store, keys::UnlockedLevels, c.unlockedAtEnd);
        Finish();
        EXPECT_EQ(shower->RewardPopUpPanel->activeSelf(), c.popup) << c.level << " " << c.unlockedAtStart;
        EXPECT_EQ(saying->text == RankShower::kHalfwayText, c.halfway) << c.level;
        if (c.popup && !c.halfway)
        {
            // The fallback is 1, so reading 0 proves the key was really written when the rank was
            // announced.
            EXPECT_EQ(prefs::Get(*store, keys::PrizeClaimed, 1), 0);
        }
    }
}

} // namespace
