// A player's run through the real buttons from the main menu into the garage and on into a level:
// buy the second car, paint it, fit rims and a sensor, equip it and start level 1. The level must drive and
// show that car, in that paint, with the sensor's lives, and again after a restart; the car files the run
// wrote must read back field for field in the independent reader of the format.
#include "MonoCarTool.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
using namespace kerbside;
namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

class GarageRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::path(KERBSIDE_TEST_TMP) / ("garage-run-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "saves");
        m_engine = std::make_unique<engine::Engine>(m_store.get());
        SaveSystem::Configure({m_dir / "saves", m_store.get(), SaveSystem::ReloaderFor(m_engine->scenes)});
        // A run through the screens with no interstitial in the way; the ads are tested with the ads.
        RegisterGameScenes(*m_engine, {.ads = false});
    }
    void TearDown() override
    {
        m_engine.reset();
        SaveSystem::Configure({});
        fs::remove_all(m_dir);
    }

    engine::GameObject* Active(const std::string& name) const
    {
        for (const auto& object : m_engine->scenes.ActiveScene()->Objects())
            if (object->name == name && object->activeInHierarchy())
                return object.get();
        return nullptr;
    }
    void Tap(const std::string& name)
    {
        engine::GameObject* object = Active(name);
        ASSERT_NE(object, nullptr) << "no active control named " << name;
        const engine::Vec2 at = object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        m_engine->input.TouchDown(4, at);
        m_engine->Frame(kFrame);
        m_engine->input.TouchUp(4, at);
        m_engine->RunFrames(2, kFrame);
    }

    /// What the level shows and drives.
    void ExpectTheLevelHasTheCar(const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(m_engine->scenes.ActiveScene()->BuildIndex(), kSceneGameplay);
        GUIManager& gui = *GUIManager::Instance;
        ASSERT_EQ(gui.Cars.size(), 4u);
        for (std::size_t i = 0; i < gui.Cars.size(); ++i)
            EXPECT_EQ(gui.Cars[i]->activeSelf(), i == 1) << "body " << i;
        CarItem& car = *CarItem::Instance;
        EXPECT_EQ(car.CarName, "Tesla");
        EXPECT_EQ(car.Paint, 1);
        EXPECT_EQ(car.BodyMaterial->color(), CarItem::PaintColours()[1]) << "green on the body";
        EXPECT_EQ(car.RimMaterial->color(), CarItem::RimColours()[2]) << "gold rims";
        EXPECT_EQ(car.Sensor, 4);
        EXPECT_EQ(LevelManager::instance->TotalLife->text, "6");
        // The car that drives is the same car: the physics was built from its own data.
        EXPECT_EQ(prefs::Get(*m_store, keys::CarIndex, 0), 2);
    }

    fs::path m_dir;
    std::unique_ptr<engine::ProgressStore> m_store = engine::ProgressStore::InMemory();
    std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(GarageRun, TheCarBoughtAndDressedInTheGarageIsTheCarOfTheLevel)
{
    prefs::Set(*m_store, keys::Tutorial, 1);
    prefs::Set(*m_store, keys::FirstTimeControls, 1);
    m_engine->scenes.LoadSceneNow(kSceneMainMenu);
    m_engine->RunFrames(400, kFrame); // the menu's opening, then its buttons slide in
    Tap("Skip");                      // a first start asks the driver's name
    m_engine->RunFrames(120, kFrame);
    Tap("Garage");
    m_engine->RunFrames(3, kFrame);
    ASSERT_EQ(m_engine->scenes.ActiveScene()->BuildIndex(), kSceneGarage);
    const int coins = prefs::Get(*m_store, keys::Coins, 0);
    ASSERT_GE(coins, 1550);

    Tap("Garage"); // the car store
    Tap("Next");
    Tap("Buy");   // 1000
    Tap("GREEN"); // paint 1: 150, applied at once
    Tap("TabRIMS");
    Tap("GOLD"); // rim 2: 250
    Tap("TabSENSORS");
    Tap("REAR"); // sensor button 1: 150, fitted at once
    EXPECT_EQ(prefs::Get(*m_store, keys::Coins, 0), coins - 1000 - 150 - 250 - 150);
    Tap("PlayCar"); // equips the car on display
    EXPECT_EQ(prefs::Get(*m_store, keys::CarEquiped, -1), 1);
    Tap("Normal");
    Tap("Level 1");
    m_engine->RunFrames(120, kFrame); // the loading screen, then the level
    ExpectTheLevelHasTheCar("level started from the garage");

    Tap("Pause");
    Tap("Restart");
    m_engine->RunFrames(60, kFrame);
    ExpectTheLevelHasTheCar("after a restart");

    // The files the run wrote, read by the other implementation of the format.
    std::string why;
    std::optional<std::string> reader = monotool::BuildReader(m_dir / "mono", why);
    if (!reader)
        GTEST_SKIP() << why << "; the save files were not read back";
    struct Expected
    {
        const char* name;
        const char* fields; ///< after the four ratings and the name
    };
    const Expected files[] = {
        {"Civic", "0 0 1 0"}, {"Tesla", "1 2 1 4"}, {"Truck", "0 0 0 0"}, {"Prado", "0 0 0 0"}};
    for (const Expected& file : files)
    {
        monotool::ProcessResult read = monotool::Run(
            {"mono", *reader, "read", (m_dir / "saves" / (std::string(file.name) + ".kerbside")).string()});
        ASSERT_EQ(read.exitCode, 0) << file.name;
        std::optional<CarData> ours = SaveSystem::LoadData(std::string(file.name));
        ASSERT_TRUE(ours) << file.name;
        const std::string expected = std::to_string(ours->CarSpeed) + " " + std::to_string(ours->CarPower) +
                                     " " + std::to_string(ours->CarBreak) + " " +
                                     std::to_string(ours->CarHandling) + " " + monotool::Hex(ours->CarName) +
                                     " " + file.fields + "\n";
        EXPECT_EQ(read.output, expected) << file.name;
    }
}
} // namespace
