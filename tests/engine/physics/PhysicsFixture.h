#pragma once
// A headless engine with physics and builders for the small scenes the physics tests need.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace physics_test
{

using engine::Vec3;

struct PhysicsFixture : ::testing::Test
{
    engine::Engine engine;

    PhysicsFixture() { engine::InstallPhysics(engine); }

    engine::Scene& Load(std::function<void(engine::Scene&)> build)
    {
        engine.scenes.SetBuildList({{"Physics", std::move(build)}});
        engine.scenes.LoadSceneNow(0);
        return *engine.scenes.ActiveScene();
    }

    /// Runs frames of exactly one physics step each.
    void Steps(int n) { engine.RunFrames(n, engine.time.fixedDeltaTime); }
};

/// A static box; the ground is a wide one whose top is at y = 0.
inline engine::GameObject& StaticBox(engine::Scene& s, const char* name, Vec3 position, Vec3 size)
{
    engine::GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
}

inline engine::GameObject& Ground(engine::Scene& s)
{
    return StaticBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
}

inline engine::Rigidbody& DynamicBox(engine::Scene& s, const char* name, Vec3 position, Vec3 size,
                                     float mass = 1)
{
    engine::GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().size = size;
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.mass = mass;
    return rb;
}

/// The test car: a 1500 kg box body 1.8 x 1 x 4.2 m and four wheels of 0.35 m radius, front pair
/// first. Placed with its wheels just touching the ground at full extension.
struct TestCar
{
    engine::Rigidbody* body = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};

    static TestCar Build(engine::Scene& s, Vec3 position, float yawDegrees = 0)
    {
        TestCar car;
        engine::GameObject& o = s.CreateObject("Car");
        o.tag = "Player";
        o.transform().SetPosition(position);
        o.transform().SetRotation(engine::AngleAxis(yawDegrees, {0, 1, 0}));
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {1.8f, 1.0f, 4.2f};
        box.center = {0, 0.5f, 0};
        car.body = &o.AddComponent<engine::Rigidbody>();
        car.body->mass = 1500;
        car.body->SetCenterOfMass({0, 0.3f, 0});
        const Vec3 mounts[4] = {
            {-0.8f, 0.2f, 1.4f}, {0.8f, 0.2f, 1.4f}, {-0.8f, 0.2f, -1.4f}, {0.8f, 0.2f, -1.4f}};
        for (int i = 0; i < 4; ++i)
        {
            engine::GameObject& w = s.CreateObject(i < 2 ? "FrontWheel" : "RearWheel", &o.transform());
            w.transform().SetLocalPosition(mounts[i]);
            auto& wheel = w.AddComponent<engine::WheelCollider>();
            wheel.radius = 0.35f;
            wheel.mass = 20;
            car.wheels[i] = &wheel;
        }
        return car;
    }

    /// Height of the body origin with the wheels touching at full extension (mount 0.2 up, 0.3 travel, 0.35
    /// radius).
    static constexpr float kTouchHeight = 0.45f;
};

inline bool Finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace physics_test
