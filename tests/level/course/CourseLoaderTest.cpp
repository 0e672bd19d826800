// Course files: the shipped set, the loader's errors, the checks and the fallback to the practice ground.
#include "level/course/CourseLoader.h"
#include "engine/base/Log.h"
#include "level/course/CourseGeometry.h"
#include "level/course/CourseManoeuvre.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

namespace
{

using namespace kerbside;
using nlohmann::json;
namespace fs = std::filesystem;

// A small course that passes every check: a lane of cones and an open bay at its end.
json BaseCourse(int level = 1)
{
    // The two cone rows are entries obstacles[0] and obstacles[1]. Each runs 16 m at 2 m spacing
    // with a cone at both ends, so 9 cones a row and 18 in the loaded course. The cases below
    // count on these numbers: an obstacle they append is obstacles[2].
    json course = json::parse(R"({
      "ground": { "size": [30, 30] },
      "start": { "position": [0, -10], "yaw": 0 },
      "spot": { "position": [0, 8], "yaw": 0, "width": 3.0, "length": 6.2 },
      "obstacles": [ { "kind": "cone", "from": [-2.5, -12], "to": [-2.5, 4], "spacing": 2 },
                     { "kind": "cone", "from": [2.5, -12], "to": [2.5, 4], "spacing": 2 } ]
    })");
    course["level"] = level;
    // A timed level without a time is refused, and so is an untimed one with a time, so the clock
    // has to follow the level for the base course to load.
    if (IsTimedLevel(level))
        course["timeToComplete"] = 40;
    return course;
}

// An assets folder of its own per test, removed afterwards.
class CourseFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_assets = fs::path(KERBSIDE_TEST_TMP) / "courses" /
                   (std::string(info->test_suite_name()) + "." + info->name());
        // A run that was cut short leaves its folder behind. Clearing it first keeps old course
        // files out of the tests that count files or expect one to be missing.
        fs::remove_all(m_assets);
        fs::create_directories(CourseDirectory(m_assets));
    }
    void TearDown() override { fs::remove_all(m_assets); }

    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and the loader reads it whole. Binary mode keeps the bytes as given on each
        // platform.
        std::ofstream(CourseDirectory(m_assets) / name, std::ios::binary) << text;
    }

    fs::path m_assets;
};

// [SECTION] The shipped courses ----------------------------------------------------------------------

TEST(ShippedCourses, EveryCourseLoadsAndPassesItsChecks)
{
    // The checks come from a list that may lack a level without any entry failing, so the levels
    // seen are gathered here and counted off against 0 to 100 afterwards.
    std::set<int> levels;
    for (const CourseCheck& check : CheckAllCourses(KERBSIDE_ASSET_DIR))
    {
        EXPECT_TRUE(check.ok) << check.file << ": " << check.message;
        levels.insert(check.level);
    }
    // The practice ground and every one of the hundred levels: a missing file would play the fallback.
    for (int level = 0; level <= 100; ++level)
        EXPECT_TRUE(levels.count(level)) << "no course for level " << level;
}

TEST(ShippedCourses, TimeTableHasTheTimedCoursesTimesAndFallsBackForTheRest)
{
    // The capture has to stand before the table is loaded, or a warning about missing timed
    // courses would be logged unseen and the count at the end would be 0 for the wrong reason.
    engine::LogCapture log;
    const auto table = LoadTimeToCompleteTable(KERBSIDE_ASSET_DIR);
    const CourseResult level45 = LoadCourseForLevel(KERBSIDE_ASSET_DIR, 45);
    ASSERT_TRUE(level45) << level45.Error().Describe();
    // The table is indexed by level minus one: level 45 is table[44], and table[0] is level 1,
    // which is untimed and so holds 0.
    EXPECT_EQ(table[44], level45.Value().timeToComplete);
    EXPECT_GT(table[44], 0.0f);
    EXPECT_EQ(table[0], 0.0f);
    // Every timed level has its own course and so its own clock.
    for (int level = kFirstTimedLevel; level <= kLastTimedLevel; ++level)
        EXPECT_GT(table[level - 1], 0.0f) << level;
    EXPECT_EQ(log.Count("No course for timed levels"), 0);
}

// [SECTION] Loader errors ------------------------------------------------------------------------------

