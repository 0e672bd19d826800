#pragma once
// Turns a course's data into scene objects, as a designer would have laid them out in an editor:
//
//   "Level 7" (or "Practice ground")   root of the course; the level code shows one root at a time
//     "Floor"                          ground plane (MeshRenderer) on a static box collider, top at y = 0
//     "Edges"                          low walls round the ground, static, not obstacles
//     "ParkingSpot"                    at the bay's centre and yaw: a trigger BoxCollider the size of
//                                      the bay inside its lines, from 0.3 m to 1.8 m above the ground
//       "Lines"                        the painted outline and a tinted fill (decals, no colliders)
//     "Bays"                           practice ground only: further painted bays, no triggers
//     "Obstacles"                      one object per obstacle, tag "Obstacles", pivot on the ground:
//                                      a static collider, or a kinematic body with a disabled Animator
//                                      when it reacts to a touch (enabling the Animator plays it), or
//                                      a kinematic body with a MovingObstacle when it moves by itself
//     "Decoration"                     trees, lamps, buildings, grass; untagged, static colliders only
#include "level/course/CourseData.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace kerbside
{

/// The objects of one built course the level code needs to reach.
struct BuiltCourse
{
    engine::GameObject* root = nullptr;
    engine::GameObject* floor = nullptr;         ///< carries the floor's MeshRenderer
    engine::GameObject* parkingSpot = nullptr;   ///< the trigger object named "ParkingSpot"
    std::vector<engine::GameObject*> obstacles;  ///< in the course's order
    std::vector<engine::GameObject*> lampLights; ///< the street lamps' lights, built switched off
};

/// "Level 7", or "Practice ground" for the practice course.
std::string CourseRootName(const CourseData& course);

/// Builds the course under one new root (a child of parent when given), active as given.
BuiltCourse BuildCourse(engine::Scene& scene, const CourseData& course, engine::Transform* parent = nullptr,
                        bool active = true);

} // namespace kerbside
