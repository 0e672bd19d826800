// Win and failure triggers: the parking spot, obstacle hits and the life counter, the timed mode's
// time-out, and the counting of reward figures.
#include "LevelWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "level/CollisionDetection.h"
#include "level/SoundManager.h"

namespace kerbside::test
{
namespace
{

// Ground coordinates of the parking spot's centre. The second component is the world's z, not its
// height: the tests below compare kSpot.y with the car's Position().z.
constexpr engine::Vec2 kSpot{0.0f, 14.0f};

// Puts one barrier on the centre line at z = 6, ahead of the spot at z = 14, so that a car driven
// straight forward meets it before the bay. Tests that go through Touch need only the object, not
// its place.
LevelWorldOptions WithBarrierAhead()
{
    LevelWorldOptions options;
    Obstacle barrier;
    barrier.kind = ObstacleKind::Barrier;
    barrier.pose.position = {0.0f, 6.0f};
    barrier.size = {2.4f, 1.0f, 0.4f};
    barrier.animation = TouchAnimation::Wobble;
    options.obstacles.push_back(barrier);
    return options;
}

/// The course's one obstacle.
engine::GameObject& Barrier(LevelWorld& world)
{
    // Takes the first child without checking, so the world must already be loaded with at least
    // one obstacle in its options.
    return world.Find("Obstacles")->transform().Children().front()->gameObject();
}

/// A separate touch of that object, a moment after the last, as the car's collision callbacks
/// receive it.
void Touch(LevelWorld& world, engine::GameObject& other)
{
    // Contacts with one object within kSameTouchSeconds count as a single touch. Waiting a tenth
    // of a second longer makes each call here a hit of its own; without the wait, a run of calls
    // would cost one life.
    world.GameSeconds(CollisionDetection::kSameTouchSeconds + 0.1f);
    engine::Collision collision;
    // Only the object and its collider are filled in, and the callback is called directly. The car
    // never has to reach the object, which keeps the number of hits exact.
    collision.gameObject = &other;
    collision.collider = other.GetComponent<engine::Collider>();
    world.refs.car.body->GetComponent<CollisionDetection>()->OnCollisionEnter(collision);
}

TEST(LifeCounter, ARealHitCostsALifeAndStartsTheObstaclesAnimation)
{
    LevelWorld world(WithBarrierAhead());
    world.Load();
    LevelRefs& r = world.refs;
    engine::GameObject* barrier = &Barrier(world);
    auto* animator = barrier->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The animator has to start disabled, or finding it enabled after the hit would prove nothing.
    ASSERT_FALSE(animator->IsEnabled());

    r.car.userControl->Foward(true);
    // Stops at the first counted hit. The limit of 300 frames turns a car that never arrives into
    // a failed expectation below instead of an endless loop.
    for (int i = 0; i < 300 && r.gui->failedNumbers == 0; ++i)
        world.Frames(1);
    r.car.userControl->Foward(false);
    r.car.userControl->HandBreak(true);
    world.Seconds(1.0f);

    // The barrier rocks back against the stopped car as it wobbles: still the one touch.
    EXPECT_EQ(r.gui->failedNumbers, 1);
    EXPECT_EQ(world.Label("Hits"), "1");
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_FALSE(world.Shown("GameOverPanel"));
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);
}

// The level ends when the hits exceed the total, not when they reach it: with a total of 2, the
// second hit leaves the game running at full speed and the third brings the panel, the slow motion
// and the event.
TEST(LifeCounter, SensorZeroSurvivesTwoHitsAndTheThirdEndsTheLevelInSlowMotionWithOneEvent)
{
    LevelWorld world(WithBarrierAhead());
    // The event's name ends in the current level's number, so storing 3 before the load is what
    // leads to USER_HAS_FAIL_LEVEL_3 below.
    world.Set(keys::CurrentLevel, 3);
    world.Load();
    ASSERT_EQ(world.Label("TotalLife"), "2");
    engine::GameObject& barrier = Barrier(world);

    Touch(world, barrier);
    Touch(world, barrier);
    EXPECT_EQ(world.Label("Hits"), "2");
    EXPECT_FALSE(world.Shown("GameOverPanel"));
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);