TEST_F(CourseFolder, MissingAndUnreadableFilesNameTheFile)
{
    // Level 1 is left unwritten for the missing file. The others fail in the parser in three ways:
    // text that breaks off, NaN, which is no JSON token, and 1e999, which is well-formed but past
    // a double's range. The last must come back as an error too, not as an infinite time.
    Write(CourseFileName(2), "{ \"level\": 2, ");
    Write(CourseFileName(3), R"({ "level": NaN })");
    Write(CourseFileName(4), R"({ "level": 4, "timeToComplete": 1e999 })");
    struct Case
    {
        int level;
        const char* reason;
    } cases[] = {{1, "does not exist"}, {2, "not valid JSON"}, {3, "not valid JSON"}, {4, "not valid JSON"}};
    for (const Case& c : cases)
    {
        const CourseResult result = LoadCourseForLevel(m_assets, c.level);
        ASSERT_FALSE(result) << c.level;
        EXPECT_NE(result.Error().file.find(CourseFileName(c.level)), std::string::npos)
            << result.Error().Describe();
        EXPECT_NE(result.Error().reason.find(c.reason), std::string::npos) << result.Error().Describe();
    }
}

// One row of the table below. The spoil function edits a fresh base course for the given level, so
// the level picks which time rule applies. The field must match the error's exactly, while the
// reason needs to be just a part of its text.
struct BrokenRule
{
    const char* what;
    int level;
    std::function<void(json&)> spoil;
    const char* field;
    const char* reason;
};
// One spoilt field of a good course each, with the field and the reason the error must name.
const BrokenRule kBrokenRules[] = {
    {"negative size", 1,
     [](json& c) {
         // The other two sizes stay positive, so the height alone breaks the rule. Using the
         // second entry also shows that the error carries the right index.
         c["obstacles"][1]["size"] = {0.4, -0.7, 0.4};
     },
     "obstacles[1].size", "greater than 0"},
    {"zero bay width", 1, [](json& c) { c["spot"]["width"] = 0; }, "spot.width", "greater than 0"},
    {"bay narrower than the car", 1, [](json& c) { c["spot"]["width"] = 1.8; }, "spot.width", "too narrow"},
    {"missing time on a timed level", 41, [](json& c) { c.erase("timeToComplete"); }, "timeToComplete",
     "needs a time"},
    {"zero time on a timed level", 70, [](json& c) { c["timeToComplete"] = 0; }, "timeToComplete",
     "needs a time"},
    {"time on an untimed level", 40, [](json& c) { c["timeToComplete"] = 30; }, "timeToComplete", "only"},
    {"level out of range", 101, [](json&) {}, "level", "1 to 100"},
    {"misspelt field", 1, [](json& c) { c["obstacles"][0]["colour"] = "#ff0000"; }, "obstacles[0].colour",
     "unknown field"},
    {"unknown kind", 1, [](json& c) { c["obstacles"][0]["kind"] = "hedge"; }, "obstacles[0].kind", "one of"},
    {"text for a number", 1, [](json& c) { c["start"]["yaw"] = "north"; }, "start.yaw", "number"},
    {"colour out of range", 1,
     [](json& c) {
         c["obstacles"][0]["color"] = {1.5, 0, 0};
     },
     "obstacles[0].color[0]", "between 0 and 1"},
    {"missing spot", 1, [](json& c) { c.erase("spot"); }, "spot", "missing"},
    {"bay off the ground", 1,
     [](json& c) {
         // The ground is centred on the origin and ends at z = 15. A bay 6.2 m long centred on z =
         // 14 reaches 17.1, though its centre is still on the ground.
         c["spot"]["position"] = {0, 14};
     },
     "spot", "on the ground"},
    {"car off the ground", 1,
     [](json& c) {
         c["start"]["position"] = {14.5, 0};
     },
     "start", "off the ground"},
    {"start on a cone", 1,
     [](json& c) {
         // The first row has a cone at (-2.5, -10), level with the car and 0.9 m from its centre
         // line, so the car's side reaches it. The error belongs to the start and names the
         // obstacle in its reason.
         c["start"]["position"] = {-1.6, -10};
     },
     "start", "obstacles[0]"},
    {"start in the bay", 1,
     [](json& c) {
         // The bay is centred on z = 8 and 6.2 m long, so it begins at z = 4.9, less than a metre
         // ahead of this start point. The car's front is already inside.
         c["start"]["position"] = {0, 4};
     },
     "start", "in the bay"},
    {"bay on a cone", 1,
     [](json& c) {
         c["obstacles"].push_back({{"kind", "cone"}, {"position", {1, 9}}});
     },
     "spot", "obstacles[2]"},
    {"bay on a solid building", 1,
     [](json& c) {
         // The outer braces make an array holding one object; with a pair fewer, decoration would
         // become the object itself. The building stands inside the bay, which shows that solid
         // decoration blocks it as an obstacle does.
         c["decoration"] = {{{"kind", "building"}, {"position", {0, 9}}, {"size", {2, 5, 2}}}};
     },
     "spot", "decoration[0]"},
    {"lane walled off", 1,
     [](json& c) {
         // Seven walls 4 m apart cross the lane between the start at z = -10 and the bay at z = 8.
         // The error is reported on the spot, since it is the bay that cannot be reached, not on
         // the wall.
         c["obstacles"].push_back({{"kind", "wall"}, {"from", {-12, 0}}, {"to", {12, 0}}, {"count", 7}});
     },
     "spot", "no way"},
    {"ground too large to check", 1,
     [](json& c) {
         c["ground"]["size"] = {30, 5000};
     },
     "ground.size", "at most"},
    {"too many things", 1,
     [](json& c)
     {
         // The base course's cones count too: 18 and nine rows of 400 make 3618, and the tenth
         // row, decoration[9], takes the total to 4018. The obstacle budget in the next case is
         // crossed in the same way: each row has 57 cones, five rows make 18 + 285 = 303, and the
         // sixth, obstacles[7], makes 360.
         for (int i = 0; i < 12; ++i)
             c["decoration"].push_back({{"kind", "grass"},
                                        {"from", {-10, -14 + i * 0.1}},
                                        {"to", {10, -14 + i * 0.1}},
                                        {"count", 400}});
     },
     "decoration[9]", "past 4000"},
    {"obstacles past the budget", 1,
     [](json& c)
     {
         // Rows of cones 0.5 m apart, none on another, until the budget is crossed.
         for (int i = 0; i < 10; ++i)
             c["obstacles"].push_back({{"kind", "cone"},
                                       {"from", {-14, -14.5 + i * 0.5}},
                                       {"to", {14, -14.5 + i * 0.5}},
                                       {"spacing", 0.5}});
     },
     "obstacles[7]", "budget of 320 obstacles"},
    {"a cone stacked on a cone", 1,
     [](json& c) {
         // The second row has a cone at (2.5, -6). This one is 5 cm off it, so comparing positions
         // for equality would not find the pair.
         c["obstacles"].push_back({{"kind", "cone"}, {"position", {2.5, -6.05}}});
     },
     "obstacles[2]", "stands on another one, obstacles[1]"},
    {"a row ending where the next begins", 1,
     [](json& c) {
         // Rows place a cone at both ends, so the corner at (2.5, 4) gets one from each row. The
         // next row of a bend has to start one spacing further on.
         c["obstacles"].push_back({{"kind", "cone"}, {"from", {2.5, 4}}, {"to", {6.5, 4}}, {"spacing", 2}});
     },
     "obstacles[2]", "a cone at [2.50, 4.00] stands on another one"},
    {"bay too short for the largest car between its lines", 1, [](json& c) { c["spot"]["length"] = 5.6; },
     "spot.length", "largest car"},
    {"unknown bay type", 1, [](json& c) { c["spot"]["type"] = "diagonal"; }, "spot.type", "one of"},
    {"row without count", 1, [](json& c) { c["obstacles"][0].erase("spacing"); }, "obstacles[0]",
     "count or a spacing"},
    {"a cone that lifts", 1,
     [](json& c) {
         // The travel time is given so that the lift on a cone is the one thing wrong with this
         // motion.
         c["obstacles"][0]["motion"] = {{"lift", 80}, {"travel", 2}};
     },
     "obstacles[0].motion.lift", "only a boom lifts"},
    {"a motion without its travel time", 1,
     [](json& c) {
         c["obstacles"].push_back({{"kind", "boom"}, {"position", {0, -2}}, {"motion", {{"lift", 80}}}});
     },
     "obstacles[2].motion.travel", "missing"},
    {"a gate that shuts again but is never open", 1,
     [](json& c)
     {
         // A rest makes the gate shut again, and then it needs a hold, the time it stands open.
         // Without a rest, a motion may leave the hold out and stays open once it has opened.
         c["obstacles"].push_back({{"kind", "boom"},
                                   {"position", {0, -2}},
                                   {"motion", {{"lift", 80}, {"travel", 2}, {"rest", 5}}}});
     },
     "obstacles[2].motion.hold", "greater than 0"},
    {"a motion that moves nothing", 1,
     [](json& c) {
         c["obstacles"].push_back({{"kind", "barrier"}, {"position", {8, -2}}, {"motion", {{"travel", 2}}}});
     },
     "obstacles[2].motion", "moves nothing"},
    {"a gate sliding off the ground", 1,
     [](json& c)
     {
         // The barrier starts on the ground at x = 8 and would end at x = 28, well past the edge
         // at 15. The end of the slide is checked, not just where the gate stands when shut.
         c["obstacles"].push_back(
             {{"kind", "barrier"}, {"position", {8, -2}}, {"motion", {{"slide", {20, 0}}, {"travel", 2}}}});
     },
     "obstacles[2].motion.slide", "off the ground"},
    {"a gate sliding over the car's start", 1,
     [](json& c)
     {
         // Shut, the barrier is 7 m to the side of the car. The slide ends at (0, -10), exactly on
         // the start, so a check of the resting position alone would pass it.
         c["obstacles"].push_back(
             {{"kind", "barrier"}, {"position", {7, -10}}, {"motion", {{"slide", {-7, 0}}, {"travel", 2}}}});
     },
     "start", "as it moves"},
};

