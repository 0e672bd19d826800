// A built course in a live physics scene: its layout, the bay's trigger, obstacle contacts and the
// reaction of a touched obstacle.
#include "scenes/CourseBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "level/MovingObstacle.h"
#include "level/course/CourseLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace kerbside;
using engine::Vec3;

// Builds a course from this JSON text in a physics scene, then checks the objects that come out
// and how they behave when stepped. The fixture's constructor parses the text, Load hands the
// result to BuildCourse from inside a scene builder, and Steps advances the world. A test that
// wants a different course must therefore change it before calling Load. Two small log components,
// attached to scene objects, record what the physics reports so that the tests can read it after
// stepping.
constexpr const char* kCourse = R"({
  "level": 2,
  "ground": { "size": [30, 30], "floor": "concrete" },
  "start": { "position": [0, -10], "yaw": 0 },
  "spot": { "position": [0, 8], "yaw": 90, "width": 3.0, "length": 6.2, "lineWidth": 0.15 },
  "obstacles": [ { "kind": "cone", "from": [-2.5, -12], "to": [-2.5, 2], "spacing": 2 },
                 { "kind": "parked_car", "position": [5.4, 8], "yaw": 90 },
                 { "kind": "wall", "position": [0, 13], "animation": "none" } ],
  "decoration": [ { "kind": "tree", "position": [10, -10] } ]
})";

// The stay callback repeats while a collider remains inside, so one object can fill many entries.
// The last entry is the latest report.
struct TriggerLog : engine::Behaviour
{
    std::vector<std::string> inside;
    void OnTriggerStay(engine::Collider& other) override { inside.push_back(other.gameObject().name); }
};

struct HitLog : engine::Behaviour
{
    std::vector<std::string> tags;
    void OnCollisionEnter(const engine::Collision& c) override { tags.push_back(c.gameObject->tag); }
};

struct BuiltCourseScene : ::testing::Test
{
    engine::Engine engine;
    CourseData course;
    BuiltCourse built;

    BuiltCourseScene()
    {
        engine::InstallPhysics(engine);
        CourseResult loaded = ParseCourse(kCourse, "level_002.json");
        EXPECT_TRUE(loaded) << loaded.Error().Describe();
        course = loaded.Value();
    }

    // The builder stays in the scene list after this call returns, so it holds its own copy of
    // extra. It runs extra once built is filled and before the first step, so a log added there
    // misses nothing.
    engine::Scene& Load(std::function<void(engine::Scene&)> extra = {})
    {
        engine.scenes.SetBuildList({{"Course", [this, extra](engine::Scene& s)
                                     {
                                         built = BuildCourse(s, course);
                                         if (extra)
                                             extra(s);
                                     }}});
        engine.scenes.LoadSceneNow(0);
        return *engine.scenes.ActiveScene();
    }

    // Each frame lasts exactly one fixed step, so n frames advance the physics by n steps.
    void Steps(int n) { engine.RunFrames(n, engine.time.fixedDeltaTime); }
};

engine::GameObject& DropBox(engine::Scene& s, const char* name, Vec3 at)
{
    engine::GameObject& car = s.CreateObject(name);
    car.transform().SetPosition(at);
    car.AddComponent<engine::BoxCollider>().size = {kCarWidth, 1.2f, kCarLength};
    car.AddComponent<engine::Rigidbody>().mass = 1200;
    return car;
}

TEST_F(BuiltCourseScene, LayoutNamesTheSpotAndTagsEveryObstacle)
{
    Load();
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.root->name, "Level 2");
    EXPECT_EQ(built.root->transform().Find("ParkingSpot"), &built.parkingSpot->transform());
    EXPECT_NE(built.floor->GetComponent<engine::MeshRenderer>(), nullptr);

    auto* trigger = built.parkingSpot->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The trigger ends at the inner edge of the painted lines: 0.15 comes off both sides, so 3.0
    // by 6.2 becomes 2.7 by 5.9.
    EXPECT_NEAR(trigger->size.x, 3.0f - 0.3f, 1e-4f);
    EXPECT_NEAR(trigger->size.z, 6.2f - 0.3f, 1e-4f);
    EXPECT_NEAR(built.parkingSpot->transform().EulerAngles().y, 90.0f, 1e-3f);

    ASSERT_EQ(built.obstacles.size(), course.obstacles.size());
    for (size_t i = 0; i < built.obstacles.size(); ++i)
    {
        engine::GameObject* o = built.obstacles[i];
        EXPECT_EQ(o->tag, "Obstacles") << o->name;
        EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr) << o->name;
        auto* animator = o->GetComponent<engine::Animator>();
        const bool reacts = course.obstacles[i].animation != TouchAnimation::None;
        // Fatal, because the branch below dereferences the animator. The wall is declared with no
        // animation, so it must come without one.
        ASSERT_EQ(animator != nullptr, reacts) << o->name;
        if (reacts)
        {
            EXPECT_FALSE(animator->IsEnabled()) << o->name; // waits for a touch
            EXPECT_TRUE(o->GetComponent<engine::Rigidbody>()->isKinematic) << o->name;
        }
    }
    engine::Transform* tree = built.root->transform().Find("Decoration/tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->gameObject().tag, "Obstacles");
}

