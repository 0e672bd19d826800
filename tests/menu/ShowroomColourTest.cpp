// The main menu's showroom paint: a colour tried on the cars but not paid for goes when the garage
// panel closes, and the paid one ("CarColor") comes back on every car.
#include "support/GameMenuFixture.h"

#include "engine/render/Material.h"
#include "garage/GarageData.h"
#include "garage/LockManager.h"
#include "menu/MainManager.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

namespace
{
using namespace kerbside;
using kerbside::testing::MenuFixture;

struct ShowroomColour : MenuFixture
{
    static engine::Color Colour(int i)
    {
        return LoadGarageData(AssetsDirectory()).colours.mainMenuColours[static_cast<std::size_t>(i - 1)];
    }
    static std::vector<const engine::Material*> Bodies()
    {
        const LockManager& lock = *LockManager::instance;
        return {lock.CivicBody.get(), lock.TeslaBody.get(), lock.TruckBody.get(), lock.PradoBody.get()};
    }
    static void ExpectEveryBody(int colour, const char* when)
    {
        for (const engine::Material* body : Bodies())
        {
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->color(), Colour(colour)) << when;
        }
    }
};

TEST_F(ShowroomColour, ClosingTheGarageBringsBackThePaidColour)
{
    prefs::Set(*store, keys::CarColor, 3);
    Load(kSceneMainMenu);
    Run(6.3f); // the opening, then the main panel
    ExpectEveryBody(3, "on opening");
    Tap("Skip"); // a first start asks the driver's name
    Tap("Cars");
    ASSERT_TRUE(MainManager::instacne->GaragePanel->activeSelf());
    Tap("Colour 6");
    ExpectEveryBody(6, "tried on");
    const int coins = prefs::Get(*store, keys::Coins, 0);
    Tap("Back");
    EXPECT_FALSE(MainManager::instacne->GaragePanel->activeSelf());
    ExpectEveryBody(3, "after closing without paying");
    EXPECT_EQ(prefs::Get(*store, keys::CarColor, 0), 3);
    EXPECT_EQ(prefs::Get(*store, keys::Coins, 0), coins);

    // A paid colour is the one that stays.
    Tap("Cars");
    Tap("Colour 5");
    Tap("Apply");
    EXPECT_EQ(prefs::Get(*store, keys::CarColor, 0), 5);
    Tap("Back");
    ExpectEveryBody(5, "after paying and closing");
}
} // namespace