TEST(CourseErrors, EachBrokenRuleNamesItsField)
{
    for (const BrokenRule& c : kBrokenRules)
    {
        // Each case gets a newly built course, so one spoilt field cannot hide or cause another
        // case's error. The name test.json carries no level, which leaves the level cases free of
        // the rule that the file name must agree.
        json course = BaseCourse(c.level);
        c.spoil(course);
        const CourseResult result = ParseCourse(course.dump(), "test.json");
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.Error().file, "test.json") << c.what;
        EXPECT_EQ(result.Error().field, c.field) << c.what << ": " << result.Error().Describe();
        EXPECT_NE(result.Error().reason.find(c.reason), std::string::npos)
            << c.what << ": " << result.Error().Describe();
    }
}

TEST(CourseErrors, LevelMustMatchTheFileName)
{
    // The same text is good or bad depending on the file name alone. The name practice.json stands
    // for level 0, so a course that says level 7 is refused there.
    EXPECT_TRUE(ParseCourse(BaseCourse(7).dump(), "level_007.json"));
    const CourseResult wrong = ParseCourse(BaseCourse(7).dump(), "level_008.json");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.Error().field, "level");
    EXPECT_FALSE(ParseCourse(BaseCourse(7).dump(), "practice.json"));

    struct Name
    {
        // A level's name needs exactly three digits, from 001 to 100, and lower case. An empty
        // optional means that the name belongs to no course.
        const char* file;
        std::optional<int> level;
    } names[] = {{"level_007.json", 7},  {"level_100.json", 100}, {"practice.json", 0},
                 {"level_7.json", {}},   {"level_000.json", {}},  {"level_101.json", {}},
                 {"level_01a.json", {}}, {"Level_007.json", {}}};
    for (const Name& n : names)
        EXPECT_EQ(LevelOfFileName(n.file), n.level) << n.file;
}

