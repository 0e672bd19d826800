// The garage store: first visit, browsing, buying and equipping, and what survives a restart.
#include "GarageFixture.h"

#include "camera/MenuCamera.h"
#include "engine/ui/Text.h"
#include "garage/StoreManager.h"

using kerbside::CarItem;
using kerbside::StoreManager;
namespace keys = kerbside::keys;
namespace prefs = kerbside::prefs;

// Drives the garage store through its buttons and checks the coins and keys in the progress store,
// the cars' save files and what is on show. SetUp supplies a builder with four cars, Load builds
// the scene from it and runs one frame, and the tests then call Next, Previous, BuyBtn and
// Equiped. StartEngine followed by Load acts as a restart: the store and the data directory are
// kept while the scene is built anew. A test must therefore call Load before it touches the
// manager or a car.
class StoreManagerTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        // Assigned after the base SetUp has started the engine, which works because the build list
        // calls whatever `build` holds when the scene loads.
        build = [this](engine::Scene& scene)
        {
            m_turntable = &scene.CreateObject("Turntable").AddComponent<kerbside::MenuCamera>();
            engine::GameObject& storeObject = scene.CreateObject("Store");
            m_storeManager = &storeObject.AddComponent<StoreManager>();
            m_storeManager->Play = &scene.CreateObject("Play");
            m_storeManager->Buy = &scene.CreateObject("Buy");
            m_storeManager->price = &scene.CreateObject("Price").AddComponent<engine::ui::Text>();
            // Every car starts owned in the scene data: only the first may keep that on a first visit.
            for (kerbside::StoreCarEntry entry : kerbside::DefaultStoreCars())
            {
                entry.unlocked = true;
                m_storeManager->cars.push_back(&MakeCar(scene, entry));
            }
        };
    }

    // Looks the car up in the current manager on each call, so it stays right after a reload,
    // whereas a CarItem reference kept from before a restart would dangle.
    CarItem& Car(int i) { return *m_storeManager->cars[static_cast<std::size_t>(i)]; }
    bool PlayShown() const { return m_storeManager->Play->activeSelf(); }
    bool BuyShown() const { return m_storeManager->Buy->activeSelf(); }
    bool OnlyShown(int i)
    {
        // Comparing each car's state with (c == i) fails both when car i is hidden and when
        // another car is shown.
        for (int c = 0; c < static_cast<int>(m_storeManager->cars.size()); ++c)
            if (Car(c).gameObject().activeSelf() != (c == i))
                return false;
        return true;
    }

    // The scene owns both objects and the builder sets these pointers again on each load. Between
    // StartEngine and the next Load they still point into the destroyed scene.
    StoreManager* m_storeManager = nullptr;
    kerbside::MenuCamera* m_turntable = nullptr;
};

TEST_F(StoreManagerTest, FirstVisitWritesEveryFileWithOnlyTheFirstCarOwned)
{
    Load();
    EXPECT_EQ(prefs::Get(Store(), keys::FirstTimeStore, 0), 1);
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_TRUE(prefs::Has(Store(), keys::Paint, i));
        // The fallback of -1 keeps a missing key from passing as a stored 0.
        EXPECT_EQ(prefs::Get(Store(), keys::Paint, i, -1), 0);
        EXPECT_EQ(prefs::Get(Store(), keys::Rims, i, -1), 0);
    }
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(prefs::Get(Store(), keys::Sensors, i, -1), 0);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(std::filesystem::exists(m_dataDir / (*Car(i).CarName + ".kerbside")));
        // The builder marks all four cars as unlocked, so a false status for cars 1 to 3 shows
        // that the first visit overrode the scene's value.
        EXPECT_EQ(Car(i).GetStatus(Car(i).CarName), i == 0) << *Car(i).CarName;
    }
    EXPECT_TRUE(OnlyShown(0));
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(m_turntable->target, &Car(0).transform());
}

TEST_F(StoreManagerTest, ABoughtCarIsStillOwnedAfterARestart)
{
    Load();
    // Exactly the price of car 1, so the purchase brings the balance to 0.
    SetCoins(1000);
    m_storeManager->Next();
    m_storeManager->BuyBtn();
    EXPECT_EQ(Coins(), 0);

    StartEngine();
    Load();
    EXPECT_TRUE(Car(1).Unlocked) << "read back from its file, not the scene's value";
    EXPECT_TRUE(Car(1).GetStatus(Car(1).CarName));
    // The rebuilt scene marks this car as unlocked too, yet the file written on the first visit
    // still says it is not owned.
    EXPECT_FALSE(Car(2).GetStatus(Car(2).CarName));
    EXPECT_EQ(prefs::Get(Store(), keys::FirstTimeStore, 0), 1);
}

