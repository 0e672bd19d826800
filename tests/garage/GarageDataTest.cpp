// The garages' data files: the shipped ones load as they stand, a broken one falls back whole.
#include "GarageFixture.h"

#include "engine/base/Log.h"

#include <fstream>

using namespace kerbside;

namespace
{
// Checks LoadGarageData on the shipped assets and on a temporary root holding one broken file. The
// second test writes each bad file, loads that root and compares the result with the shipped data,
// so it leans on the first test, which shows that the shipped files load without a warning. The
// stream in the write helper is a temporary, so the text is flushed and closed before the loader
// reads it.
void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
} // namespace

TEST(GarageDataTest, TheShippedFilesLoadWithoutComplaint)
{
    engine::LogCapture log(engine::LogLevel::Warning);
    const GarageData data = LoadGarageData(KERBSIDE_ASSET_DIR);
    // The message after << is evaluated on failure alone, so front() is not called on the empty
    // list of a passing run.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
    EXPECT_EQ(data.prices.CarPrice(2), 1000);
    EXPECT_EQ(data.prices.CarPrice(3), 1500);
    EXPECT_EQ(data.prices.CarPrice(4), 2000);
    // -1 marks an index that has no price, as with the fee for colour 9 below.
    EXPECT_EQ(data.prices.CarPrice(5), -1);
    EXPECT_EQ(data.prices.ColourFee(4), 200);
    EXPECT_EQ(data.prices.ColourFee(5), 400);
    EXPECT_EQ(data.prices.ColourFee(9), -1);
    EXPECT_EQ(data.prices.CataloguePrice(3), 350);
    ASSERT_FALSE(data.storeCars.empty());
    EXPECT_TRUE(data.storeCars.front().unlocked);
    // Each store car drives with a car of assets/cars.
    for (const StoreCarEntry& car : data.storeCars)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KERBSIDE_ASSET_DIR) / "cars" /
                                            (car.carFile + ".json")))
            << car.carFile;
}

TEST(GarageDataTest, ABadValueKeepsThatFilesDefaultsAndNamesTheField)
{
    const std::filesystem::path root = std::filesystem::path(KERBSIDE_TEST_TMP) / "garage-data-bad";
    std::filesystem::remove_all(root);
    struct Case
    {
        const char* file;
        const char* text;
        const char* field; ///< expected in the log line
    };
    // The valid prices of 1 beside a bad entry differ from the shipped ones (1500 for car 3), so
    // keeping the good half of a file would fail the comparisons.
    const Case cases[] = {
        {"prices.json",
         R"({"mainMenuCars":[{"carIndex":2,"price":-5},{"carIndex":3,"price":1},{"carIndex":4,"price":1}],
             "colourFees":[1,1,1,1,1,1,1,1],"catalogue":{"base":1,"step":1}})",
         "mainMenuCars[0].price"},
        {"prices.json",
         R"({"mainMenuCars":[{"carIndex":2,"price":5},{"carIndex":2,"price":1},{"carIndex":4,"price":1}],
             "colourFees":[1,1,1,1,1,1,1,1],"catalogue":{"base":1,"step":1}})",
         "mainMenuCars[1].carIndex"},
        {"colours.json", R"({"mainMenuColours":[{"rgba":[1,1,1,1]}]})", "mainMenuColours"},
        {"store.json", R"({"cars":[{"name":"../evil","carFile":"civic","price":0,"unlocked":true,
             "ratings":{"speed":1,"power":1,"brake":1,"handling":1}}]})",
         "cars[0].name"},
        {"store.json", R"({"cars":[)", "store.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        // Without this the broken prices.json of the earlier cases would still be there when
        // colours.json is tested.
        std::filesystem::remove_all(root);
        Write(root / "garage" / c.file, c.text);
        engine::LogCapture log(engine::LogLevel::Warning);
        const GarageData data = LoadGarageData(root);
        EXPECT_TRUE(log.Contains(c.field));
        const GarageData defaults = LoadGarageData(KERBSIDE_ASSET_DIR);
        // Each case compares all four parts, so the files absent from this root must come out as
        // the shipped data too.
        EXPECT_EQ(data.prices.mainMenuCars, defaults.prices.mainMenuCars);
        EXPECT_EQ(data.prices.colourFees, defaults.prices.colourFees);
        EXPECT_EQ(data.colours.mainMenuColours, defaults.colours.mainMenuColours);
        EXPECT_EQ(data.storeCars.size(), defaults.storeCars.size());
    }
    std::filesystem::remove_all(root);
}