    Touch(world, barrier);
    EXPECT_EQ(world.Label("Hits"), "3");
    EXPECT_TRUE(world.Shown("GameOverPanel"));
    EXPECT_FALSE(world.Shown("GamePlayPanelLeft"));
    EXPECT_FLOAT_EQ(world.engine.time.timeScale, 0.1f)
        << "the game over plays on in slow motion, a tenth of speed";
    EXPECT_EQ(world.ads.Count("USER_HAS_FAIL_LEVEL_3"), 1);

    // A hit after the game over still raises the counter to 4, but the event and the panel's ad
    // placement must each stay at one.
    Touch(world, barrier);
    EXPECT_EQ(world.Label("Hits"), "4");
    EXPECT_EQ(world.ads.Count("USER_HAS_FAIL_LEVEL_3"), 1);
    EXPECT_EQ(world.placement.Count("GameFailPanel"), 1);
}

TEST(LifeCounter, ASensorRaisesTheLivesAndUntaggedContactsCostNothing)
{
    LevelWorldOptions options = WithBarrierAhead();
    // The sensor's value is added to the two basic lives: 2 + 4 = 6. The sixth hit is therefore
    // survived and the seventh ends the level.
    options.sensor = 4;
    LevelWorld world(options);
    world.Load();
    EXPECT_EQ(world.Label("TotalLife"), "6");

    // A plain object that nothing marks as an obstacle. It goes through both the collision and the
    // trigger callback, since either could wrongly take a life. It needs a collider because both
    // calls pass one.
    engine::GameObject& wall = world.engine.scenes.ActiveScene()->CreateObject("Wall");
    wall.AddComponent<engine::BoxCollider>();
    Touch(world, wall);
    world.refs.car.body->GetComponent<CollisionDetection>()->OnTriggerEnter(
        *wall.GetComponent<engine::Collider>());
    EXPECT_EQ(world.refs.gui->failedNumbers, 0);

    engine::GameObject& barrier = Barrier(world);
    for (int hit = 1; hit <= 6; ++hit)
        Touch(world, barrier);
    EXPECT_FALSE(world.Shown("GameOverPanel"));
    Touch(world, barrier);
    EXPECT_TRUE(world.Shown("GameOverPanel"));
}

// ---- Parking ----------------------------------------------------------------------------------------

TEST(Parking, ACarParkedInTheSpotIsPaidOnceHoweverLongItStays)
{
    LevelWorld world;
    // A balance other than zero shows that rewards are added to what was stored: 1000 + 500 + 200
    // = 1700.
    world.Set(keys::Coins, 1000);
    world.Load();
    world.PlaceCar(kSpot);
    world.Seconds(0.5f);

    // The win reward and the cleared level's 100 + 50 + 50, both once.
    EXPECT_EQ(world.Int(keys::Coins), 1000 + 500 + 200);
    EXPECT_EQ(world.Int(keys::Gems), 100);
    EXPECT_EQ(world.Int(keys::LevelClear, 1), 2);
    EXPECT_EQ(world.Int(keys::DayUnlockedLevels, 1), 2);
    EXPECT_EQ(world.ads.Count("USER_HAS_COMPLETED_LEVEL_1"), 1);
    EXPECT_TRUE(world.refs.level->resultsannounced);

    // The car stays in the bay long past the change of panels, so a win paid again for each frame
    // or each panel would show up in these figures.
    world.Seconds(6.0f);
    EXPECT_EQ(world.Int(keys::Coins), 1700);
    EXPECT_EQ(world.Int(keys::Gems), 100);
    EXPECT_EQ(world.Int(keys::LevelClear, 1), 2);
    EXPECT_EQ(world.Int(keys::DayUnlockedLevels, 1), 2);
    // The target is the balance after the win reward but before the clear's 200: 1000 + 500 =
    // 1500. The gems count towards 100 in the same way and stop at 99.
    EXPECT_EQ(world.Label("RewardCoins"), "1499"); // counted towards 1500, never showing it exactly
    EXPECT_EQ(world.Label("RewardGems"), "99");

    // A pause and resume re-arm the ads, not the reward.
    world.refs.gui->Pause();
    world.refs.gui->Resume();
    world.Seconds(1.0f);
    EXPECT_EQ(world.Int(keys::Coins), 1700);
    EXPECT_EQ(world.Int(keys::Gems), 100);
}

