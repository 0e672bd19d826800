#pragma once
// The cameras of a level (the follow rig on the car, the intro camera, the rear-view mirror), the
// celebration effect, and the mode dresser's look (day and night colours, floor textures, lamps).
#include <array>
#include <functional>

namespace engine
{
class Animator;
class Behaviour;
class Camera;
class GameObject;
class Light;
class Scene;
class Transform;
} // namespace engine

namespace kerbside
{

class CameraAngleManager;
class LevelManager;
class ModeManager;
struct BuiltCourse;

struct GameplayRig
{
    engine::Camera* mainCamera = nullptr;
    engine::Camera* introCamera = nullptr;
    engine::Camera* mirror = nullptr;
    engine::GameObject* mirrorCamera = nullptr; ///< shown while reversing
    engine::Behaviour* followPlayer = nullptr;  ///< the pivot's follow behaviour
    engine::Behaviour* cameraFollow = nullptr;  ///< the touch orbit
    engine::Transform* pivot = nullptr;         ///< the rig's pivot on the car
    engine::Transform* followTransform = nullptr;
    engine::Animator* introAnimator = nullptr;
    engine::GameObject* introObject = nullptr; ///< carries the intro's hand-over
    engine::GameObject* celebration = nullptr; ///< confetti, shown on success
    std::function<void()> onCameraAngle;       ///< the camera-angle button's action
    CameraAngleManager* angles = nullptr;      ///< the view presets
};

GameplayRig BuildGameplayRig(engine::Scene& scene, engine::GameObject& car, LevelManager& level);

/// Sets the mode dresser's looks, textures and the objects it switches.
void ConfigureModeLook(ModeManager& modes, engine::Scene& scene, engine::Light& sun, const GameplayRig& rig,
                       const BuiltCourse& course, const std::array<engine::GameObject*, 4>& headlights);

} // namespace kerbside