TEST(CourseErrors, NonFiniteValuesInDataAreCaught)
{
    // JSON has no way to write NaN or infinity, so a good course is parsed first and spoilt in
    // memory, then given straight to the validator. NaN compares false with everything, so a test
    // such as "not above 0" has to be written to catch it.
    CourseResult loaded = ParseCourse(BaseCourse().dump(), "test.json");
    ASSERT_TRUE(loaded) << loaded.Error().Describe();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        std::function<void(CourseData&)> spoil;
        const char* field;
    } cases[] = {
        {[&](CourseData& c) { c.obstacles[3].pose.position.x = nan; }, "obstacles[0].position"},
        {[&](CourseData& c) { c.start.yaw = inf; }, "start.yaw"},
        {[&](CourseData& c) { c.spot.length = nan; }, "spot.length"},
        {[&](CourseData& c) { c.ground.size.y = nan; }, "ground.size"},
        {[&](CourseData& c) { c.obstacles[0].size.z = inf; }, "obstacles[0].size"},
    };
    for (const Case& c : cases)
    {
        // A copy for each case, so that the bad values do not pile up in the loaded course.
        CourseData course = loaded.Value();
        c.spoil(course);
        const auto error = ValidateCourse(course, "test.json");
        ASSERT_TRUE(error) << c.field;
        EXPECT_EQ(error->field, c.field) << error->Describe();
    }
}