// Parking drops the idle to a tenth under the results, scaled by the player's sound setting like every
// other sound: with sound off it stays silent.
TEST(Parking, TheIdleUnderTheResultsFollowsTheSoundSetting)
{
    for (float setting : {1.0f, 0.4f, 0.0f})
    {
        LevelWorld world;
        prefs::Set(*world.store, keys::SoundVolume, setting);
        world.Load();
        world.PlaceCar(kSpot);
        float loudest = 0.0f;
        // Steps one frame at a time so that sampling starts on the frame where the win panel
        // appears, when the idle's volume has just been changed.
        for (int i = 0; i < 50 && !world.Shown("GameWinPanel"); ++i)
            world.Frames(1);
        ASSERT_TRUE(world.Shown("GameWinPanel")) << setting;
        engine::AudioSource* idle = world.refs.scene.sound->neutralcarsoundspeaker;
        ASSERT_NE(idle, nullptr);
        for (int i = 0; i < 40; ++i)
        {
            loudest = std::max(loudest, idle->volume);
            world.Frames(1);
        }
        // Half is the idle's normal level, so the limit scales with the setting: at 0.4 it is 0.2.
        // The small margin absorbs float rounding.
        EXPECT_LE(loudest, 0.5f * setting + 1e-4f) << setting;
        if (setting == 0.0f)
        {
            // Compared exactly, because the margin above would let a faint sound through when the
            // setting is zero.
            EXPECT_EQ(loudest, 0.0f);
        }
    }
}

TEST(Parking, OneResultsPanelAtATime)
{
    // Two panels: the win reward at once, replaced by the level's results after the camera turn.
    LevelWorld world;
    world.Load();
    world.PlaceCar(kSpot);
    world.Seconds(1.0f);
    EXPECT_TRUE(world.Shown("GameWinPanel"));
    EXPECT_FALSE(world.Shown("LevelPassedPanel"));
    EXPECT_FALSE(world.Shown("GamePlayPanelLeft"));
    // About 3.5 seconds after parking, by which time the results must have taken the win panel's
    // place.
    world.Seconds(2.5f);
    EXPECT_TRUE(world.Shown("LevelPassedPanel"));
    EXPECT_FALSE(world.Shown("GameWinPanel"));
    world.Seconds(3.0f); // the car still rests in the bay
    EXPECT_FALSE(world.Shown("GameWinPanel"));
    EXPECT_FALSE(world.Shown("GameOverPanel"));
    EXPECT_FALSE(world.Shown("LevelFailedPanel"));

    // One object serving as both simply stays open.
    LevelWorldOptions options;
    options.oneResultsPanel = true;
    LevelWorld single(options);
    single.Load();
    single.PlaceCar(kSpot);
    single.Seconds(1.0f);
    EXPECT_TRUE(single.Shown("LevelPassedPanel"));
    single.Seconds(5.0f);
    EXPECT_TRUE(single.Shown("LevelPassedPanel"));
}

