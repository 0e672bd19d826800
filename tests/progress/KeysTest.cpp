// The key register: run-time keys are formed as stored, the register holds no accidental duplicate,
// and the typed accessors reach the right key with the right type.
#include "progress/Keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace keys = kerbside::keys;
namespace prefs = kerbside::prefs;
using engine::ProgressStore;
using engine::StoreValueType;

namespace
{

TEST(Keys, IndexedKeysAreTheWordFollowedByTheDigits)
{
    struct Case
    {
        keys::IndexedIntKey key;
        int index;
        const char* expected;
    };
    // The number follows as plain digits with no padding, and the case of the word is kept: paint
    // but Rims.
    const Case cases[] = {
        {keys::Paint, 0, "paint0"}, {keys::Paint, 2, "paint2"},     {keys::Paint, 10, "paint10"},
        {keys::Rims, 3, "Rims3"},   {keys::Sensors, 2, "Sensors2"}, {keys::Sensors, 120, "Sensors120"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::Indexed(c.key, c.index), c.expected);

    auto store = ProgressStore::InMemory();
    // With an indexed key the third argument is the index and the fourth the value, so this stores
    // 1 under paint10.
    prefs::Set(*store, keys::Paint, 10, 1);
    EXPECT_EQ(store->GetInt("paint10"), 1);
    EXPECT_FALSE(store->HasKey("paint1"));
    EXPECT_FALSE(prefs::Has(*store, keys::Paint, 1));
    EXPECT_EQ(prefs::Get(*store, keys::Paint, 10, 0), 1);
}

TEST(Keys, EveryNameIsRegisteredOnceExceptMusicWhichHasBothTypes)
{
    // Types are gathered per name, so a name may come again with another type; the same pair twice
    // makes insert fail.
    std::map<std::string_view, std::set<StoreValueType>> seen;
    for (const keys::KeyInfo& info : keys::Register())
    {
        EXPECT_FALSE(info.name.empty());
        EXPECT_TRUE(seen[info.name].insert(info.type).second) << info.name << " is listed twice";
    }
    for (const auto& [name, types] : seen)
    {
        if (name == "Music")
            EXPECT_EQ(types, (std::set{StoreValueType::Int, StoreValueType::Float}));
        else
            EXPECT_EQ(types.size(), 1u) << name;
    }
    // Case and spelling are part of a key, so the forms of firsttime are separate entries, and
    // none may be merged or corrected.
    for (const char* name : {"firsttime", "firstTime", "FirstTime", "FirstTime_", "Sound", "sound", "gems",
                             "version", "levelPanel", "quill", "RecievedReward", "CarEquiped"})
        EXPECT_TRUE(seen.contains(name)) << name;

    // Indexed words must not be mistaken for fixed keys or collide with each other.
    std::set<std::string_view> words;
    for (const keys::IndexedIntKey& key : keys::IndexedRegister())
    {
        EXPECT_TRUE(words.insert(key.word).second);
        EXPECT_FALSE(seen.contains(key.word)) << key.word;
    }
}

TEST(Keys, RemoteParametersAreThePlacementFlagsThenTheAdUnits)
{
    // One index runs through both loops, so the ad units must begin right where the flags end.
    std::size_t i = 0;
    for (const keys::StringKey& flag : keys::PlacementFlags)
        EXPECT_EQ(keys::RemoteParameters[i++].name, flag.name);
    for (const keys::StringKey& unit : keys::AdUnitSettings)
        EXPECT_EQ(keys::RemoteParameters[i++].name, unit.name);
}

TEST(Keys, TheMusicSwitchAndTheVolumeSliderAgreeThroughOneKey)
{
    // Both accessors use the key Music, one as an int and one as a float. A volume of 0.4 must
    // read as on, where plain truncation would give 0. Each default passed differs from the value
    // expected, so a missing key cannot pass.
    auto store = ProgressStore::InMemory();
    prefs::Set(*store, keys::MusicSwitch, 1);
    EXPECT_EQ(prefs::Get(*store, keys::MusicVolume, 0.f), 1.f);
    prefs::Set(*store, keys::MusicVolume, 0.4f);
    EXPECT_EQ(prefs::Get(*store, keys::MusicSwitch, 0), 1);
    prefs::Set(*store, keys::MusicVolume, 0.f);
    EXPECT_EQ(prefs::Get(*store, keys::MusicSwitch, 1), 0);

    // "Sound" and "sound" are two keys: the switch never moves the slider.
    prefs::Set(*store, keys::SoundSwitch, 0);
    prefs::Set(*store, keys::SoundVolume, 0.7f);
    EXPECT_EQ(prefs::Get(*store, keys::SoundSwitch, 1), 0);
    EXPECT_EQ(prefs::Get(*store, keys::SoundVolume, 0.f), 0.7f);
}

// A call that does not compile makes the concept false instead of breaking the build, which lets
// the refusals be asserted below.
template <typename Value>
concept CanSetAnIntKey = requires(ProgressStore& store, Value value)
{
    prefs::Set(store, keys::Coins, value);
};
static_assert(CanSetAnIntKey<int>);
static_assert(!CanSetAnIntKey<float>, "a float written to an int key would truncate silently");
static_assert(!CanSetAnIntKey<double>);

} // namespace
