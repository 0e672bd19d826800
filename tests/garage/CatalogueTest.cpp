// The garage store's paints, rims and sensors: prices, ownership keys, lock marks and the sensor
// fitted at purchase.
#include "GarageFixture.h"

#include "garage/CatalogueManager.h"
#include "garage/StoreManager.h"

using namespace kerbside;

// Adds the three shops and a car store to the garage fixture. SetUp only installs the scene
// builder; the pointers below are filled when it runs, so a test calls Load() before using them,
// and after another load they refer to the new scene's objects.
class CatalogueTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        build = [this](engine::Scene& scene)
        {
            m_paints = &scene.CreateObject("Paints").AddComponent<PaintManager>();
            m_rims = &scene.CreateObject("Rims").AddComponent<RimManager>();
            m_sensors = &scene.CreateObject("Sensors").AddComponent<SensorManager>();
            for (int i = 0; i < 5; ++i)
            {
                m_paints->paints.push_back(&Entry(scene, "Paint", i));
                m_rims->Rims.push_back(&Entry(scene, "Rim", i));
            }
            // Two sensors only: buttons 1 and 2 stand for entries 0 and 1, whereas paint and rim
            // buttons use the entry index itself.
            for (int i = 0; i < 2; ++i)
                m_sensors->Sensors.push_back(&Entry(scene, "Sensor", i));
            engine::GameObject& storeObject = scene.CreateObject("Store");
            // The store supplies the car on display, which a bought sensor is fitted to.
            m_storeManager = &storeObject.AddComponent<StoreManager>();
            for (const StoreCarEntry& entry : DefaultStoreCars())
                m_storeManager->cars.push_back(&MakeCar(scene, entry));
        };
    }

    // Builds one shop entry with its two marks. Locked() finds them by position, so they must stay
    // the first two children.
    static engine::GameObject& Entry(engine::Scene& scene, const std::string& kind, int i)
    {
        engine::GameObject& entry = scene.CreateObject(kind + std::to_string(i));
        scene.CreateObject("Lock", &entry.transform());
        scene.CreateObject("Price tag", &entry.transform());
        return entry;
    }

    // True only while both marks are switched on; either one being off makes it false. activeSelf
    // looks at the mark's own switch, not at its parents.
    static bool Locked(const engine::GameObject* entry)
    {
        const auto& marks = entry->transform().Children();
        return marks[0]->gameObject().activeSelf() && marks[1]->gameObject().activeSelf();
    }

    PaintManager* m_paints = nullptr;
    RimManager* m_rims = nullptr;
    SensorManager* m_sensors = nullptr;
    StoreManager* m_storeManager = nullptr;
};

TEST_F(CatalogueTest, PaintZeroAndRimZeroAreOwnedFromTheFirstVisit)
{
    Load();
    EXPECT_TRUE(m_paints->isUnlocked(0));
    EXPECT_TRUE(m_rims->isUnlocked(0));
    EXPECT_FALSE(m_sensors->isUnlocked(0)) << "no sensor comes free";
    EXPECT_EQ(PaintManager::Instance, m_paints);
    EXPECT_EQ(RimManager::Instance, m_rims);
    EXPECT_EQ(SensorManager::Instance, m_sensors);
    // Entry 0's marks are left to the scene: the shops only ever hide marks of entries 1 and up.
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_TRUE(Locked(m_paints->paints[i])) << i;
        EXPECT_TRUE(Locked(m_rims->Rims[i])) << i;
    }
}

// Paint button 3 costs 3 * 100 + 50 = 350: exactly 350 coins buy it and leave 0, while 349 buy
// nothing and stay untouched. Sensor prices follow the button number but their keys follow the
// entry, so button 2 costs 250 and is stored as "Sensors1".
TEST_F(CatalogueTest, EachButtonCostsAHundredPerIndexPlusFifty)
{
    struct Case
    {
        const char* item;
        int button;
        int coins;
        int coinsAfter;
        std::string ownedKey; ///< empty: nothing owned
    };
    const Case cases[] = {
        {"paint", 3, 350, 0, "paint3"},     {"paint", 3, 349, 349, ""},  {"paint", 1, 1000, 850, "paint1"},
        {"rim", 2, 250, 0, "Rims2"},        {"rim", 4, 449, 449, ""},    {"sensor", 1, 150, 0, "Sensors0"},
        {"sensor", 2, 300, 50, "Sensors1"}, {"sensor", 2, 249, 249, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.button) + " with " +
                     std::to_string(c.coins));
        // Ownership outlives a load, so each case needs a new game; otherwise paint 3 from the
        // first case would already be owned in the second.
        FreshGame();
        Load();
        SetCoins(c.coins);
        const std::string item = c.item;
        if (item == "paint")
            m_paints->BuyPaint(c.button);
        else if (item == "rim")
            m_rims->BuyRim(c.button);
        else
            m_sensors->BuySensor(c.button);
        EXPECT_EQ(Coins(), c.coinsAfter);
        if (c.ownedKey.empty())
        {
            EXPECT_EQ(m_garageMenu.messages, std::vector<std::string>{"Don't Have Enough Coins"});
            // The fake menu records each sensor it is told to fit; a refused purchase must not
            // reach it.
            EXPECT_TRUE(m_garageMenu.sensors.empty());
        }
        else
        {
            EXPECT_EQ(Store().GetInt(c.ownedKey, 0), 1);
            EXPECT_TRUE(m_garageMenu.messages.empty());
        }
    }
}

