#include "scenes/GameplayRig.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "level/Layers.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/StreetLights.h"
#include "scenes/CourseBuilder.h"

#include "camera/BoundRotation.h"
#include "camera/CameraAngleManager.h"
#include "camera/CameraClearView.h"
#include "camera/CameraFollowScript.h"
#include "camera/FollowPlayer.h"

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace
{
// Where the driving camera hangs off the pivot: behind and above the car, looking a little down.
constexpr Vec3 kCameraOffset{0.0f, 4.0f, -8.4f};
constexpr float kCameraPitch = 16.0f;

// The opening shot: the driving camera starts high above and behind the car and glides down into
// its place behind it. The clip moves the camera's mount; at its end the mount rests at its origin,
// where the follow camera's own offset takes over.
std::shared_ptr<engine::AnimatorController> IntroController()
{
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Intro";
    clip->length = 2.8f;
    clip->loop = false;
    engine::TransformCurve curve;
    constexpr int kKeys = 8;
    for (int i = 0; i <= kKeys; ++i)
    {
        const float t = static_cast<float>(i) / kKeys;
        const float ease = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); // slows as it arrives
        const float left = 1.0f - ease;
        const float yaw = -70.0f * left;
        const engine::Quat turn = engine::AngleAxis(yaw, Vec3(0, 1, 0));
        curve.position.push_back({clip->length * t, turn * Vec3(0.0f, 9.0f * left, -10.0f * left)});
        curve.rotation.push_back({clip->length * t, turn * engine::AngleAxis(22.0f * left, Vec3(1, 0, 0))});
    }
    clip->curves.push_back(curve);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Intro", clip);
    return controller;
}
} // namespace

GameplayRig BuildGameplayRig(engine::Scene& scene, GameObject& car, LevelManager& level)
{
    (void)level;
    GameplayRig rig;
    GameObject& pivot = scene.CreateObject("CameraPivot");
    pivot.transform().SetPosition(car.transform().Position());
    pivot.transform().SetRotation(car.transform().Rotation());
    rig.pivot = &pivot.transform();
    rig.followTransform = &pivot.transform();

    // The camera hangs off a mount on the pivot; the intro animates the mount.
    GameObject& mount = scene.CreateObject("CameraMount", &pivot.transform());
    engine::Animator& animator = mount.AddComponent<engine::Animator>();
    animator.controller = IntroController();
    animator.SetEnabled(false);
    rig.introAnimator = &animator;
    GameObject& cameraObject = scene.CreateObject("Main Camera", &mount.transform());
    cameraObject.transform().SetLocalPosition(kCameraOffset);
    cameraObject.transform().SetLocalEulerAngles(Vec3(kCameraPitch, 0.0f, 0.0f));
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    camera.farClipPlane = 400.0f;
    rig.mainCamera = &camera;
    // A building or a post between the car and the camera brings the camera in.
    CameraClearView& clear = cameraObject.AddComponent<CameraClearView>();
    clear.target = &car.transform();
    clear.blockers = ~((1u << layers::kPlayerCar) | (1u << layers::kParkingSpot));

    FollowPlayer& follow = pivot.AddComponent<FollowPlayer>();
    follow.damping = 4.0f;
    follow.offset = Vec3(0.0f, 0.0f, 0.0f);
    pivot.AddComponent<BoundRotation>().z = true;
    CameraFollowScript& orbit = pivot.AddComponent<CameraFollowScript>();
    rig.followPlayer = &follow;
    rig.cameraFollow = &orbit;
    GameObject& angles = scene.CreateObject("CameraAngleManager");
    CameraAngleManager& angleManager = angles.AddComponent<CameraAngleManager>();
    angleManager.offsets = {Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(35, 0, 0), Vec3(8, 180, 0)};
    angleManager.anglenames = {"Behind", "High", "Top", "Front"};
    rig.onCameraAngle = [&angleManager] { angleManager.ChangeOffset(); };
    rig.angles = &angleManager;

    // The rear-view mirror: a small view backwards drawn at the top of the screen while reversing.
    GameObject& mirrorObject = scene.CreateObject("BackViewMirror", &car.transform());
    // It looks from over the back of the roof and a little down, so the road and the cones behind fill
    // the glass and the boot's edge at the bottom says where the car ends.
    mirrorObject.transform().SetLocalPosition(Vec3(0.0f, 1.5f, -1.3f));
    mirrorObject.transform().SetLocalEulerAngles(Vec3(13.0f, 180.0f, 0.0f));
    engine::Camera& mirror = mirrorObject.AddComponent<engine::Camera>();
    mirror.fieldOfView = 45.0f;
    mirror.depth = 1.0f;
    mirror.rect = engine::Vec4(0.375f, 0.765f, 0.25f, 0.145f); // until the frame places it
    mirror.drawUI = false;
    mirror.mirrorImage = true;
    mirror.clearFlags = engine::CameraClearFlags::Skybox;
    mirrorObject.SetActive(false);
    rig.mirror = &mirror;
    rig.mirrorCamera = &mirrorObject;

    // The intro camera object: it hands the view to the driving camera as the level starts and then
    // stays hidden; the glide itself is the mount's animation above.
    GameObject& intro = scene.CreateObject("StartingCamera");
    engine::Camera& introCamera = intro.AddComponent<engine::Camera>();
    introCamera.fieldOfView = 50.0f;
    introCamera.clearFlags = engine::CameraClearFlags::Skybox;
    introCamera.depth = -1.0f;
    rig.introCamera = &introCamera;
    rig.introObject = &intro;

    // Confetti over the car when the level is cleared.
    GameObject& party = scene.CreateObject("ParticleEffects", &car.transform());
    party.transform().SetLocalPosition(Vec3(0.0f, 2.5f, 0.0f));
    engine::ParticleSystem& confetti = party.AddComponent<engine::ParticleSystem>();
    confetti.playOnAwake = true;
    confetti.burstCount = 160;
    party.SetActive(false);
    rig.celebration = &party;
    return rig;
}

