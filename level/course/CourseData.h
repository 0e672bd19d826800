#pragma once
// One course as a designer writes it: where the car starts, the bay it must park in, what stands in
// its way and what only dresses the lot. Plain data; the loader fills it from a course file and the
// scene builder turns it into objects. Positions lie on the ground plane: x is right, z is forward,
// and a positive yaw turns +Z towards +X, as everywhere in the game.
#include "engine/base/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside
{

/// Tag every obstacle object carries; the car's contact check looks for it.
inline constexpr std::string_view kObstacleTag = "Obstacles";

/// Level number the practice ground is stored under (it has none of its own).
inline constexpr int kPracticeLevel = 0;
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 100;
/// The timed levels, whose courses carry a time to complete.
inline constexpr int kFirstTimedLevel = 41;
inline constexpr int kLastTimedLevel = 70;

/// The car every course is laid out for: the largest of the game's cars (the truck), so that any car
/// the player owns can park any course. A test keeps these at least as large as every car file.
inline constexpr float kCarWidth = 1.98f; ///< metres
inline constexpr float kCarLength = 5.4f; ///< metres
/// Obstacles one course may hold: each is a few draw calls and a body in the physics world, and the
/// shipped courses use at most 129. A course past it is refused, naming the obstacle that crosses it.
inline constexpr size_t kMaxObstacles = 320;
/// Free room a drivable path keeps beyond the car's width, both sides together.
inline constexpr float kPathMargin = 0.6f; ///< metres

/// A place on the ground and the way it faces.
struct GroundPose
{
    engine::Vec2 position{0.0f}; ///< metres (x, z)
    float yaw = 0.0f;            ///< degrees
};

enum class ObstacleKind
{
    Cone,
    Barrier,
    Kerb,
    Wall,
    ParkedCar,
    Post,
    Bollard,
    Planter,
    TyreStack,
    Boom, ///< a barrier arm across the way, lifted about its left end
};

/// What an obstacle does once the car touches it; played by its animator.
enum class TouchAnimation
{
    None,
    Fall,   ///< tips over away from the car
    Wobble, ///< rocks on its base and settles
    Slide,  ///< is pushed a little along the ground
};

/// How an obstacle moves by itself: a barrier arm that lifts, a gate that slides aside, a car that
/// pulls out. It stands where the course puts it (shut) and opens over `travel` seconds once `delay`
/// seconds of the level have passed. With a `rest` it shuts again after `hold` seconds open and opens
/// again after `rest` seconds shut, for as long as the level runs; without one it opens once and stays.
struct ObstacleMotion
{
    engine::Vec2 slide{0.0f}; ///< metres it has moved when open (x, z)
    float lift = 0.0f;        ///< degrees it has risen about its left end (local -x) when open
    float delay = 0.0f;       ///< seconds after the level starts before it first opens
    float travel = 0.0f;      ///< seconds to open, and to shut; 0 for an obstacle that stands still
    float hold = 0.0f;        ///< seconds it stays open each time, when it repeats
    float rest = 0.0f;        ///< seconds it stays shut between openings; 0 when it opens only once

    bool Moves() const { return travel > 0.0f; }
    bool Repeats() const { return rest > 0.0f; }
    /// How far open, 0 shut to 1 open, that many seconds after the level started.
    float Openness(float seconds) const;
    /// Seconds it stays wholly open from that time on: 0 when it is not open, infinity once for good.
    float OpenFor(float seconds) const;
};

struct Obstacle
{
    ObstacleKind kind = ObstacleKind::Cone;
    GroundPose pose;         ///< centre of the footprint; stands on the ground
    engine::Vec3 size{1.0f}; ///< metres: width (local x), height, length (local z)
    engine::Color color = engine::Color::White();
    int variant = 0; ///< model variant (a parked car's body style)
    TouchAnimation animation = TouchAnimation::None;
    ObstacleMotion motion;         ///< standing still unless it moves by itself
    std::string tag{kObstacleTag}; ///< always "Obstacles"
    int entry = -1;                ///< index of the course file's entry it came from (a row makes several)
};

enum class DecorationKind
{
    Tree,
    Lamp,
    Building,
    Grass,
    Bench,
};

/// Dressing around the lot. Never an obstacle: no tag, and at most a static collider.
struct Decoration
{
    DecorationKind kind = DecorationKind::Tree;
    GroundPose pose;
    engine::Vec3 size{1.0f}; ///< metres: width, height, length
    engine::Color color = engine::Color::White();
    bool solid = false; ///< gets a static collider (buildings, lamp posts)
    int entry = -1;     ///< index of the course file's entry it came from
};

/// How a bay is meant to be entered, as its designer laid it out; shown in the content check's table.
enum class BayType
{
    Forward,  ///< nose first, square to the aisle
    Angled,   ///< nose first into a bay slanted to the aisle
    Reverse,  ///< backed in: there is no room to swing the nose in
    Parallel, ///< along the kerb, between cars in line
};

/// The marked bay the car has to end up in.
struct ParkingBay
{
    GroundPose pose;         ///< centre of the bay; yaw is the way a car parked in it faces
    float width = 2.8f;      ///< metres, across the bay
    float length = 5.5f;     ///< metres, along the bay
    float lineWidth = 0.15f; ///< metres, painted lines
    BayType type = BayType::Forward;
};

enum class FloorLook
{
    Asphalt,
    Concrete,
    Tiles,
    Grass,
};

struct Ground
{
    engine::Vec2 size{60.0f}; ///< metres (x, z), centred on the origin
    FloorLook floor = FloorLook::Asphalt;
    engine::Color color = engine::Color::White(); ///< tint multiplied with the floor's texture
};

struct CourseData
{
    int level = kPracticeLevel; ///< 1 to 100; 0 for the practice ground
    std::string name;           ///< designer's title, shown nowhere in play
    GroundPose start;           ///< the car's start: centre of its footprint and heading
    ParkingBay spot;
    std::vector<Obstacle> obstacles;
    std::vector<Decoration> decoration;
    Ground ground;
    float timeToComplete = 0.0f; ///< seconds; only levels 41 to 70 have one (0 elsewhere)
    /// Extra bays painted on the practice ground, for free driving; they carry no trigger.
    std::vector<ParkingBay> practiceBays;

    bool IsPractice() const { return level == kPracticeLevel; }
};

std::string_view ToString(ObstacleKind kind);
std::string_view ToString(TouchAnimation animation);
std::string_view ToString(DecorationKind kind);
std::string_view ToString(FloorLook look);
std::string_view ToString(BayType type);

/// True for the kinds whose footprint is round (cones, posts, bollards, tyre stacks).
bool IsRound(ObstacleKind kind);
/// Whether a level number is one of the timed mode's.
inline bool IsTimedLevel(int level)
{
    return level >= kFirstTimedLevel && level <= kLastTimedLevel;
}

} // namespace kerbside