TEST_F(StoreManagerTest, TheStoreOpensOnTheEquippedCarWhenItIsOwned)
{
    Load();
    SetCoins(1000);
    m_storeManager->Next();
    m_storeManager->BuyBtn();
    m_storeManager->Equiped();

    StartEngine();
    Load();
    EXPECT_EQ(m_storeManager->current, 1) << "selecting again keeps the car the player drives";
    EXPECT_TRUE(OnlyShown(1));
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(m_turntable->target, &Car(1).transform());

    // An equipped position naming a car not owned, or no car at all, opens on the first.
    for (int equipped : {2, 9, -1})
    {
        SCOPED_TRACE(equipped);
        // Set before the restart because the store picks its opening car while the scene loads and
        // starts.
        prefs::Set(Store(), keys::CarEquiped, equipped);
        StartEngine();
        Load();
        EXPECT_EQ(m_storeManager->current, 0);
        EXPECT_TRUE(OnlyShown(0));
    }
}

TEST_F(StoreManagerTest, BuyingAtExactlyThePriceLeavesNothingAndShowsPlay)
{
    Load();
    m_storeManager->Next();
    ASSERT_EQ(m_storeManager->current, 1);
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(m_storeManager->price->text, "1000");

    // One coin short: the coins stay, the car stays unowned, and the refusal reaches both the menu
    // hook and LastMessage.
    SetCoins(999);
    m_storeManager->BuyBtn();
    EXPECT_EQ(Coins(), 999);
    EXPECT_EQ(m_garageMenu.messages, std::vector<std::string>{"Not Enough Coins"});
    EXPECT_EQ(m_storeManager->LastMessage(), "Not Enough Coins");
    EXPECT_FALSE(Car(1).GetStatus(Car(1).CarName));
    EXPECT_TRUE(BuyShown());

    SetCoins(1000);
    m_storeManager->BuyBtn();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(Car(1).GetStatus(Car(1).CarName));
    // Still the one message from the refused attempt: a purchase that succeeds sends none.
    EXPECT_EQ(m_garageMenu.messages.size(), 1u);
}

TEST_F(StoreManagerTest, BrowsingStopsAtBothEndsAndShowsEachCarsOwnPrice)
{
    Load();
    m_storeManager->Previous();
    EXPECT_EQ(m_storeManager->current, 0);
    EXPECT_TRUE(OnlyShown(0));
    EXPECT_TRUE(PlayShown());

    // Entry 0 is a placeholder that is never read, since the loop starts at car 1.
    const char* prices[] = {nullptr, "1000", "1500", "2000"};
    for (int i = 1; i < 4; ++i)
    {
        m_storeManager->Next();
        EXPECT_EQ(m_storeManager->current, i);
        EXPECT_TRUE(OnlyShown(i));
        EXPECT_EQ(m_turntable->target, &Car(i).transform());
        EXPECT_TRUE(BuyShown());
        EXPECT_EQ(m_storeManager->price->text, prices[i]);
    }
    m_storeManager->Next();
    EXPECT_EQ(m_storeManager->current, 3);
    EXPECT_TRUE(OnlyShown(3));

    // From car 3 back to car 2, whose price is 1500. The two steps after it end on car 0, which is
    // owned.
    m_storeManager->Previous();
    EXPECT_EQ(m_storeManager->price->text, "1500") << "back to a car not owned shows its own price";
    m_storeManager->Previous();
    m_storeManager->Previous();
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(BuyShown());
}

TEST_F(StoreManagerTest, EquipingSavesTheCarOnlyWhenItIsOwned)
{
    Load();
    m_storeManager->Next();
    m_storeManager->Equiped();
    EXPECT_FALSE(prefs::Has(Store(), keys::CarEquiped)) << "not owned: nothing, and nothing said";
    EXPECT_TRUE(m_garageMenu.messages.empty());

    m_storeManager->Previous();
    // These change the component in memory; Equiped is what writes them to the car's file, which
    // is read back below.
    Car(0).Paint = 3;
    Car(0).Sensor = 6;
    m_storeManager->Equiped();
    EXPECT_EQ(prefs::Get(Store(), keys::CarEquiped, -1), 0);
    // CarIndex is the position in the store plus one, so car 0 is stored as 1.
    EXPECT_EQ(prefs::Get(Store(), keys::CarIndex, -1), 1) << "the main menu's numbering of the same car";
    std::optional<kerbside::CarData> saved = kerbside::SaveSystem::LoadData(Car(0).CarName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Paint, 3);
    EXPECT_EQ(saved->Sensor, 6);
}