TEST_F(CatalogueTest, BuyingHidesTheLockMarksOfThatEntryOnly)
{
    Load();
    // Far more than the 950 coins the three purchases cost, so none is refused.
    SetCoins(10000);
    m_paints->BuyPaint(2);
    m_rims->BuyRim(4);
    m_sensors->BuySensor(2);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_EQ(Locked(m_paints->paints[i]), i != 2) << "paint " << i;
        EXPECT_EQ(Locked(m_rims->Rims[i]), i != 4) << "rim " << i;
    }
    EXPECT_TRUE(Locked(m_sensors->Sensors[0]));
    EXPECT_FALSE(Locked(m_sensors->Sensors[1])) << "button 2 buys sensor entry 1";

    // Ownership is in the store: a later visit starts with the marks hidden.
    StartEngine();
    Load();
    EXPECT_FALSE(Locked(m_paints->paints[2]));
    EXPECT_FALSE(Locked(m_sensors->Sensors[1]));
    EXPECT_TRUE(Locked(m_paints->paints[3]));
}

TEST_F(CatalogueTest, ASensorBoughtWithButtonOneIsFittedAndGivesSixLives)
{
    // What the garage menu does with a sensor: fit it to the car on display and save that car.
    m_garageMenu.onSensor = [this](int i)
    {
        // The sensor must already count as owned when this hook runs: if the shop told the menu
        // before recording the purchase, the check below would return early and nothing would be
        // saved.
        CarItem* car = m_storeManager->ShownCar();
        if (!m_sensors->isUnlocked(i) || !car->Unlocked)
            return;
        car->Sensor = SensorManager::SensorValue(i);
        m_storeManager->Equiped();
    };
    Load();
    SetCoins(150);
    m_sensors->BuySensor(1);
    EXPECT_EQ(Coins(), 0);
    // Button 1 reports entry index 0 to the menu.
    EXPECT_EQ(m_garageMenu.sensors, std::vector<int>{0});
    std::optional<CarData> saved = SaveSystem::LoadData(m_storeManager->ShownCar()->CarName);
    ASSERT_TRUE(saved);
    // Entry 0 is worth 4, and the value is read back from the saved car, not from the one in the
    // scene.
    EXPECT_EQ(saved->Sensor, 4);
    EXPECT_EQ(saved->Sensor + 2, 6) << "the level's life total";
    EXPECT_EQ(SensorManager::SensorValue(1), 6);
    // There is no third sensor, so index 2 is worth nothing.
    EXPECT_EQ(SensorManager::SensorValue(2), 0);
}

TEST_F(CatalogueTest, ButtonsWithoutAnItemAreRefused)
{
    Load();
    SetCoins(1000);
    m_paints->BuyPaint(-1); // would cost -50, paying the player
    m_rims->BuyRim(-3);
    // By the price rule this would cost 50 and be stored as "Sensors-1", so both the balance and
    // the key are checked.
    m_sensors->BuySensor(0); // sensor buttons count from 1
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Store().HasKey("Sensors-1"));
    EXPECT_FALSE(Store().HasKey("paint-1"));
    EXPECT_TRUE(m_garageMenu.sensors.empty());
}

TEST_F(CatalogueTest, AnOwnedItemIsNeverPaidForTwice)
{
    Load();
    SetCoins(1000);
    m_paints->BuyPaint(2);
    m_rims->BuyRim(1);
    m_sensors->BuySensor(1);
    const int afterFirst = Coins();
    // 550 coins spent, 450 left. That would still pay for paint 2 again, so an unchanged balance
    // below comes from the ownership check and not from a shortage of coins.
    EXPECT_EQ(afterFirst, 1000 - 250 - 150 - 150);
    m_paints->BuyPaint(2);
    m_paints->BuyPaint(0); // owned from the first visit
    m_rims->BuyRim(1);
    m_sensors->BuySensor(1);
    EXPECT_EQ(Coins(), afterFirst);
    // An owned sensor's button still fits it to the car on display.
    EXPECT_EQ(m_garageMenu.sensors, (std::vector<int>{0, 0}));
    EXPECT_TRUE(m_garageMenu.messages.empty());
}