// Decoration may stand any distance off the ground (a skyline far away); the way check must place it
// without converting a distance past an int's range (the sanitizer run fails on that).
TEST(CourseErrors, DecorationFarOffTheGroundIsHarmless)
{
    // These fit in a float, so they count as finite, but each is far past an int's range. The lamp
    // takes the distance in x and the building in z, with both signs, to cover both grid axes.
    for (double far : {5e13, -4e30, -9.2e18, 1e38})
    {
        json course = BaseCourse();
        course["decoration"] = {{{"kind", "lamp"}, {"position", {far, 20}}},
                                {{"kind", "building"}, {"position", {3, far}}, {"size", {2, 5, 2}}}};
        const CourseResult result = ParseCourse(course.dump(), "test.json");
        EXPECT_TRUE(result) << far << ": " << (result ? "" : result.Error().Describe());
    }
}

// [SECTION] Rows, arcs and defaults ---------------------------------------------------------------------

TEST(CourseRows, RowsAndArcsPlaceEvenlyAndLieAlongTheirLine)
{
    json course = BaseCourse();
    // Four barriers over 6 m stand 2 m apart, at z = -4, -2, 0 and 2. Three cones over a quarter
    // circle take headings 0, 45 and 90. Together they make the 7 obstacles, with the cones from
    // index 4 on.
    course["obstacles"] = {
        {{"kind", "barrier"}, {"from", {-6, -4}}, {"to", {-6, 2}}, {"count", 4}},
        {{"kind", "cone"},
         {"arc", {{"centre", {6, 0}}, {"radius", 3}, {"start", 0}, {"end", 90}}},
         {"count", 3}},
    };
    const CourseResult result = ParseCourse(course.dump(), "test.json");
    ASSERT_TRUE(result) << result.Error().Describe();
    const auto& obstacles = result.Value().obstacles;
    ASSERT_EQ(obstacles.size(), 7u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(obstacles[i].pose.position.y, -4.0f + 2.0f * i, 1e-4f);
        EXPECT_EQ(obstacles[i].entry, 0);
        // A barrier of a row running along z is 2 m long in z and thin in x, so the row chains.
        const Footprint f = ObstacleFootprint(obstacles[i]);
        // 0.9 m along the row is still inside a barrier that reaches 1 m each way, while 0.9 m
        // across it is clear by over half a metre. A barrier not turned to its row would fail both
        // lines.
        EXPECT_EQ(DistanceTo(f, obstacles[i].pose.position + engine::Vec2(0, 0.9f)), 0.0f);
        EXPECT_GT(DistanceTo(f, obstacles[i].pose.position + engine::Vec2(0.9f, 0)), 0.5f);
        EXPECT_EQ(obstacles[i].tag, "Obstacles");
    }
    EXPECT_NEAR(obstacles[4].pose.position.x, 6.0f, 1e-4f); // heading 0: due +Z of the centre
    EXPECT_NEAR(obstacles[4].pose.position.y, 3.0f, 1e-4f);
    EXPECT_NEAR(obstacles[6].pose.position.x, 9.0f, 1e-4f); // heading 90: due +X
    EXPECT_NEAR(obstacles[6].pose.position.y, 0.0f, 1e-4f);
    EXPECT_EQ(obstacles[4].animation, TouchAnimation::Fall); // cones tip over unless told otherwise
}

// [SECTION] Moving obstacles ------------------------------------------------------------------------------