TEST_F(BuiltCourseScene, SpotTriggerSeesACarInTheBayButNotTheFloorOrItsNeighbours)
{
    TriggerLog* spotLog = nullptr;
    engine::Scene& scene =
        Load([&](engine::Scene&) { spotLog = &built.parkingSpot->AddComponent<TriggerLog>(); });
    Steps(30);
    // The message reads front() only when the check has failed, and then the list has an entry.
    EXPECT_TRUE(spotLog->inside.empty()) << spotLog->inside.front(); // floor and parked car stay out

    DropBox(scene, "Car", {0, 0.7f, 8});
    Steps(10);
    ASSERT_FALSE(spotLog->inside.empty());
    EXPECT_EQ(spotLog->inside.back(), "Car");
}

TEST_F(BuiltCourseScene, CarTouchingAConeHitsAnObstacleAndTheConeFalls)
{
    HitLog* hits = nullptr;
    engine::Scene& scene = Load();
    Steps(5);
    // The car's near side starts 0.3 from the cone's centre line, and a velocity of -2 along x
    // closes the gap. Its z of -4 faces the fifth cone of the row: -12 + 4 * 2.
    engine::GameObject& car = DropBox(scene, "Car", {-2.5f + kCarWidth * 0.5f + 0.3f, 0.7f, -4});
    hits = &car.AddComponent<HitLog>();
    car.GetComponent<engine::Rigidbody>()->SetVelocity({-2, 0, 0});
    Steps(30);
    int obstacleHits = 0;
    for (const std::string& tag : hits->tags)
        obstacleHits += tag == "Obstacles" ? 1 : 0;
    EXPECT_GE(obstacleHits, 1);

    // What the car's contact check does on a touch: enable the obstacle's animator.
    engine::GameObject* cone = built.obstacles[4];
    cone->GetComponent<engine::Animator>()->SetEnabled(true);
    engine.RunFrames(60);
    // The y of the up vector is the cosine of the lean, so 0.5 means 60 degrees. Rounding can push
    // it just past 1, where acos gives NaN, hence the clamp.
    const float tilt = std::acos(std::clamp(cone->transform().Up().y, -1.0f, 1.0f)) * engine::math::kRadToDeg;
    EXPECT_GT(tilt, 60.0f);
    EXPECT_NEAR(cone->transform().Position().x, course.obstacles[4].pose.position.x,
                1e-3f); // tips where it stood
}

// A boom lifts about its hinge, its free end rising, and shuts again on its timetable; a sliding
// gate moves along the ground and, opening once, stays open. Both stand on kinematic bodies, so the
// world sweeps their colliders along with them.
TEST_F(BuiltCourseScene, MovingObstaclesFollowTheirTimetableOnKinematicBodies)
{
    Obstacle boom;
    boom.kind = ObstacleKind::Boom;
    boom.pose = {{0.0f, -4.0f}, 0.0f};
    boom.size = {4.0f, 1.0f, 0.15f};
    // With no delay set, the boom rises until 1 s, holds until 3 s, is down at 4 s and rests until
    // 6 s. The checks below fall at 1.5 s and 4.5 s.
    boom.motion.lift = 85.0f;
    boom.motion.travel = 1.0f;
    boom.motion.hold = 2.0f;
    boom.motion.rest = 2.0f;
    Obstacle gate;
    gate.kind = ObstacleKind::Barrier;
    gate.pose = {{8.0f, -4.0f}, 90.0f};
    gate.size = {3.0f, 1.2f, 0.2f};
    // The slide is in ground axes, not turned by the yaw of 90, so z goes from -4 to -0.5. Delay
    // plus travel brings the gate there at 1.5 s.
    gate.motion.slide = {0.0f, 3.5f};
    gate.motion.delay = 0.5f;
    gate.motion.travel = 1.0f;
    course.obstacles.push_back(boom);
    course.obstacles.push_back(gate);
    Load();
    engine::GameObject& arm = *built.obstacles[built.obstacles.size() - 2];
    engine::GameObject& slider = *built.obstacles.back();
    ASSERT_NE(arm.GetComponent<MovingObstacle>(), nullptr);
    ASSERT_TRUE(arm.GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(arm.GetComponent<engine::Animator>(), nullptr);
    // The free end is the arm's local +x end, at its top.
    auto freeEnd = [&] { return arm.transform().TransformPoint({2.0f, 1.0f, 0.0f}); };
    auto hinge = [&] { return arm.transform().TransformPoint({-2.0f, 0.0f, 0.0f}); };
    EXPECT_NEAR(freeEnd().y, 1.0f, 1e-3f);
    const float steps = 1.0f / engine.time.fixedDeltaTime;
    Steps(static_cast<int>(1.5f * steps)); // open
    // At 85 degrees the top of the free end stands at 4 * sin 85 + 1 * cos 85, about 4.07.
    EXPECT_GT(freeEnd().y, 3.9f);
    EXPECT_NEAR(hinge().x, -2.0f, 1e-3f);
    EXPECT_NEAR(hinge().y, 0.0f, 1e-3f);
    EXPECT_NEAR(slider.transform().Position().z, -0.5f, 1e-3f);
    Steps(static_cast<int>(3.0f * steps)); // shut again from 4 s, 4.5 s in
    EXPECT_NEAR(freeEnd().y, 1.0f, 1e-2f);
    EXPECT_NEAR(slider.transform().Position().z, -0.5f, 1e-3f); // a gate that opens once stays open
}

} // namespace