TEST_F(StoreManagerTest, AMissingFileIsWrittenAgainWithoutLosingWhatWasBought)
{
    Load();
    SetCoins(1500);
    m_storeManager->Next();
    m_storeManager->Next();
    m_storeManager->BuyBtn(); // the Truck
    // Stands for a paint bought for car 2. It is not 0, so a second first-visit setup that reset
    // the paints would show.
    prefs::Set(Store(), keys::Paint, 2, 1);
    std::filesystem::remove(m_dataDir / "Prado.kerbside");

    m_storeManager->Next(); // Prado's status is asked for: its file is gone
    // The missing file clears the first-visit flag, which makes the reloaded scene run the
    // first-visit setup again and write what is absent.
    EXPECT_EQ(prefs::Get(Store(), keys::FirstTimeStore, -1), 0);
    m_engine->Frame(1.0f / 60.0f); // the reload
    // The builder has run again by now, so Car() below returns the cars of the reloaded scene.
    m_engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(prefs::Get(Store(), keys::FirstTimeStore, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(m_dataDir / "Prado.kerbside"));
    EXPECT_FALSE(Car(3).GetStatus(Car(3).CarName)) << "the lost file is written not owned";
    EXPECT_TRUE(Car(2).GetStatus(Car(2).CarName)) << "the bought Truck's file is kept";
    EXPECT_TRUE(Car(2).Unlocked);
    EXPECT_EQ(prefs::Get(Store(), keys::Paint, 2, 0), 1) << "a bought paint is kept";
    EXPECT_EQ(prefs::Get(Store(), keys::Paint, 3, -1), 0);
}

TEST_F(StoreManagerTest, ARimColourIsUndoneByLoadingTheCar)
{
    Load();
    CarItem& car = Car(0);
    // Paint 1 and rim 3 have different colours, so the body colour tells which of the two was
    // applied last.
    car.Paint = 1;
    car.ChangeColour(car.Paint);
    m_storeManager->Equiped();
    // A rim recolours the body with its own index; the file records the rim.
    car.Rim = 3;
    car.ChangeColour(car.Rim);
    m_storeManager->Equiped();
    EXPECT_EQ(car.BodyColour(), CarItem::PaintColours()[3]);

    StartEngine();
    Load();
    EXPECT_EQ(Car(0).Rim, 3);
    EXPECT_EQ(Car(0).BodyColour(), CarItem::PaintColours()[1]) << "loading shows the paint again";
}

TEST_F(StoreManagerTest, AnEmptyListDoesNothing)
{
    // Replaces the builder before the first Load. This manager has no cars, buttons, price label
    // or turntable, so each call below must cope with all of them being absent.
    build = [this](engine::Scene& scene)
    { m_storeManager = &scene.CreateObject("Store").AddComponent<StoreManager>(); };
    Load();
    SetCoins(100);
    m_storeManager->Next();
    m_storeManager->Previous();
    m_storeManager->BuyBtn();
    m_storeManager->Equiped();
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(prefs::Has(Store(), keys::CarEquiped));
}

TEST_F(StoreManagerTest, ACarWhoseFileCannotBeWrittenIsNotPaidFor)
{
    Load();
    m_storeManager->Next();
    // Its file's place is taken by a folder, so the record cannot be written.
    const std::filesystem::path file = m_dataDir / (*Car(1).CarName + ".kerbside");
    std::filesystem::remove(file);
    // An empty folder, so the plain remove further down can clear it again.
    std::filesystem::create_directory(file);
    SetCoins(5000);
    m_storeManager->BuyBtn();
    // A purchase that cannot be saved must leave the coins, the ownership and the Buy button as
    // they were, so that it can be tried again.
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(Car(1).Unlocked);
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(m_garageMenu.messages, std::vector<std::string>{std::string(StoreManager::kPurchaseNotSaved)});

    std::filesystem::remove(file);
    m_storeManager->BuyBtn();
    // The second attempt succeeds and is charged once: 5000 - 1000 = 4000.
    EXPECT_EQ(Coins(), 4000);
    EXPECT_TRUE(Car(1).GetStatus(Car(1).CarName));
}

TEST_F(StoreManagerTest, AnOwnedCarIsNotBoughtAgain)
{
    Load();
    SetCoins(5000);
    m_storeManager->BuyBtn(); // the starting car
    m_storeManager->Next();
    m_storeManager->BuyBtn();
    m_storeManager->BuyBtn();
    // One charge of 1000 for three presses: the starting car costs nothing, and the second press
    // on car 1 takes nothing more.
    EXPECT_EQ(Coins(), 4000);
    EXPECT_TRUE(PlayShown());
}
