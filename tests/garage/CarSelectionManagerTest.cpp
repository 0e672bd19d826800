// The gameplay car: which car is driven, its wheels fitted to the controller, its body painted.
#include "GarageFixture.h"

#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "garage/CarSelectionManager.h"
#include "vehicle/CarController.h"

using kerbside::CarSelectionManager;
namespace keys = kerbside::keys;
namespace prefs = kerbside::prefs;

// Builds a player with four wheels and a selection manager that refers to them. The pointers are
// filled in by the scene builder, so they are null until the scene is loaded and change with each
// load.
class CarSelectionManagerTest : public GarageTest
{
protected:
    void SetUp() override
    {
        // The base sets up the store and the engine first. Its build list calls the build member
        // only when the scene loads, so assigning the builder afterwards still takes effect.
        GarageTest::SetUp();
        build = [this](engine::Scene& scene)
        {
            m_player = &scene.CreateObject("Player");
            m_controller = &m_player->AddComponent<kerbside::CarController>();
            engine::GameObject& selection = scene.CreateObject("Car selection");
            m_selection = &selection.AddComponent<CarSelectionManager>();
            m_selection->SetColours(kerbside::GarageColours{});
            m_selection->CarController = m_controller;
            m_selection->Player = m_player;
            m_selection->TruckBody = std::make_shared<engine::Material>("Truck body");
            for (int i = 0; i < 4; ++i)
            {
                // Colliders and hubs are stored under the same index i, and a later test compares
                // the whole arrays with the controller's, so the order counts.
                engine::GameObject& wheel =
                    scene.CreateObject("Wheel " + std::to_string(i), &m_player->transform());
                m_selection->TruckColliders[i] = &wheel.AddComponent<engine::WheelCollider>();
                m_selection->TruckWheelHubs[i] =
                    &scene.CreateObject("Hub " + std::to_string(i), &m_player->transform());
            }
            m_playerActiveOnCreation = m_player->activeSelf();
        };
    }

    engine::GameObject* m_player = nullptr;
    kerbside::CarController* m_controller = nullptr;
    CarSelectionManager* m_selection = nullptr;
    bool m_playerActiveOnCreation = false;
};

TEST_F(CarSelectionManagerTest, DrivesTheTemporaryCarWhileOneIsInUse)
{
    struct Case
    {
        int tempCar;      ///< -1: absent
        int tempCarIndex; ///< -1: absent
        int carIndex;     ///< -1: absent
        int driven;
    };
    // Only TempCar 1 selects the temporary car: {1, 3, 2} drives 3, while TempCar 0 or 2 falls
    // back to CarIndex 2. With TempCar 1 but no TempCarIndex, car 4 is driven. With no keys at all
    // it is car 1.
    const Case cases[] = {
        {-1, -1, -1, 1}, {-1, 3, 2, 2}, {0, 3, 2, 2}, {1, 3, 2, 3}, {1, -1, 2, 4}, {2, 3, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "TempCar " << c.tempCar << " TempCarIndex " << c.tempCarIndex
                                          << " CarIndex " << c.carIndex);
        FreshGame();
        // A negative entry leaves the key out of the store, so the manager's own default is tested
        // rather than a stored number.
        if (c.tempCar >= 0)
            prefs::Set(Store(), keys::TempCar, c.tempCar);
        if (c.tempCarIndex >= 0)
            prefs::Set(Store(), keys::TempCarIndex, c.tempCarIndex);
        if (c.carIndex >= 0)
            prefs::Set(Store(), keys::CarIndex, c.carIndex);
        // No frame is run here: the car must already be chosen when the load returns.
        m_engine->scenes.LoadSceneNow(0);
        EXPECT_EQ(m_selection->carIndex, c.driven);
    }
}

TEST_F(CarSelectionManagerTest, TheCarIsHiddenUntilItsWheelsAreFitted)
{
    prefs::Set(Store(), keys::CarColor, 7);
    m_engine->scenes.LoadSceneNow(0);
    EXPECT_EQ(CarSelectionManager::instance, m_selection);
    EXPECT_FALSE(m_player->activeSelf()) << "hidden on creation";

    // The first frame runs Start, which is when the wheels reach the controller and the player is
    // shown. Before it, the player must stay hidden.
    m_engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(m_player->activeSelf());
    EXPECT_EQ(m_controller->m_WheelColliders, m_selection->TruckColliders);
    EXPECT_EQ(m_controller->m_WheelMeshes, m_selection->TruckWheelHubs);
    EXPECT_EQ(m_selection->TruckBody->GetColor("_Color"), m_selection->color7);
}

TEST_F(CarSelectionManagerTest, SetColorTakesOnlyTheEightColours)
{
    Load();
    // Setting the highest valid colour first gives a known state, so a change made by any of the
    // calls below would show.
    m_selection->SetColor(8);
    EXPECT_EQ(m_selection->TruckBody->GetColor("_Color"), m_selection->color8);
    // 0 and 9 lie just outside the range 1 to 8, and -2 checks a negative number. Each must leave
    // the paint as it was.
    for (int outside : {0, 9, -2})
    {
        m_selection->SetColor(outside);
        EXPECT_EQ(m_selection->TruckBody->GetColor("_Color"), m_selection->color8);
    }
}
