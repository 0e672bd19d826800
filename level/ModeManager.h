#pragma once
// Dresses the gameplay scene for the current mode as the level starts: which level objects and
// buttons exist, the day or night look (ambient, sun, sidewalk, camera backgrounds and the sky and
// haze behind the scene, headlights and street lamps),
// the countdown of the timed mode, and a floor texture drawn at random (again on the K key).
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
class Light;
class Material;
class MeshRenderer;
class Texture;
} // namespace engine

namespace kerbside
{
class StreetLights;

class ModeManager : public engine::Behaviour
{
public:
    std::shared_ptr<engine::Texture> floortexture1;
    std::shared_ptr<engine::Texture> floortexture2;
    std::shared_ptr<engine::Texture> floortexture3;
    engine::MeshRenderer* floor = nullptr;  ///< gets one of the three textures at random
    engine::MeshRenderer* floor2 = nullptr; ///< always floortexture1
    engine::MeshRenderer* floor3 = nullptr; ///< always floortexture1
    engine::GameObject* civicheadlight = nullptr;
    engine::GameObject* teslaheadlight = nullptr;
    engine::GameObject* truckheadlight = nullptr;
    engine::GameObject* pradoheadlight = nullptr;
    engine::Color dayCameraColorBG = engine::Color::White();
    engine::Color dayDirectionLight = engine::Color::White();
    engine::Color dayambientColor = engine::Color::White();
    engine::Color daysideWalk = engine::Color::White();
    engine::Color nightCameraColorBG = engine::Color::White();
    engine::Color nightDirectionLight = engine::Color::White();
    engine::Color nightambientColor = engine::Color::White();
    engine::Color nightsideWalk = engine::Color::White();
    std::shared_ptr<engine::Material> sideWalkMAterial; ///< its "_Color" is tinted by the look
    engine::Light* directionalLight = nullptr;          ///< the sun or moon
    engine::Camera* movingcamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* backviewCamera = nullptr;
    engine::GameObject* CurrentLevel = nullptr; ///< level-number display
    engine::GameObject* SkipButton = nullptr;
    engine::GameObject* Levels = nullptr; ///< parent of all courses
    engine::GameObject* PracticeModeButtons = nullptr;
    engine::GameObject* ParingLevel = nullptr; ///< the practice ground
    engine::GameObject* revivebuttons = nullptr;
    engine::GameObject* TimerMode = nullptr; ///< carries the countdown; showing it starts it
    engine::GameObject* TimerClock = nullptr;
    /// The street lamps' pools: lit with the night look, dark by day.
    StreetLights* streetLights = nullptr;
    std::mt19937 random{static_cast<std::mt19937::result_type>(
        std::random_device{}() ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()))};

    void Start() override;
    void Update() override;
    /// Draws the floor texture: floor gets one of the three, floor2 and floor3 the first.
    void SetFloorTexture();

private:
    void ApplyLook(bool night);
    void ShowForMode(int mode);
};

} // namespace kerbside
