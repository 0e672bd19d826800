#include "scenes/GameplayWorld.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <string>

namespace kerbside::gameplay
{

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

Courses BuildCourses(Scene& scene, const std::filesystem::path& assetsDir, const CourseSource& source,
                     int level, bool practiceMode)
{
    Courses c;
    c.root = &scene.CreateObject("Levels");
    c.levels.reserve(kLevelCount);
    CourseResult practiceResult = LoadPracticeGround(assetsDir);
    CourseData practice = practiceResult ? practiceResult.Value() : BuiltInPracticeGround();
    bool failed = false;
    CourseData current;
    if (!practiceMode)
    {
        CourseResult result = source ? source(level) : LoadCourseForLevel(assetsDir, level);
        if (result)
            current = result.Value();
        else
        {
            engine::Log::Error("Gameplay", "level " + std::to_string(level) +
                                               " cannot be played: " + result.Error().Describe() +
                                               "; showing the practice ground instead");
            failed = true;
            c.loadFailed = true;
        }
    }
    for (int n = 1; n <= kLevelCount; ++n)
    {
        if (!practiceMode && !failed && n == level)
        {
            c.built = BuildCourse(scene, current, &c.root->transform(), false);
            c.data = current;
            c.levels.push_back(c.built.root);
        }
        else
        {
            GameObject& slot = scene.CreateObject("Level " + std::to_string(n), &c.root->transform());
            slot.SetActive(false);
            c.levels.push_back(&slot);
        }
    }
    if (practiceMode)
    {
        c.built = BuildCourse(scene, practice, nullptr, true);
        c.data = practice;
        c.practice = c.built.root;
        return c;
    }
    if (failed)
    {
        // A level without a usable course is still played on the practice ground: it goes under the
        // courses' root, which every level mode shows, beside the level slots, which the level hides.
        c.built = BuildCourse(scene, practice, &c.root->transform(), true);
        c.built.root->name = "Level " + std::to_string(level) + " stand-in";
        c.data = practice;
    }
    // The practice ground exists in every level scene, hidden, as the mode dresser expects.
    c.practice = &scene.CreateObject("Practice ground");
    c.practice->SetActive(false);
    return c;
}

void BuildBayMarker(GameObject& parkingSpot)
{
    // An arrow pointing down into the bay, high enough to show over parked cars and barriers. Unlit,
    // so it reads in the night look too; it casts no shadow on the bay it marks.
    auto paint = std::make_shared<engine::Material>("BayMarker", engine::Color{1.0f, 0.82f, 0.12f, 1.0f});
    paint->unlit = true;
    GameObject& marker = parkingSpot.GetScene().CreateObject("BayMarker", &parkingSpot.transform());
    marker.transform().SetLocalPosition(Vec3(0.0f, 3.4f, 0.0f));
    marker.transform().SetLocalEulerAngles(Vec3(180.0f, 0.0f, 0.0f));
    auto& renderer = marker.AddComponent<engine::MeshRenderer>(engine::Mesh::Cone(0.5f, 1.0f, 12), paint);
    renderer.castShadows = false;
}

engine::Light& BuildSun(Scene& scene)
{
    GameObject& sunObject = scene.CreateObject("Directional Light");
    sunObject.transform().SetEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
    engine::Light& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.intensity = 1.1f;
    sun.shadows = true;
    sun.shadowStrength = 0.65f;
    engine::RenderSettings::For(scene).ApplyDay();
    return sun;
}

} // namespace kerbside::gameplay
