#include "CarSaveFixture.h"

#include "engine/render/Material.h"
#include "engine/serialization/RecordWriter.h"
#include "progress/Keys.h"

#include <array>

#include <sys/stat.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using kerbside::CarData;
using kerbside::CarItem;
using kerbside::SaveSystem;

// The values sit in a braced list of bytes, so a constant above 255 doesn't compile instead of
// being cut down silently.
void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}
// Names here are all under 128 bytes, so the length prefix is one byte.
void AppendText(Bytes& out, std::string_view text)
{
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// The file for the fixture's car, record by record.
Bytes ExpectedJeepFile(bool withName)
{
    Bytes b;
    Append(b, {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    Append(b, {0x0C, 2, 0, 0, 0});
    AppendText(b, "kerbside_progress");
    Append(b, {0x05, 1, 0, 0, 0});
    AppendText(b, "CarData");
    // The count has to match the nine names written next, and their order is also the order of the
    // values further down.
    Append(b, {9, 0, 0, 0});
    for (std::string_view name :
         {"CarSpeed", "CarPower", "CarBreak", "CarHandling", "CarName", "Paint", "Rim", "Unlocked", "Sensor"})
        AppendText(b, name);
    Append(b, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    Append(b, {8, 8, 8, 8, 8, 8, 1, 8});
    Append(b, {2, 0, 0, 0});
    // Speed, power, brake and handling from the fixture, 1 to 4, each as four bytes with the
    // lowest first.
    Append(b, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0});
    // A car without a name gets a single byte in place of the whole text record; everything before
    // and after stays the same.
    if (withName)
    {
        Append(b, {0x06, 3, 0, 0, 0});
        AppendText(b, "Jeep");
    }
    else
        Append(b, {0x0A});
    // Paint 2 and rim 1 take four bytes each, unlocked takes one, sensor 4 takes four, and a
    // closing byte ends the file.
    Append(b, {2, 0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 0, 0, 0x0B});
    return b;
}

TEST_F(CarSaveTest, WritesTheRecordSequenceByteForByte)
{
    ASSERT_TRUE(SaveSystem::SaveCarData(*m_car));
    EXPECT_EQ(FileBytes(m_dataDir / "Jeep.kerbside"), ExpectedJeepFile(true));

    // The file name is built from the car's name, so without one only the extension is left.
    m_car->CarName.reset();
    ASSERT_TRUE(SaveSystem::SaveCarData(*m_car));
    EXPECT_EQ(FileBytes(m_dataDir / ".kerbside"), ExpectedJeepFile(false));
}

TEST_F(CarSaveTest, SavingTwiceKeepsTheLengthAndHoldsTheNewerValues)
{
    m_car->SaveData();
    // The changed fields have a fixed width and the name stays the same, so an equal size shows
    // that the second save replaced the first and wasn't appended to it.
    auto first = std::filesystem::file_size(m_dataDir / "Jeep.kerbside");
    m_car->Paint = 4;
    m_car->Unlocked = false;
    m_car->Sensor = 6;
    m_car->SaveData();
    EXPECT_EQ(std::filesystem::file_size(m_dataDir / "Jeep.kerbside"), first);
    std::optional<CarData> data = SaveSystem::LoadData("Jeep");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Paint, 4);
    EXPECT_FALSE(data->Unlocked);
    EXPECT_EQ(data->Sensor, 6);
}

TEST_F(CarSaveTest, LoadRestoresEverySavedFieldAndLeavesPriceAndBody)
{
    m_car->SaveData();
    // A snapshot of the saved fields only; price and body aren't part of it and are checked
    // separately below.
    CarData saved(*m_car);
    // Scene data that differs from the file in every saved field.
    m_car->CarSpeed = m_car->CarPower = m_car->CarBreak = m_car->CarHandling = 90;
    m_car->Paint = 3;
    m_car->Rim = 7;
    m_car->Unlocked = false;
    m_car->Sensor = 0;
    // Shows paint 3 on the body as well, so the colour check after loading passes only if LoadData
    // repaints the car and doesn't merely set the field.
    m_car->ChangeColour(3);

    m_car->LoadData();

    EXPECT_EQ(CarData(*m_car), saved);
    EXPECT_EQ(m_car->Price, 1500);
    EXPECT_EQ(m_car->Body, m_body);
    EXPECT_EQ(m_car->BodyColour(), (engine::Color{1, 0.9215686f, 0.01568628f, 1})); // paint 2 shown
}

TEST_F(CarSaveTest, ChangeColourUsesThePaintTableAndIgnoresOtherIndices)
{
    const engine::Color yellow{1, 0.9215686f, 0.01568628f, 1};
    // The paint reaches the body's material, which is what the renderer draws.
    m_car->BodyMaterial = std::make_shared<engine::Material>("Body", engine::Color::White());
    m_car->ChangeColour(2);
    EXPECT_EQ(m_car->BodyColour(), yellow);
    EXPECT_EQ(m_car->BodyMaterial->color(), yellow);
    for (int index : {5, -1, 100})
    {
        m_car->ChangeColour(index);
        EXPECT_EQ(m_car->BodyColour(), yellow) << index;
        EXPECT_EQ(m_car->BodyMaterial->color(), yellow) << index;
    }
    m_car->ChangeColour(0);
    EXPECT_EQ(m_car->BodyMaterial->color(), engine::Color::Red());
}

TEST_F(CarSaveTest, UnreadableFilesLeaveTheCarAsItIsAndSayWhy)
{
    const std::array<engine::serialization::MemberSchema, 1> otherMembers = {{
        {"Coins", engine::serialization::MemberType::Int32},
    }};
    Bytes foreign;
    ASSERT_TRUE(engine::serialization::EncodeClassRecord(
        {"Wallet", otherMembers}, "Other", std::array<engine::serialization::MemberValue, 1>{5}, foreign));
    Bytes hostileName = ExpectedJeepFile(true);
    Bytes truncated(hostileName.begin(), hostileName.end() - 3);
    // Same length as "Jeep", so the rest of the record stays valid.
    auto jeep = std::search(hostileName.begin(), hostileName.end(), std::begin("Jeep"), std::end("Jeep") - 1);
    std::copy_n("../x", 4, jeep);
    // Another car's record copied over this car's file: taking it would rename the car, and its next
    // save would overwrite the other car's file.
    Bytes otherCar = ExpectedJeepFile(true);
    std::copy_n("Audi", 4,
                std::search(otherCar.begin(), otherCar.end(), std::begin("Jeep"), std::end("Jeep") - 1));

    struct Case
    {
        const char* what;
        std::optional<Bytes> content; ///< nothing: no file
        const char* logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Save File Not Found at "},
        {"foreign root object", foreign, "holds no car record"},
        {"truncated", truncated, "holds no car record"},
        {"empty", Bytes{}, "holds no car record"},
        {"hostile name inside", hostileName, "not a plain file name"},
        {"another car's record", otherCar, "holds the car \"Audi\", not \"Jeep\""},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(m_dataDir / "Jeep.kerbside");
        if (c.content)
            WriteFile(m_dataDir / "Jeep.kerbside", *c.content);
        m_car->Paint = 3;
        m_car->ChangeColour(3);
        CarData before(*m_car);
        engine::LogCapture log;
        m_car->LoadData();
        EXPECT_EQ(CarData(*m_car), before) << c.what;
        EXPECT_EQ(m_car->BodyColour(), engine::Color::Blue()) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
}

TEST_F(CarSaveTest, MissingFileLogsItsPath)
{
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData("Jeep"));
    EXPECT_TRUE(log.Contains("Save File Not Found at " + (m_dataDir / "Jeep.kerbside").string()));
}

TEST_F(CarSaveTest, MissingFileResetsFirstTimeAndReloadsTheScene)
{
    namespace keys = kerbside::keys;
    // Starts at 1 so the reset to 0 is visible; the default of -1 in the read below would reveal a
    // key that had been removed instead.
    m_store->SetInt(keys::FirstTimeStore.name, 1);
    EXPECT_FALSE(m_car->CheckData("Jeep"));
    EXPECT_EQ(m_store->GetInt(keys::FirstTimeStore.name, -1), 0);
    // The reload is only requested here. The current car stays valid until the next frame runs.
    EXPECT_TRUE(m_engine->scenes.HasPendingLoad());

    m_engine->RunFrames(1); // the reload happens
    m_store->SetInt(keys::FirstTimeStore.name, 1);
    // The reload has destroyed the old car, so the pointer must be taken again before use.
    m_car = CarItem::Instance;
    ASSERT_NE(m_car, nullptr);
    m_car->SaveData();
    EXPECT_TRUE(m_car->CheckData("Jeep"));
    EXPECT_EQ(m_store->GetInt(keys::FirstTimeStore.name, -1), 1);
    EXPECT_FALSE(m_engine->scenes.HasPendingLoad());
}

TEST_F(CarSaveTest, StatusIsOwnershipOfAnExistingFile)
{
    EXPECT_FALSE(m_car->GetStatus("Jeep")); // no file: and a reload is asked for
    EXPECT_TRUE(m_engine->scenes.HasPendingLoad());
    // Carries out the requested reload, so the last check of this test sees only requests made
    // after it.
    m_engine->RunFrames(1);
    CarItem& car = *CarItem::Instance;
    car.SaveData();
    EXPECT_TRUE(car.GetStatus("Jeep"));
    // A file that exists but says the car is locked gives false, as a missing one does, but
    // without asking for a reload.
    car.Unlocked = false;
    car.SaveData();
    EXPECT_FALSE(car.GetStatus("Jeep"));
    // An unreadable file counts as not owned, yet it exists, so it must not start a reload either.
    WriteFile(m_dataDir / "Jeep.kerbside", Bytes{1, 2, 3});
    EXPECT_FALSE(car.GetStatus("Jeep"));
    EXPECT_FALSE(m_engine->scenes.HasPendingLoad());
}

TEST_F(CarSaveTest, PublishesTheNewestCarAndClearsItWhenItGoes)
{
    EXPECT_EQ(CarItem::Instance, m_car);
    // Destroys the scene's car, after which m_car must not be used; only the published pointer is
    // looked at.
    m_engine->scenes.UnloadAll();
    EXPECT_EQ(CarItem::Instance, nullptr);
}

TEST_F(CarSaveTest, HostileNamesNeverReachAPath)
{
    using namespace std::string_literals;
    const std::string names[] = {"../escape",   "..",      "a/b",     "/tmp/abs",   "a\\b",
                                 "line\nbreak", "nul\0x"s, "del\x7f", "c1\xC2\x85", std::string(247, 'n')};
    engine::LogCapture log;
    for (const std::string& name : names)
    {
        m_car->CarName = name;
        EXPECT_FALSE(SaveSystem::SaveCarData(*m_car)) << name;
        EXPECT_FALSE(SaveSystem::LoadData(name)) << name;
        EXPECT_FALSE(SaveSystem::DataExists(name)) << name;
    }
    EXPECT_EQ(log.Count("not a plain file name"), 3 * static_cast<int>(std::size(names)));
    EXPECT_FALSE(m_engine->scenes.HasPendingLoad()); // no reload loop over a name that can never be saved
    // Nothing was written anywhere: the data directory is still empty and alone in its parent.
    EXPECT_TRUE(std::filesystem::is_empty(m_dataDir));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_root), std::filesystem::directory_iterator()), 1);
    // A file that names its car "../x" neither renames the car nor sends its next save outside.
    Bytes hostile = ExpectedJeepFile(true);
    std::copy_n("../x", 4,
                std::search(hostile.begin(), hostile.end(), std::begin("Jeep"), std::end("Jeep") - 1));
    WriteFile(m_dataDir / "Jeep.kerbside", hostile);
    m_car->CarName = "Jeep";
    m_car->LoadData();
    m_car->SaveData();
    EXPECT_EQ(m_car->CarName, "Jeep");
    EXPECT_EQ(FileBytes(m_dataDir / "Jeep.kerbside"), ExpectedJeepFile(true));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_root), std::filesystem::directory_iterator()), 1);
    // Plain names with dots, spaces and other scripts are fine.
    for (std::string name : {"Model X.2", "Škoda Fabia", "车"})
        EXPECT_TRUE(SaveSystem::IsSafeCarName(name)) << name;
}
// Whatever stands at a car's path that is not its own regular file (a link to a file outside the
// data directory, a pipe) is neither followed nor written, and a name too long for its file name is
// refused where it is read, at load.
TEST_F(CarSaveTest, LinksPipesAndOverlongNamesAreRefused)
{
    const auto path = m_dataDir / "Jeep.kerbside";
    const auto outside = m_root / "outside.txt";
    WriteFile(outside, {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(outside, path);
    {
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem::SaveCarData(*m_car));
        EXPECT_FALSE(SaveSystem::LoadData("Jeep"));
        EXPECT_EQ(log.Count("is a symbolic link"), 2);
    }
    EXPECT_EQ(FileBytes(outside), (Bytes{'k', 'e', 'e', 'p'})) << "the link's target is untouched";
    EXPECT_TRUE(SaveSystem::DataExists("Jeep"))
        << "something is there: no reload over a file we will not touch";
    EXPECT_FALSE(m_engine->scenes.HasPendingLoad());
    std::filesystem::remove(path);

    // A hard link is a regular file with another name: the save replaces the data directory's name
    // and leaves the other one as it was.
    std::filesystem::create_hard_link(outside, path);
    ASSERT_TRUE(SaveSystem::SaveCarData(*m_car));
    EXPECT_EQ(FileBytes(outside), (Bytes{'k', 'e', 'e', 'p'})) << "the other name is untouched";
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
    EXPECT_TRUE(SaveSystem::LoadData("Jeep"));
    std::filesystem::remove(path);

    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    {
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem::SaveCarData(*m_car));
        EXPECT_FALSE(SaveSystem::LoadData("Jeep"));
        EXPECT_EQ(log.Count("is not a regular file"), 2);
    }
    std::filesystem::remove(path);

    // The longest name that fits saves and loads; a file naming its car one byte longer is refused.
    const std::string longest(SaveSystem::MaxCarNameBytes, 'n');
    m_car->CarName = longest;
    ASSERT_TRUE(SaveSystem::SaveCarData(*m_car));
    ASSERT_TRUE(SaveSystem::LoadData(longest));
    m_car->CarName = longest + "n";
    Bytes overlong;
    ASSERT_TRUE(CarData(*m_car).Encode(overlong));
    WriteFile(path, overlong);
    m_car->CarName = "Jeep";
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData("Jeep"));
    EXPECT_TRUE(log.Contains("not a plain file name"));
}

} // namespace
