// The main-menu garage: buying the three cars, the eight colours and their fees.
#include "GarageFixture.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "garage/LockManager.h"

using kerbside::LockManager;
namespace keys = kerbside::keys;
namespace prefs = kerbside::prefs;

// Builds the main-menu garage with three buy buttons, seven paint locks, a smoke effect and four
// car bodies. The lock manager pointer is set by the builder, so each test must call Load before
// using it.
class LockManagerTest : public GarageTest
{
protected:
    void SetUp() override
    {
        GarageTest::SetUp();
        build = [this](engine::Scene& scene)
        {
            engine::GameObject& garage = scene.CreateObject("Garage");
            m_lock = &garage.AddComponent<LockManager>();
            m_lock->SetColours(kerbside::GarageColours{});
            // Buttons are stored in car order starting with car 2, so car n has index n - 2.
            // ButtonShown and the tests rely on this.
            for (int i = 0; i < 3; ++i)
                m_lock->BuyButtons.push_back(&scene.CreateObject("Buy " + std::to_string(i + 2)));
            for (int i = 0; i < 7; ++i)
                m_lock->paintLocks.push_back(&scene.CreateObject("Lock " + std::to_string(i)));
            engine::GameObject& smoke = scene.CreateObject("Smoke");
            m_lock->smokeBomb = &smoke.AddComponent<engine::ParticleSystem>();
            m_lock->smokeBomb->style = engine::ParticleStyle::Smoke;
            // The smoke is allowed to play by itself at the start, which is why the paint test
            // stops it before checking for a puff.
            m_lock->smokeBomb->playOnAwake = true;
            // The list holds the addresses of the four members, so the loop fills the members
            // themselves. Each body gets its own material, so a colour missing from one car can't
            // be hidden by another.
            for (auto* body :
                 {&m_lock->CivicBody, &m_lock->TeslaBody, &m_lock->TruckBody, &m_lock->PradoBody})
                *body = std::make_shared<engine::Material>("Body");
        };
    }

    // Takes car numbers 2 to 4 only; any other number would index outside the list.
    bool ButtonShown(int carIndex) const { return m_lock->BuyButtons[carIndex - 2]->activeSelf(); }

    LockManager* m_lock = nullptr;
};

TEST_F(LockManagerTest, BuyCarChargesTheExactPriceOrShowsThePopUp)
{
    struct Case
    {
        int car;
        int coins;
        int coinsAfter;
        bool owned;
        bool popUp;
    };
    // Cars 2, 3 and 4 cost 1000, 1500 and 2000. The exact price is enough (1000 leaves 0), one
    // coin less opens the pop-up, and 5000 for car 4 leaves 3000. Numbers that aren't for sale, 0,
    // 1 and 5, change nothing and show no pop-up, even with no coins.
    const Case cases[] = {
        {2, 1000, 0, true, false},     {2, 999, 999, false, true},   {3, 1500, 0, true, false},
        {4, 5000, 3000, true, false},  {4, 1999, 1999, false, true}, {5, 5000, 5000, false, false},
        {1, 5000, 5000, false, false}, {0, 0, 0, false, false},
    };
    // Same order as the buttons, so car - 2 finds a car's key as well.
    const keys::IntKey ownedKeys[] = {keys::Tesla, keys::Truck, keys::Prado};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("car " + std::to_string(c.car) + " with " + std::to_string(c.coins));
        FreshGame();
        Load();
        SetCoins(c.coins);
        m_lock->BuyCar(c.car);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(m_mainMenu.popUpsOpened, c.popUp ? 1 : 0);
        EXPECT_EQ(m_mainMenu.popUpText, c.popUp ? "You Don't Have Enough Money" : "");
        // The coin display is refreshed once per call, whether the purchase succeeds, is refused
        // or names no car.
        EXPECT_EQ(m_mainMenu.coinRefreshes, 1);
        // Checks all three cars each time, so a purchase that also unlocked another car would be
        // caught.
        for (int car = 2; car <= 4; ++car)
        {
            const bool nowOwned = c.owned && car == c.car;
            EXPECT_EQ(prefs::Get(Store(), ownedKeys[car - 2], 0), nowOwned ? 1 : 0) << "car " << car;
            EXPECT_EQ(ButtonShown(car), !nowOwned) << "car " << car;
        }
    }
}