void ConfigureModeLook(ModeManager& modes, engine::Scene& scene, engine::Light& sun, const GameplayRig& rig,
                       const BuiltCourse& course, const std::array<GameObject*, 4>& headlights)
{
    (void)scene;
    modes.floortexture1 = engine::Texture::Asphalt(256, 11);
    modes.floortexture2 = engine::Texture::Asphalt(256, 23, Color{0.26f, 0.25f, 0.24f, 1});
    modes.floortexture3 = engine::Texture::Concrete(256, 37);
    if (course.floor)
        modes.floor = course.floor->GetComponent<engine::MeshRenderer>();
    modes.civicheadlight = headlights[0];
    modes.teslaheadlight = headlights[1];
    modes.truckheadlight = headlights[2];
    modes.pradoheadlight = headlights[3];
    StreetLights& lamps = modes.gameObject().AddComponent<StreetLights>();
    lamps.lights = course.lampLights;
    lamps.view = &rig.mainCamera->transform();
    modes.streetLights = &lamps;
    // The background colours are the sky at the horizon (the mode dresser shades the zenith from it).
    modes.dayCameraColorBG = Color{0.74f, 0.83f, 0.92f, 1};
    modes.dayDirectionLight = Color{1.0f, 0.96f, 0.88f, 1};
    modes.dayambientColor = Color{0.58f, 0.63f, 0.70f, 1};
    modes.daysideWalk = Color{0.78f, 0.78f, 0.76f, 1};
    // Moonlight and a faint sky glow: dark enough that the lamps' and headlights' pools read.
    modes.nightCameraColorBG = Color{0.035f, 0.05f, 0.1f, 1};
    modes.nightDirectionLight = Color{0.2f, 0.25f, 0.4f, 1};
    modes.nightambientColor = Color{0.12f, 0.14f, 0.24f, 1};
    modes.nightsideWalk = Color{0.30f, 0.32f, 0.38f, 1};
    modes.directionalLight = &sun;
    modes.movingcamera = rig.introCamera;
    modes.mainCamera = rig.mainCamera;
    modes.backviewCamera = rig.mirror;
}

} // namespace kerbside
