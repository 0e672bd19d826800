// The showrooms' cars, in the real main menu and garage scenes: every one blinks its head and brake
// lamps together on the two-second rhythm, the H key switches its beams and O opens the door of the car
// on show.
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/store/ProgressStore.h"
#include "progress/SaveSystem.h"
#include "scenes/CarModel.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
using namespace kerbside;

// One simulated frame, so the counts given to RunFrames are sixtieths of a second: 60 is one
// second, 120 is two.
constexpr float kFrame = 1.0f / 60.0f;

TEST(ShowCars, EveryShowroomCarBlinksItsLampsAndTheHKeySwitchesItsBeams)
{
    for (int scene : {kSceneMainMenu, kSceneGarage})
    {
        const std::filesystem::path dir =
            std::filesystem::path(KERBSIDE_TEST_TMP) / ("show-cars-" + std::to_string(scene));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Declared before the engine, which keeps only a raw pointer to it: locals are destroyed
        // in reverse order, so the store outlives the engine.
        std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
        engine::Engine engine{store.get()};
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine.scenes)});
        RegisterGameScenes(engine);
        engine.scenes.LoadSceneNow(scene);
        engine.RunFrames(60, kFrame); // one second: the lamps' first, lit half

        std::vector<CarComponents*> cars;
        engine.scenes.ActiveScene()->FindObjectsOfType(cars);
        // With no cars the loop in the lambda below would check nothing and still pass.
        ASSERT_FALSE(cars.empty()) << "scene " << scene;
        // An ASSERT in here leaves only the lambda, not the test, so the steps after the call
        // still run.
        auto lit = [&](bool on)
        {
            for (const CarComponents* car : cars)
            {
                ASSERT_NE(car->brakeEffects, nullptr);
                ASSERT_NE(car->frontLightEffects, nullptr);
                EXPECT_EQ(car->brakeEffects->activeSelf(), on) << "scene " << scene;
                EXPECT_EQ(car->frontLightEffects->activeSelf(), on) << "scene " << scene;
            }
        };
        lit(true);
        // 60 + 120 frames put the clock at three seconds, the middle of the dark half that runs
        // from two to four.
        engine.RunFrames(120, kFrame); // into the dark half
        lit(false);

        std::vector<on_off_light*> keys;
        engine.scenes.ActiveScene()->FindObjectsOfType(keys);
        // Together with the check that cars is not empty, this makes keys.front() valid below.
        ASSERT_EQ(keys.size(), cars.size());
        ASSERT_FALSE(keys.front()->lights.empty());
        // The test compares with the state before the press, so it holds whether the beams start
        // on or off.
        const bool before = keys.front()->lights.front()->IsEnabled();
        engine.input.KeyDown(engine::Key::H);
        // A frame has to run while the key is down; otherwise press and release would both land
        // between two frames.
        engine.RunFrames(1, kFrame);
        engine.input.KeyUp(engine::Key::H);
        engine.RunFrames(1, kFrame);
        EXPECT_NE(keys.front()->lights.front()->IsEnabled(), before) << "scene " << scene;

        std::vector<OpenElement*> doors;
        engine.scenes.ActiveScene()->FindObjectsOfType(doors);
        EXPECT_EQ(doors.size(), cars.size()) << "scene " << scene;
        OpenElement* shown = nullptr;
        // Doors that are disabled or on inactive objects are passed over; if several qualified,
        // the last would be kept.
        for (OpenElement* door : doors)
            if (door->IsActiveAndEnabled())
                shown = door;
        ASSERT_NE(shown, nullptr) << "scene " << scene;
        engine.input.KeyDown(engine::Key::O);
        engine.RunFrames(1, kFrame);
        engine.input.KeyUp(engine::Key::O);
        // The door swings rather than jumps, so it gets a full second to reach its open angle
        // before the half-degree check.
        engine.RunFrames(60, kFrame);
        EXPECT_NEAR(shown->transform().LocalEulerAngles().y, kDoorOpenYaw, 0.5f) << "scene " << scene;

        engine.scenes.UnloadAll();
        // The configuration holds this pass's store and a reloader tied to its scenes, so it is
        // cleared before both go out of scope.
        SaveSystem::Configure({});
    }
}

} // namespace
