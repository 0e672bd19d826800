#pragma once
// The world of a level: the course of the current level (or the practice ground), the empty slots of the
// other level numbers, the sun and the speakers.
#include "level/course/CourseData.h"
#include "level/course/CourseLoader.h"
#include "scenes/CourseBuilder.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace engine
{
class GameObject;
class Light;
class Scene;
} // namespace engine

namespace kerbside::gameplay
{

/// The number of level slots the level controller's one-of-a-hundred rule reads.
constexpr int kLevelCount = 100;

/// Supplies the course of a level number; the game reads the course files.
using CourseSource = std::function<CourseResult(int level)>;

/// The course of every level number: the current one is built, the others are empty slots so that the
/// level controller's one-of-a-hundred rule holds without building a hundred courses.
struct Courses
{
    std::vector<engine::GameObject*> levels; ///< index = level number - 1
    engine::GameObject* root = nullptr;
    engine::GameObject* practice = nullptr;
    BuiltCourse built;
    CourseData data;
    bool loadFailed = false; ///< the level's course could not be loaded: the practice ground stands in
};

Courses BuildCourses(engine::Scene& scene, const std::filesystem::path& assetsDir, const CourseSource& source,
                     int level, bool practiceMode);

/// A marker floating over the bay, so the player sees where to park from the start, over anything
/// standing between, by day and by night.
void BuildBayMarker(engine::GameObject& parkingSpot);

/// The sun, with the day look set on the scene.
engine::Light& BuildSun(engine::Scene& scene);

} // namespace kerbside::gameplay
