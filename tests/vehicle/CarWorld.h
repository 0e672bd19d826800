/*
 * Gives the driving tests a small engine with physics, an in-memory store and a scene that holds
 * one car. The constructor registers a scene builder and loads it at once, so the car's parts are
 * ready when it returns. Callers add their own objects through a callback that runs after the car
 * is built, then advance time by steps or seconds and read the controller, body and wheels.
 */
#pragma once
// A flat test ground with one car built from its data, stepped one physics step per frame.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/store/ProgressStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarTuning.h"
#include "vehicle/CarUserControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kerbside::test
{

inline CarTuning LoadAssetCar(const std::string& file)
{
    // A file that fails to load is recorded as a test failure, and default tuning is returned so
    // that the caller can go on.
    std::optional<CarTuning> carTuning = LoadCarTuning(std::string(KERBSIDE_ASSET_DIR) + "/cars/" + file);
    EXPECT_TRUE(carTuning.has_value()) << file;
    return carTuning.value_or(CarTuning{});
}

struct CarWorldOptions
{
    bool withGround = true;
    bool withDriverInput = false;
    std::string sceneName = "Gameplay new";
    engine::Vec3 position{0.0f, 0.05f, 0.0f};
    std::function<void(engine::Scene&, CarParts&)>
        wire; ///< extra objects and references, as a builder sets them
};

class CarWorld
{
public:
    explicit CarWorld(const CarTuning& carTuning, CarWorldOptions options = {})
    {
        engine.time.fixedDeltaTime = kStep;
        engine::InstallPhysics(engine);
        // The builder copies the tuning and options, so it does not depend on the constructor's
        // arguments staying alive.
        engine.scenes.SetBuildList(
            {{options.sceneName, [this, carTuning, options](engine::Scene& scene)
              {
                  if (options.withGround)
                  {
                      engine::GameObject& ground = scene.CreateObject("Ground");
                      // The box is 1 high and centred at -0.5, which puts its top at height 0.
                      ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
                      ground.AddComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
                  }
                  CarBuildOptions build;
                  build.position = options.position;
                  build.withDriverInput = options.withDriverInput;
                  car = BuildCar(scene, carTuning, build);
                  if (options.wire)
                      options.wire(scene, car);
              }}});
        engine.scenes.LoadSceneNow(0);
    }

    /// n physics steps, one per frame.
    void Steps(int n) { engine.RunFrames(n, kStep); }
    // Adding a half rounds to the nearest step: one second gives 50.5, cut to 50. Without it, a
    // quotient just under 50 would lose a step.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    CarController& controller() { return *car.controller; }
    engine::Rigidbody& body() { return *car.rigidbody; }
    engine::WheelCollider& wheel(int i) { return *car.wheels[static_cast<size_t>(i)]; }
    float SpeedMph() const
    {
        return glm::length(car.rigidbody->velocity()) * CarController::kMetresPerSecondToMph;
    }
    engine::Vec3 Position() const { return car.body->transform().Position(); }

    static constexpr float kStep = 0.02f;
    // Declared before the engine, which receives the raw pointer, so that the store is created
    // first and destroyed last.
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::Engine engine{store.get()};
    CarParts car;
};

} // namespace kerbside::test
