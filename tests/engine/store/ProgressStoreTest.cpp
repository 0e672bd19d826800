// What a reader of the store sees: defaults, types, conversions between the numeric types, exact
// floats, distinct keys and the JSON dump.
#include "engine/store/ProgressStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using engine::ProgressStore;
using engine::StoreValueType;

namespace
{

TEST(ProgressStoreReads, AbsentKeysGiveTheCallersDefaultOrZero)
{
    auto store = ProgressStore::InMemory();
    EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 1);
    EXPECT_EQ(store->GetFloat("CarTurningAngle"), 0.f);
    EXPECT_EQ(store->GetFloat("CarTurningAngle", 30.f), 30.f);
    EXPECT_EQ(store->GetString("version"), "");
    EXPECT_EQ(store->GetString("LastRewardDate", "0"), "0");
    // Asked after the reads above, so it also shows that reading with a default does not create
    // the key.
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_FALSE(store->TypeOf("CurrentLevel").has_value());
}

// A key holds one value with one type, and each write replaces both. The float's 0.25 is exact in
// binary, and the read back must match it exactly.
TEST(ProgressStoreReads, AWriteOfAnotherTypeReplacesTheValue)
{
    auto store = ProgressStore::InMemory();
    store->SetInt("Music", 1);
    EXPECT_EQ(store->TypeOf("Music"), StoreValueType::Int);
    store->SetFloat("Music", 0.25f);
    EXPECT_EQ(store->TypeOf("Music"), StoreValueType::Float);
    EXPECT_EQ(store->GetFloat("Music"), 0.25f);
    store->SetString("Music", "loud");
    EXPECT_EQ(store->TypeOf("Music"), StoreValueType::String);
    EXPECT_TRUE(store->HasKey("Music"));
}

// One row of the table below: write stores something under "k", then each getter is called with a
// default that stands out. An expected 7, 7.5 or "d" therefore means that the stored value was not
// converted and the default was given.
struct CrossRead
{
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*write)(ProgressStore&);
    int intRead;            // GetInt with default 7
    float floatRead;        // GetFloat with default 7.5
    const char* stringRead; // GetString with default "d"
};

// A switch stored as int and a volume stored as float can share a key. As an int, a float between
// 0 and 1 reads as 1, so 0.4 and even 0.000001 mean on, while 0 and the negative values tried read
// as 0. Larger ones drop the fraction, 2.7 giving 2, and stop at INT_MAX. Strings and numbers are
// not converted into each other, not even "5".
TEST(ProgressStoreReads, CrossTypeReadsLetTheMusicSwitchAndSliderAgree)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const CrossRead cases[] = {
        {"switch on", [](ProgressStore& s) { s.SetInt("k", 1); }, 1, 1.f, "d"},
        {"switch off", [](ProgressStore& s) { s.SetInt("k", 0); }, 0, 0.f, "d"},
        {"negative int", [](ProgressStore& s) { s.SetInt("k", -3); }, -3, -3.f, "d"},
        {"volume 0.4", [](ProgressStore& s) { s.SetFloat("k", 0.4f); }, 1, 0.4f, "d"},
        {"volume 0", [](ProgressStore& s) { s.SetFloat("k", 0.f); }, 0, 0.f, "d"},
        {"tiny volume", [](ProgressStore& s) { s.SetFloat("k", 1e-6f); }, 1, 1e-6f, "d"},
        {"negative float", [](ProgressStore& s) { s.SetFloat("k", -0.5f); }, 0, -0.5f, "d"},
        {"float truncates", [](ProgressStore& s) { s.SetFloat("k", 2.7f); }, 2, 2.7f, "d"},
        {"huge float", [](ProgressStore& s) { s.SetFloat("k", 1e10f); }, INT_MAX, 1e10f, "d"},
        {"infinity", [](ProgressStore& s) { s.SetFloat("k", std::numeric_limits<float>::infinity()); },
         INT_MAX, inf, "d"},
        {"minus infinity", [](ProgressStore& s) { s.SetFloat("k", -std::numeric_limits<float>::infinity()); },
         0, -inf, "d"},
        {"numeric string", [](ProgressStore& s) { s.SetString("k", "5"); }, 7, 7.5f, "5"},
        {"empty string", [](ProgressStore& s) { s.SetString("k", ""); }, 7, 7.5f, ""},
    };
    for (const CrossRead& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new store for each row, so a type left by the row before cannot influence the reads.
        auto store = ProgressStore::InMemory();
        c.write(*store);
        EXPECT_EQ(store->GetInt("k", 7), c.intRead);
        // Exact comparison is right here: floats come back unchanged, and the ints used are small
        // enough for a float to hold exactly.
        EXPECT_EQ(store->GetFloat("k", 7.5f), c.floatRead);
        EXPECT_EQ(store->GetString("k", "d"), c.stringRead);
    }
}

