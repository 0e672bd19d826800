#pragma once
// A small driving-camera rig in a live headless scene: a car with its record on a body model inside
// it and its driver input, the pivot with the follow camera and the touch orbit, the change-view
// presets, and one UI panel in the bottom-left corner of a 1920 x 1080 screen. Fingers are driven
// frame by frame.
#include "camera/BoundRotation.h"
#include "camera/CameraAngleManager.h"
#include "camera/CameraFollowScript.h"
#include "camera/FollowPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "progress/CarItem.h"
#include "vehicle/CarUserControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kerbside::test
{

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

/// Degrees between two rotations.
inline float DegreesBetween(const Quat& a, const Quat& b)
{
    return engine::Angle(a, b);
}

struct RigFixture
{
    static constexpr float kFrame = 1.0f / 60.0f;
    /// A point on free screen space, and one on the corner panel.
    static constexpr Vec2 kFree{1000.0f, 500.0f};
    static constexpr Vec2 kOnPanel{200.0f, 200.0f};

    /// Builds the rig; `extra` adds to the scene before it loads (or changes what was built).
    explicit RigFixture(std::function<void(RigFixture&, engine::Scene&)> extra = {})
    {
        engine.scenes.SetBuildList({{"Gameplay new", [this, extra](engine::Scene& scene)
                                     {
                                         Build(scene);
                                         if (extra)
                                             extra(*this, scene);
                                     }}});
        engine.scenes.LoadSceneNow(0);
        engine.Frame(kFrame);
    }

    void Build(engine::Scene& scene)
    {
        scene.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        car = &scene.CreateObject("Car");
        car->transform().SetPosition(Vec3(3.0f, 0.0f, 7.0f));
        driver = &car->AddComponent<CarUserControl>();
        engine::GameObject& body = scene.CreateObject("Body", &car->transform());
        item = &body.AddComponent<CarItem>();

        pivot = &scene.CreateObject("CameraPivot");
        follow = &pivot->AddComponent<FollowPlayer>();
        follow->damping = 1000.0f; // snaps: the pivot sits on its target every frame
        orbit = &pivot->AddComponent<CameraFollowScript>();
        orbit->speed = 1.0f;

        angles = &scene.CreateObject("CameraAngleManager").AddComponent<CameraAngleManager>();
        angles->offsets = {Vec3(5, 0, 0), Vec3(20, 0, 0), Vec3(35, 90, 0)};
        angles->anglenames = {"Behind", "High", "Orbit"};

        engine::ui::Canvas& canvas = engine::ui::CreateCanvas(scene, "Canvas");
        engine::GameObject& panel = engine::ui::CreateUIObject(scene, "Panel", canvas.gameObject());
        auto* rect = panel.GetComponent<engine::ui::RectTransform>();
        rect->AnchorAt({0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 400.0f});
        panel.AddComponent<engine::ui::Image>();
        engine::GameObject& label = engine::ui::CreateUIObject(scene, "AngleName", canvas.gameObject());
        angles->anglename = &label.AddComponent<engine::ui::Text>();
    }

    void Frame() { engine.Frame(kFrame); }
    void Down(int finger, Vec2 p)
    {
        engine.input.TouchDown(finger, p);
        Frame();
    }
    void Move(int finger, Vec2 p)
    {
        engine.input.TouchMove(finger, p);
        Frame();
    }
    void Up(int finger, Vec2 p)
    {
        engine.input.TouchUp(finger, p);
        Frame();
    }
    /// One finger down at from, dragged to to, and lifted.
    void Drag(Vec2 from, Vec2 to)
    {
        Down(1, from);
        Move(1, to);
        Up(1, to);
    }

    Quat PivotTarget() const
    {
        return engine::QuatFromEuler(car->transform().EulerAngles() + follow->offset);
    }

    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    engine::GameObject* car = nullptr;
    CarUserControl* driver = nullptr;
    CarItem* item = nullptr;
    engine::GameObject* pivot = nullptr;
    FollowPlayer* follow = nullptr;
    CameraFollowScript* orbit = nullptr;
    CameraAngleManager* angles = nullptr;
};

} // namespace kerbside::test