TEST_F(LockManagerTest, UnlockCarGivesTheCarWithoutPayment)
{
    Load();
    m_lock->UnlockCar(3);
    EXPECT_EQ(prefs::Get(Store(), keys::Truck, 0), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(ButtonShown(3));
    EXPECT_TRUE(ButtonShown(2));
    EXPECT_EQ(m_mainMenu.coinRefreshes, 1);
    EXPECT_EQ(m_mainMenu.popUpsOpened, 0);

    // An unknown car number writes no key but still refreshes the coin display, which brings the
    // count to 2.
    m_lock->UnlockCar(7);
    EXPECT_FALSE(prefs::Has(Store(), keys::Tesla));
    EXPECT_FALSE(prefs::Has(Store(), keys::Prado));
    EXPECT_EQ(m_mainMenu.coinRefreshes, 2);
}

TEST_F(LockManagerTest, StartHidesOwnedCarsAndLocksAndShowsTheStoredColour)
{
    // The keys are written before Load because Start reads them during the first frame.
    prefs::Set(Store(), keys::Tesla, 1);
    prefs::Set(Store(), keys::Prado, 1);
    prefs::Set(Store(), keys::CarColor, 6);
    Load();
    EXPECT_EQ(LockManager::instance, m_lock);
    EXPECT_FALSE(ButtonShown(2));
    EXPECT_TRUE(ButtonShown(3));
    EXPECT_FALSE(ButtonShown(4));
    for (engine::GameObject* lock : m_lock->paintLocks)
        EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(m_lock->current_color, 6);
    // The stored colour goes on all four bodies, including the car that isn't owned, and on the
    // smoke.
    for (auto* body : {&m_lock->CivicBody, &m_lock->TeslaBody, &m_lock->TruckBody, &m_lock->PradoBody})
        EXPECT_EQ((*body)->GetColor("_Color"), m_lock->color6);
    EXPECT_EQ(m_lock->smokeBomb->startColor, m_lock->color6);
}

TEST_F(LockManagerTest, ColorCarPreviewsOnlyTheEightColours)
{
    Load();
    m_lock->ColorCar(3);
    EXPECT_EQ(m_lock->TruckBody->GetColor("_Color"), m_lock->color3);
    EXPECT_EQ(m_lock->smokeBomb->startColor, m_lock->color3);
    // An outside number is kept in current_color but paints nothing, so the bodies stay in colour
    // 3. ApplyColor must therefore cope with such a number itself.
    for (int outside : {0, 9, -1})
    {
        m_lock->ColorCar(outside);
        EXPECT_EQ(m_lock->current_color, outside);
        EXPECT_EQ(m_lock->CivicBody->GetColor("_Color"), m_lock->color3);
    }
    EXPECT_FALSE(prefs::Has(Store(), keys::CarColor)) << "a preview is not paid for";
}

TEST_F(LockManagerTest, ApplyColorChargesItsFeeAndKeepsTheColour)
{
    struct Case
    {
        int colour;
        int coins;
        int coinsAfter;
        const char* popUp; ///< null: no pop-up
    };
    // Colours 1 and 4 cost 200 and colours 5 and 8 cost 400, so 1000 coins become 800 for colour
    // 1, and 399 are too few for colour 5. Numbers 0 and 9 have no fee: nothing is charged and no
    // pop-up opens.
    const Case cases[] = {
        {4, 200, 0, "Paint Applied"},
        {1, 1000, 800, "Paint Applied"},
        {5, 399, 399, "You Don't Have Enough Money"},
        {8, 400, 0, "Paint Applied"},
        {9, 1000, 1000, nullptr},
        {0, 1000, 1000, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("colour " + std::to_string(c.colour) + " with " + std::to_string(c.coins));
        FreshGame();
        Load();
        m_engine->RunFrames(200); // let the start-up puff (if any) die away
        // Whatever smoke is left must be stopped, or the last check couldn't tell it from the puff
        // for a paid colour.
        m_lock->smokeBomb->Stop(true);
        SetCoins(c.coins);
        // ColorCar only selects and previews; ApplyColor then charges for the colour selected
        // last, so the order matters.
        m_lock->ColorCar(c.colour);
        m_lock->ApplyColor();
        // The null test comes first because building a string from a null pointer is undefined.
        const bool paid = c.popUp && std::string(c.popUp) == "Paint Applied";
        EXPECT_EQ(Coins(), c.coinsAfter);
        // An unpaid colour leaves the key unset, so the read returns its fallback of 1.
        EXPECT_EQ(prefs::Get(Store(), keys::CarColor, 1), paid ? c.colour : 1);
        EXPECT_EQ(m_mainMenu.popUpText, c.popUp ? c.popUp : "");
        EXPECT_EQ(m_mainMenu.popUpsOpened, c.popUp ? 1 : 0);
        EXPECT_EQ(m_mainMenu.coinRefreshes, 1);
        EXPECT_EQ(m_lock->smokeBomb->isPlaying(), paid) << "the smoke puffs only for a paid colour";
    }
}
