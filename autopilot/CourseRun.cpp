/*
 * Runs one course from start to verdict without a player. RunCourse loads the car's tuning, sets
 * up an engine and loads a scene whose contents Build creates, then steps frames until the car is
 * parked, the autopilot gives up or the time limit is reached. Build hands back pointers into the
 * scene through a Course, and the frame loop polls them. ObstacleWatch sits on the car's body and
 * tallies touches during those frames; its totals go into the result before the scene is unloaded.
 */
#include "autopilot/CourseRun.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "level/CollisionDetection.h"
#include "level/Layers.h"
#include "level/ParkingSpot.h"
#include "scenes/CourseBuilder.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/UserInput.h"

#include <memory>
#include <optional>

namespace kerbside::autopilot
{
namespace
{

// Non-owning pointers into the loaded scene, valid only until it is unloaded. Any left null makes
// RunCourse end early, except the watch, which isn't checked.
struct Course
{
    ParkingSpot* spot = nullptr;
    engine::Collider* carCollider = nullptr;
    ObstacleWatch* watch = nullptr;
    Autopilot* pilot = nullptr;
};

void Build(engine::Scene& scene, const CourseData& course, const CarTuning& carTuning,
           const RunOptions& options, Course& out)
{
    BuiltCourse built = BuildCourse(scene, course);
    if (built.parkingSpot)
    {
        out.spot = &built.parkingSpot->AddComponent<ParkingSpot>();
        layers::SetLayerRecursively(*built.parkingSpot, layers::kParkingSpot);
    }
    layers::RestrictParkingSpotLayer(scene);

    CarBuildOptions build;
    build.name = "Player";
    // Course positions are 2D, so their y becomes the world's z; the car starts 0.05 above ground
    // height.
    build.position = {course.start.position.x, 0.05f, course.start.position.y};
    build.rotation = engine::QuatFromEuler({0.0f, course.start.yaw, 0.0f});
    CarParts car = BuildCar(scene, carTuning, build);
    car.body->tag = "Player";
    layers::SetLayerRecursively(*car.body, layers::kPlayerCar);
    out.carCollider = car.body->GetComponent<engine::Collider>();
    out.watch = &car.body->AddComponent<ObstacleWatch>();

    engine::GameObject& inputObject = scene.CreateObject("UserInput");
    UserInput& input = inputObject.AddComponent<UserInput>();
    input.Controller = car.userControl;
    // Comes last because it looks for the car and the UserInput already in the scene.
    AttachAutopilot(scene, course, options.settings, &out.pilot);
}

RunResult Failed(std::string reason)
{
    RunResult result;
    result.reason = std::move(reason);
    return result;
}

} // namespace

engine::GameObject* ObstacleWatch::Touched(const engine::Collision& collision)
{
    // The touched body's object, or the collider's own when it has no body, carries the tag.
    engine::GameObject* other =
        collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    return other && other->CompareTag(kObstacleTag) ? other : nullptr;
}

void ObstacleWatch::OnCollisionEnter(const engine::Collision& collision)
{
    engine::GameObject* other = Touched(collision);
    if (!other)
        return;
    // One bump is one touch, as the level counts lives: the car bouncing back onto the obstacle it
    // was just against is still the same touch.
    const double now = GetTime().time;
    // Only the latest obstacle is remembered, so touching A, then B, then A again counts three
    // however quick it is.
    const bool sameTouch = other == m_last && now - m_lastContact < CollisionDetection::kSameTouchSeconds;
    m_last = other;
    m_lastContact = now;
    if (sameTouch)
        return;
    if (hits++ == 0)
        first = other->name;
}

// Keeps the contact time fresh while the car leans on the obstacle, so the same-touch window runs
// from the last contact, not the first.
void ObstacleWatch::OnCollisionStay(const engine::Collision& collision)
{
    if (Touched(collision) == m_last && m_last)
        m_lastContact = GetTime().time;
}

RunResult RunCourse(const CourseData& course, const RunOptions& options)
{
    const std::optional<CarTuning> carTuning = LoadCarTuning((options.assetsDir / options.carFile).string());
    if (!carTuning)
        return Failed("the car " + options.carFile + " cannot be read");
    auto store = engine::ProgressStore::InMemory();
    engine::Engine engine(store.get());
    engine::InstallPhysics(engine);
    Course built;
    engine.scenes.SetBuildList(
        {{"Gameplay new", [&](engine::Scene& scene) { Build(scene, course, *carTuning, options, built); }}});
    engine.scenes.LoadSceneNow(0);
    if (!built.pilot || !built.spot || !built.carCollider)
        return Failed("the scene has no car, bay or autopilot");

    RunResult result;
    // Adding a half rounds to the nearest frame: 60 s at 1/60 s gives 3600, even if the division
    // lands just under it.
    const int frames = static_cast<int>(options.timeLimit / options.frameSeconds + 0.5f);
    bool planned = false;
    for (int frame = 0; frame < frames && !result.parked; ++frame)
    {
        engine.Frame(options.frameSeconds);
        // Captured once, since a replan replaces the plan. A found plan has at least one segment,
        // which makes back() valid below.
        if (!planned && built.pilot->Plan().found)
        {
            planned = true;
            result.moves = static_cast<int>(built.pilot->Plan().segments.size());
            result.planLength = built.pilot->Plan().Length();
            result.planMargin = built.pilot->Plan().margin;
            result.reversedIn = built.pilot->Plan().segments.back().direction < 0;
        }
        if (built.pilot->State() == AutopilotState::Failed)
            break;
        // Both must agree: if the autopilot reports Parked but the spot doesn't, the loop runs on.
        result.parked =
            built.pilot->State() == AutopilotState::Parked && built.spot->IsParked(*built.carCollider);
    }
    result.seconds = static_cast<float>(engine.time.time);
    result.hits = built.watch->hits;
    result.firstHit = built.watch->first;
    result.replans = built.pilot->Replans();
    if (!built.pilot->Failure().empty())
        result.reason = built.pilot->Failure();
    else if (!result.parked)
        result.reason = "not parked within " + std::to_string(static_cast<int>(options.timeLimit)) + " s";
    // The reason holds one cause, in order: autopilot failure, not parked in time, a touch, then
    // parking late.
    if (result.hits > 0 && result.reason.empty())
        result.reason = "touched " + result.firstHit;
    // A timed level parked after its clock ran out is a level the player could not have won.
    result.inTime = course.timeToComplete <= 0.0f || result.seconds <= course.timeToComplete;
    if (result.parked && !result.inTime && result.reason.empty())
        result.reason =
            "parked after the level's " + std::to_string(static_cast<int>(course.timeToComplete)) + " s";
    // Everything read through the scene's pointers has been copied into the result by now.
    engine.scenes.UnloadAll();
    return result;
}

} // namespace kerbside::autopilot