// A boom across the lane, shut, that opens and shuts on a timetable: the course is still drivable
// (the way counts where the boom stands open), and its timetable and footprints are what the driver
// and the checks read.
TEST(CourseMotion, ABoomFollowsItsTimetableAndBlocksOnlyWhereItStandsOpen)
{
    json course = BaseCourse();
    // The arm is centred on the lane and spans x = -2.2 to 2.2, between the cone rows at 2.5
    // either side. The animation is given on purpose, to show that a motion overrides it.
    course["obstacles"].push_back(
        {{"kind", "boom"},
         {"position", {0, -2}},
         {"size", {4.4, 1.0, 0.15}},
         {"animation", "wobble"},
         {"motion", {{"lift", 85}, {"delay", 3}, {"travel", 2}, {"hold", 6}, {"rest", 4}}}});
    const CourseResult result = ParseCourse(course.dump(), "test.json");
    ASSERT_TRUE(result) << result.Error().Describe();
    const Obstacle& boom = result.Value().obstacles.back();
    EXPECT_EQ(boom.animation, TouchAnimation::None); // its own movement, not a touch reaction
    const ObstacleMotion& m = boom.motion;
    struct At
    {
        // Openness runs from 0, shut, to 1, open. openFor is the time left fully open, and stays 0
        // while the arm is moving, even when it is half way up.
        float seconds, openness, openFor;
    };
    // Opens 3-5 s, open 5-11 s, shuts 11-13 s, shut 13-17 s, and again every 14 s.
    for (const At at : {At{0, 0, 0}, At{3, 0, 0}, At{4, 0.5f, 0}, At{5, 1, 6}, At{8, 1, 3}, At{12, 0.5f, 0},
                        At{14, 0, 0}, At{18, 0.5f, 0}, At{22, 1, 3}})
    {
        // One round takes 2 + 6 + 2 + 4 = 14 s, and the delay of 3 s comes once, before the first.
        // So 18 s is 4 s into the timetable, half way up, and 22 s is 8 s into it, with 3 of the 6
        // open seconds left.
        EXPECT_NEAR(m.Openness(at.seconds), at.openness, 1e-3f) << at.seconds;
        EXPECT_NEAR(m.OpenFor(at.seconds), at.openFor, 1e-3f) << at.seconds;
    }
    // Raised, the arm stands over its hinge at the left end; the lane is free.
    const Footprint open = ObstacleFootprint(ObstacleAt(boom, 1.0f));
    // The footprint is the raised arm seen from above. Turned 85 degrees about the hinge at x =
    // -2.2, its length of 4.4 reaches 0.38 m to the right and its height of 1 m leans 1.00 m to
    // the left. The middle of the two is 0.31 m left of the hinge, at about x = -2.51.
    EXPECT_NEAR(open.centre.x,
                -2.2f + (4.4f * std::cos(85.0f * engine::math::kDegToRad) -
                         std::sin(85.0f * engine::math::kDegToRad)) *
                            0.5f,
                1e-3f);
    EXPECT_GT(DistanceTo(open, {0.0f, -2.0f}), 1.0f);
    EXPECT_EQ(DistanceTo(ObstacleFootprint(boom), {0.0f, -2.0f}), 0.0f);
    const std::vector<Footprint> blockers = CourseBlockers(result.Value());
    // The blockers begin with the obstacles in their own order, so the boom's index is the same in
    // both lists. Here it has to be in its open place, unlike the plain footprint above, which
    // covers the lane.
    EXPECT_GT(DistanceTo(blockers[result.Value().obstacles.size() - 1], {0.0f, -2.0f}), 1.0f);

    // With no hold and no rest the motion runs once. It is still moving at 1 s, and after its 2 s
    // of travel it stays open for ever, which is given as infinity.
    ObstacleMotion once;
    once.slide = {5.0f, 0.0f};
    once.travel = 2.0f;
    EXPECT_EQ(once.OpenFor(1.0f), 0.0f);
    EXPECT_EQ(once.OpenFor(2.5f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(once.Openness(100.0f), 1.0f);
}

// [SECTION] Geometry ------------------------------------------------------------------------------------

TEST(CourseGeometry, OverlapsTellTouchingFromOverlapping)
{
    // The second pair holds half sizes, so this box reaches from -1 to 1 on both axes. The last
    // two values are the turn in degrees and whether the shape is round.
    const Footprint box{{0, 0}, {1, 1}, 0, false};
    struct Case
    {
        Footprint other;
        bool overlaps;
    } cases[] = {
        {{{2.0f, 0}, {1, 1}, 0, false}, false}, // edges touch
        {{{1.9f, 0}, {1, 1}, 0, false}, true},
        {{{2.3f, 2.3f}, {1, 1}, 45, false}, false}, // only the diamond's own axes keep these apart
        {{{1.6f, 1.6f}, {1, 1}, 45, false}, true},
        {{{1.35f, 0}, {0.4f, 0.4f}, 0, true}, true},    // circle into a side
        {{{1.5f, 1.5f}, {0.6f, 0.6f}, 0, true}, false}, // circle near a corner, outside its rounding
    };
    // At (2.3, 2.3) the diamond's reach of 1.41 overlaps the box on x and y, but along the
    // diagonal the centres are 3.25 apart and the two reach 1.41 + 1 = 2.41. The circle at (1.5,
    // 1.5) is 0.71 from the box's corner, more than its radius of 0.6, though each axis alone
    // would say they meet.
    for (const Case& c : cases)
        EXPECT_EQ(Overlaps(box, c.other), c.overlaps) << c.other.centre.x << "," << c.other.centre.y;
}

TEST(CourseGeometry, PathNeedsTheCarsWidthPlusMarginThroughAGap)
{
    // A wall across the lot with a gap in the middle: 2.7 m lets the car through, 2.4 m does not.
    for (float gap : {2.7f, 2.4f})
    {
        CourseData course = ParseCourse(BaseCourse().dump(), "test.json").Value();
        // The cones go so that the gap alone decides. For a gap of 2.7 the right wall runs from x
        // = 1.35 to 15.35, past the ground's edge at 15, and the left one mirrors it, so there is
        // no way round.
        course.obstacles.clear();
        const float half = gap * 0.5f;
        for (float side : {-1.0f, 1.0f})
        {
            Obstacle wall;
            wall.kind = ObstacleKind::Wall;
            wall.size = {14.0f, 2.0f, 0.3f};
            wall.pose.position = {side * (half + 7.0f), 0.0f};
            course.obstacles.push_back(wall);
        }
        // The two gaps must lie on either side of the car's width plus the margin. If those
        // constants move past one of them, both gaps expect the same answer and the limit is no
        // longer tested.
        EXPECT_EQ(FindDrivablePath(course).found, gap > kCarWidth + kPathMargin) << gap;
    }
}

// [SECTION] Fallback ------------------------------------------------------------------------------------

TEST_F(CourseFolder, BrokenCourseFallsBackToThePracticeGroundAndSaysWhy)
{
    json practice = BaseCourse(0);
    // The name tells this file's practice ground from the built-in lot, which also counts as
    // practice.
    practice["name"] = "Test lot";
    Write(std::string(kPracticeFileName), practice.dump());
    json broken = BaseCourse(3);
    broken["spot"]["width"] = -2;
    Write(CourseFileName(3), broken.dump());
    Write(CourseFileName(4), BaseCourse(4).dump());

    engine::LogCapture log;
    // A good level is loaded first, to show that the fallback depends on the course asked for and
    // not on a bad file elsewhere in the folder.
    EXPECT_EQ(LoadCourseOrPractice(m_assets, 4).level, 4);
    const CourseData fallback = LoadCourseOrPractice(m_assets, 3);
    EXPECT_TRUE(fallback.IsPractice());
    EXPECT_EQ(fallback.name, "Test lot");
    EXPECT_EQ(log.Count("Course for level 3 failed"), 1);
    EXPECT_TRUE(log.Contains("spot.width: must be greater than 0"));
    EXPECT_TRUE(LoadCourseOrPractice(m_assets, 9).IsPractice()); // no file at all
    EXPECT_TRUE(LoadCourseOrPractice(m_assets, 0).IsPractice()); // not a level number
}

TEST_F(CourseFolder, WithoutAPracticeGroundTheBuiltInLotIsUsedAndIsItselfValid)
{
    engine::LogCapture log;
    // The folder is empty, so the level fails first and then the practice file, and the lot built
    // into the code is the last resort. It has nothing behind it, so it is put through the same
    // validation as a file.
    const CourseData lot = LoadCourseOrPractice(m_assets, 5);
    EXPECT_TRUE(lot.IsPractice());
    EXPECT_FALSE(lot.practiceBays.empty());
    EXPECT_TRUE(log.Contains("Practice ground failed"));
    const auto error = ValidateCourse(BuiltInPracticeGround(), "built-in");
    EXPECT_FALSE(error) << error->Describe();
}

TEST_F(CourseFolder, CheckReportsStrayFilesAndAMissingPracticeGround)
{
    Write(CourseFileName(1), BaseCourse(1).dump());
    Write("level_1.json", BaseCourse(1).dump());
    const auto checks = CheckAllCourses(m_assets);
    // Two files give three results: the good course, the stray name, and practice.json, which is
    // reported although it is not there.
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_TRUE(checks[0].ok) << checks[0].message;
    EXPECT_FALSE(checks[1].ok);
    EXPECT_EQ(checks[1].file, "level_1.json");
    EXPECT_FALSE(checks[2].ok);
    EXPECT_EQ(checks[2].file, "practice.json");
}

} // namespace

namespace
{

// A lane that turns a right angle into a second lane with the bay at its end, walls all round.
kerbside::CourseData CornerCourse(float laneWidth)
{
    using namespace kerbside;
    // The first lane runs up x = 0 and the second spans z = 5 to 5 + laneWidth, ending at x = 15.
    // Walls are 0.3 thick and set 0.15 outside the lane's edge, so their faces lie on it. At 2.8
    // the lane is x = -1.4 to 1.4 and the bay is centred on z = 6.4.
    const float half = laneWidth * 0.5f;
    auto wall = [](float x, float z, float sizeX, float sizeZ) {
        return json{{"kind", "wall"}, {"position", {x, z}}, {"size", {sizeX, 2.0f, sizeZ}}};
    };
    json course = {
        {"level", 1},
        {"ground", {{"size", {40, 40}}}},
        {"start", {{"position", {0, -15}}, {"yaw", 0}}},
        {"spot", {{"position", {11.5f, 5 + half}}, {"yaw", 90}, {"width", 2.6}, {"length", 6.2}}},
        {"obstacles",
         {wall(-half - 0.15f, (-19 + 5 + laneWidth + 0.3f) / 2, 0.3f, 24 + laneWidth + 0.3f),
          wall(half + 0.15f, -7, 0.3f, 24),
          wall((15 - half - 0.3f) / 2, 5 + laneWidth + 0.15f, 15 + half + 0.3f, 0.3f),
          wall((half + 15) / 2, 4.85f, 15 - half, 0.3f),
          wall(15.15f, (10 + laneWidth) / 2, 0.3f, laneWidth + 0.6f)}},
    };
    const CourseResult result = ParseCourse(course.dump(), "corner.json");
    // An ASSERT returns without a value, so it cannot be used in a function that returns a course.
    // A failed load is recorded here and an empty course handed back.
    EXPECT_TRUE(result) << result.Error().Describe();
    return result ? result.Value() : CourseData{};
}

TEST(CourseManoeuvre, ACarThatFitsTheLanesMustStillBeAbleToTurnTheCorner)
{
    // 2.8 m lanes have room for the car's width, so the loader's flood passes them, but a 4.4 m car
    // with a 5.5 m turning circle cannot get round a square corner between them.
    const CourseData narrow = CornerCourse(2.8f);
    // The flood has to succeed first. Otherwise the failed manoeuvre could come from a blocked
    // lane and would say nothing about the turn.
    EXPECT_TRUE(FindDrivablePath(narrow).found);
    const ManoeuvreSearch stuck = FindManoeuvre(narrow);
    EXPECT_FALSE(stuck.found);
    EXPECT_NE(stuck.reason.find("cannot be manoeuvred"), std::string::npos) << stuck.reason;

    const ManoeuvreSearch wide = FindManoeuvre(CornerCourse(7.0f));
    EXPECT_TRUE(wide.found) << wide.reason;
    EXPECT_GE(wide.moves, 1);
}

} // namespace