TEST(Parking, TouchingTheLinesOrRollingThroughIsNoWin)
{
    LevelWorld world;
    world.Load();
    // Half a metre over the side line, at rest: inside the trigger, not inside the bay.
    world.PlaceCar({kSpot.x + 0.9f, kSpot.y});
    world.Seconds(1.5f);
    // A win pays 100 gems and this world starts with none, so a balance of zero shows that no win
    // was counted.
    EXPECT_EQ(world.Int(keys::Gems), 0);
    // Nose over the far line.
    world.PlaceCar({kSpot.x, kSpot.y + 1.0f});
    world.Seconds(1.5f);
    EXPECT_EQ(world.Int(keys::Gems), 0);

    // Driving straight through the bay with the accelerator held.
    world.PlaceCar({0.0f, 0.0f});
    world.refs.car.userControl->Foward(true);
    for (int i = 0; i < 400 && world.refs.car.body->transform().Position().z < kSpot.y + 6.0f; ++i)
        world.Frames(1);
    // Makes sure the car really came out beyond the bay. Had the loop run out of frames first, the
    // missing reward would say nothing about rolling through.
    ASSERT_GT(world.refs.car.body->transform().Position().z, kSpot.y + 6.0f);
    EXPECT_EQ(world.Int(keys::Gems), 0);
    EXPECT_FALSE(world.refs.level->resultsannounced);
}

TEST(Parking, DrivingIntoTheBayAndBrakingWins)
{
    LevelWorld world;
    world.Load();
    CarUserControl& driver = *world.refs.car.userControl;
    // Creep forward: accelerate while slow and short of the bay, brake once the nose is in.
    for (int i = 0; i < 1500 && world.Int(keys::Gems) == 0; ++i)
    {
        const float z = world.refs.car.body->transform().Position().z;
        const float speed = glm::length(world.refs.car.rigidbody->velocity());
        // Holds the accelerator only below 2.5 and short of z = 13.8. At z = 5 and a speed of 2.6
        // the car coasts; at z = 13.9 the accelerator is released and the handbrake goes on, to
        // stay on until the win.
        const bool go = z < kSpot.y - 0.2f && speed < 2.5f;
        driver.Foward(go);
        if (z >= kSpot.y - 0.2f)
            driver.HandBreak(true);
        world.Frames(1);
    }
    EXPECT_EQ(world.Int(keys::Gems), 100);
    EXPECT_EQ(world.Int(keys::DayUnlockedLevels, 1), 2);
}

TEST(Parking, AWinAfterAGameOverPaysNothingAndOnlyTheGameOverPanelStays)
{
    LevelWorld world(WithBarrierAhead());
    world.Set(keys::Coins, 300);
    world.Load();
    engine::GameObject& barrier = Barrier(world);
    for (int hit = 0; hit < 3; ++hit)
        Touch(world, barrier);
    ASSERT_TRUE(world.Shown("GameOverPanel"));

    // Parks properly in the spot after the third hit, so only the earlier game over can be what
    // holds the reward back.
    world.PlaceCar(kSpot);
    world.GameSeconds(0.5f);
    EXPECT_FALSE(world.Shown("GameWinPanel")) << "the level has ended: one result panel";
    EXPECT_TRUE(world.Shown("GameOverPanel"));
    EXPECT_FALSE(world.Shown("LevelPassedPanel"));
    EXPECT_EQ(world.Int(keys::Coins), 300);
    EXPECT_EQ(world.Int(keys::Gems), 0);
    EXPECT_EQ(world.Int(keys::DayUnlockedLevels, 1), 1);
    EXPECT_EQ(world.ads.Count("USER_HAS_COMPLETED_LEVEL_1"), 0);
}

// ---- The timed mode ---------------------------------------------------------------------------------

LevelWorld& TimedLevel(LevelWorld& world)
{
    // Mode and level are stored before the load because the level reads them as it starts. Mode 4
    // is the one whose progress is kept in TimeUnlockedLevels.
    world.Set(keys::Mode, 4);
    world.Set(keys::CurrentLevel, 45);
    world.Load();
    return world;
}