TEST(ProgressStoreReads, NaNIsKeptAndReadsAsOffForTheSwitch)
{
    auto store = ProgressStore::InMemory();
    store->SetFloat("k", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store->GetFloat("k", 1.f)));
    // The key exists, so the default 7 does not apply. NaN has no int value and casting it would
    // be undefined behaviour, so it needs a rule of its own, which is 0.
    EXPECT_EQ(store->GetInt("k", 7), 0);
}

// All four keys are written before the first is read. If two of them were treated as one, the
// later write would show: "firsttime" holds 10 and would read 11 after "firstTime" was written.
TEST(ProgressStoreReads, KeysDifferingInCaseOrATrailingCharacterAreDistinct)
{
    auto store = ProgressStore::InMemory();
    const std::vector<std::string> family = {"firsttime", "firstTime", "FirstTime", "FirstTime_"};
    for (std::size_t i = 0; i < family.size(); ++i)
        store->SetInt(family[i], static_cast<int>(i) + 10);
    for (std::size_t i = 0; i < family.size(); ++i)
        EXPECT_EQ(store->GetInt(family[i]), static_cast<int>(i) + 10) << family[i];
    EXPECT_FALSE(store->HasKey("FIRSTTIME"));
    // A trailing space makes another key too; names are not trimmed.
    EXPECT_FALSE(store->HasKey("firsttime "));

    store->SetInt("Sound", 1);
    store->SetFloat("sound", 0.3f);
    EXPECT_EQ(store->TypeOf("Sound"), StoreValueType::Int);
    EXPECT_EQ(store->GetInt("Sound"), 1);
    EXPECT_EQ(store->GetFloat("sound"), 0.3f);
}

TEST(ProgressStoreDump, ListsEveryKeySortedAndRoundTripsThroughJson)
{
    auto store = ProgressStore::InMemory();
    store->SetInt("Coins", 10000);
    store->SetFloat("Music", 0.4f);
    store->SetString("APPID", "ca-app \"quoted\" \xc3\xa9");
    store->SetInt("gems", INT_MIN);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    // nlohmann's dump() throws on invalid UTF-8 unless told to replace or ignore it. The check at
    // the end asks for the type alone and leaves open how the bytes are shown.
    store->SetString("broken", "\xff\xfe"); // not UTF-8: the dump must still be produced

    const std::string text = store->DumpJson();
    // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them itself
    // and would hide a dump that was not sorted.
    const auto inFileOrder = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : inFileOrder.items())
        keys.push_back(key);
    // The order is by bytes, so capitals come before small letters and "Music" stands before
    // "broken".
    EXPECT_EQ(keys, (std::vector<std::string>{"APPID", "Coins", "Music", "broken", "gems", "inf", "nan"}));

    const auto dump = nlohmann::json::parse(text);

    EXPECT_EQ(dump["Coins"], (nlohmann::json{{"type", "int"}, {"value", 10000}}));
    EXPECT_EQ(dump["gems"]["value"].get<int>(), INT_MIN);
    EXPECT_EQ(dump["Music"]["type"], "float");
    EXPECT_EQ(dump["Music"]["value"].get<float>(), 0.4f);
    // Looked up in the raw text because both spellings parse to the same float and the parsed dump
    // could not tell them apart.
    EXPECT_NE(text.find("\"value\":0.4}"), std::string::npos)
        << text; // shortest form, not 0.4000000059604645
    EXPECT_EQ(dump["APPID"], (nlohmann::json{{"type", "string"}, {"value", "ca-app \"quoted\" \xc3\xa9"}}));
    // JSON has no numbers for NaN and the infinities, so the dump writes them as strings beside
    // the type.
    EXPECT_EQ(dump["nan"]["value"], "NaN");
    EXPECT_EQ(dump["inf"]["value"], "-Infinity");
    EXPECT_EQ(dump["broken"]["type"], "string");
}

TEST(ProgressStoreDump, EmptyStoreIsAnEmptyObject)
{
    EXPECT_EQ(ProgressStore::InMemory()->DumpJson(), "{}");
}

} // namespace