TEST(TimedMode, RunsOutAfterTheCoursesTimeAndCountsOneFailure)
{
    LevelWorld world;
    TimedLevel(world);
    ASSERT_TRUE(world.refs.timerObject->activeSelf());
    // The course allows 30 seconds. At 29.8 nothing has failed and the ring is nearly full (29.8 /
    // 30 is about 0.99); 0.4 seconds more passes the limit. The further five seconds show that the
    // failure is not counted again.
    world.Seconds(29.8f);
    EXPECT_EQ(world.refs.level->timesFailed, 0);
    EXPECT_GT(world.refs.timer->timerImage->fillAmount(), 0.95f);
    world.Seconds(0.4f);
    EXPECT_EQ(world.refs.level->timesFailed, 1);
    EXPECT_TRUE(world.refs.level->failed);
    world.Seconds(5.0f);
    EXPECT_EQ(world.refs.level->timesFailed, 1);
}

TEST(TimedMode, APauseDelaysTheTimeOutAndTheRingCountsTheSecondsLeft)
{
    LevelWorld world;
    TimedLevel(world);
    EXPECT_EQ(world.Label("TimeLeft"), "30");
    world.Seconds(10.0f);
    EXPECT_EQ(world.Label("TimeLeft"), "20");
    world.refs.level->Pause();
    world.Seconds(10.0f);
    EXPECT_EQ(world.Label("TimeLeft"), "20") << "a paused clock shows the same seconds";
    world.refs.level->Resume();
    // The ten paused seconds don't count, so the clock stands at 10 + 19.8 = 29.8. The label
    // rounds up: 0.2 seconds left still reads 1, and 0 appears only once the time is out.
    world.Seconds(19.8f);
    EXPECT_EQ(world.refs.level->timesFailed, 0);
    EXPECT_EQ(world.Label("TimeLeft"), "1");
    world.Seconds(0.4f);
    EXPECT_EQ(world.refs.level->timesFailed, 1);
    EXPECT_EQ(world.Label("TimeLeft"), "0");
}

TEST(TimedMode, NoTimeOutOnceTheLevelIsWonAndNoTimerInOtherModes)
{
    LevelWorld world;
    TimedLevel(world);
    world.PlaceCar(kSpot);
    // Runs past the 30-second limit with the car parked, so a timer left running after the win
    // would record a failure.
    world.Seconds(31.0f);
    EXPECT_EQ(world.refs.level->timesFailed, 0);
    EXPECT_EQ(world.Int(keys::TimeUnlockedLevels, 1), 1) << "level 45 is not the time mode's newest";

    // The same wait in a level with no mode stored, where the timer object stays inactive and
    // nothing can run out.
    LevelWorld day;
    day.Load();
    EXPECT_FALSE(day.refs.timerObject->activeSelf());
    day.Seconds(31.0f);
    EXPECT_EQ(day.refs.level->timesFailed, 0);
}

// ---- Counting figures -------------------------------------------------------------------------------

TEST(ScoreCounting, CountsUpWithoutPassingTheTargetAndEndsOnIt)
{
    LevelWorld world;
    world.Load();
    auto& label = world.engine.scenes.ActiveScene()->CreateObject("Figure").AddComponent<engine::ui::Text>();
    world.refs.counter->StartCount(120, 620, &label, 5.0f);
    // The starting figure is written by StartCount itself, before a frame has run.
    EXPECT_EQ(label.text, "120");
    int highest = 0;
    int previous = 120;
    for (int i = 0; i < 300; ++i)
    {
        world.Frames(1);
        // Needs the label to hold a plain number on each frame, and each figure must be no lower
        // than the one before.
        const int shown = std::stoi(label.text);
        EXPECT_GE(shown, previous);
        previous = shown;
        highest = std::max(highest, shown);
    }
    EXPECT_LE(highest, 620);
    // The label may stop just short of the target, as the reward figures do at 1499, so it is only
    // held between 601 and 620. The counter's score is what must end on exactly 620.
    EXPECT_GT(highest, 600);
    EXPECT_EQ(world.refs.counter->score, 620);
}

} // namespace
} // namespace kerbside::test
