#pragma once
// Every key the game keeps in the progress store, with its type. No other code spells a key: it names
// a constant here and reads or writes it through prefs::Get / prefs::Set, each read with its own
// default (callers differ on purpose: "CurrentLevel" is read with 1 almost everywhere, 0 in one place).
//
// Keys are case-sensitive and several differ only in case or a trailing character; they are distinct
// keys with distinct constants ("firsttime", "firstTime", "FirstTime", "FirstTime_"; "Sound", "sound").
// Flags are ints 0/1, except the ad flags and "GiveReward", which are the strings "true"/"false".
#include "engine/store/ProgressStore.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kerbside::keys
{

struct IntKey
{
    std::string_view name;
};
struct FloatKey
{
    std::string_view name;
};
struct StringKey
{
    std::string_view name;
};
/// An int key formed at run time: the word followed by the index ("paint" + 2 is "paint2").
struct IndexedIntKey
{
    std::string_view word;
};

/// The word followed directly by the decimal digits of index, no separator, no leading zeros.
std::string Indexed(IndexedIntKey key, int index);

// ---- Level progress --------------------------------------------------------------------------------
/// Global number of the level to play, 1 to 100; the mode follows from its range.
inline constexpr IntKey CurrentLevel{"CurrentLevel"};
/// Mode number: 1 day, 2 practice ground, 3 night, 4 time, 5 no-hit.
inline constexpr IntKey Mode{"Mode"};
/// Completed-level counter of the day mode.
inline constexpr IntKey DayUnlockedLevels{"DayUnlockedLevels"};
/// Completed-level counter of the night mode, counted within the mode.
inline constexpr IntKey NightUnlockedLevels{"NightUnlockedLevels"};
/// Completed-level counter of the time mode, counted within the mode.
inline constexpr IntKey TimeUnlockedLevels{"TimeUnlockedLevels"};
/// Completed-level counter of the no-hit mode, counted within the mode.
inline constexpr IntKey NoHitUnlockedLevels{"NoHitUnlockedLevels"};
/// Levels unlocked through the main menu's unlock-next-level; the rank shown after a level comes from it.
inline constexpr IntKey UnlockedLevels{"UnlockedLevels"};
/// Progress counter of the gameplay results screens; the garage menu enables that many level buttons.
inline constexpr IntKey LevelClear{"LevelClear"};
/// 1 once the tutorial has been played; while 0, starting a level from the garage opens the tutorial.
inline constexpr IntKey Tutorial{"Tutorial"};

// ---- Wallets ---------------------------------------------------------------------------------------
/// Coin balance: buys cars, paints, rims, sensors and revivals.
inline constexpr IntKey Coins{"Coins"};
/// Gem balance: earned, never spent.
inline constexpr IntKey Gems{"gems"};
/// Balance credited by the daily reward.
inline constexpr IntKey Cash{"Cash"};

// ---- Rank and rewards ------------------------------------------------------------------------------
/// Rank of the last claimed rank reward minus 1: that many reward buttons start disabled.
inline constexpr IntKey RecievedReward{"RecievedReward"};
/// 1 after a rank reward is claimed, 0 when a new rank is announced; nothing reads it.
inline constexpr IntKey PrizeClaimed{"PrizeClaimed"};
/// Decimal tick count (100 ns units since 1 January of year 1, local time) of the last daily-reward claim.
inline constexpr StringKey LastRewardDate{"LastRewardDate"};
/// "true" once the daily reward is due, "false" after a claim; nothing reads it.
inline constexpr StringKey GiveReward{"GiveReward"};

// ---- Garage, cars and their customisation ----------------------------------------------------------
/// Main-menu car choice: 1 the starting car, 2, 3, 4 the cars owned through Tesla, Truck, Prado.
inline constexpr IntKey CarIndex{"CarIndex"};
/// 1 while the temporary car offered in the gameplay scene is in use.
inline constexpr IntKey TempCar{"TempCar"};
/// The temporary car's index, 2 to 4; used instead of CarIndex while TempCar is 1.
inline constexpr IntKey TempCarIndex{"TempCarIndex"};
/// Main-menu paint colour applied to the cars, 1 to 8; 0 once a garage-store paint was applied later,
/// so the car shows its own paint (0 is no colour to the main menu and the level).
inline constexpr IntKey CarColor{"CarColor"};
/// 1 when car 2 is owned.
inline constexpr IntKey Tesla{"Tesla"};
/// 1 when car 3 is owned.
inline constexpr IntKey Truck{"Truck"};
/// 1 when car 4 is owned.
inline constexpr IntKey Prado{"Prado"};
/// Position of the equipped car in the garage store's car list.
inline constexpr IntKey CarEquiped{"CarEquiped"};
/// "paint" + i: 1 when garage paint i is owned; paint 0 is always owned.
inline constexpr IndexedIntKey Paint{"paint"};
/// "Rims" + i: 1 when rim i is owned; rim 0 is always owned.
inline constexpr IndexedIntKey Rims{"Rims"};
/// "Sensors" + i: 1 when sensor i is owned.
inline constexpr IndexedIntKey Sensors{"Sensors"};
/// "firstTime": 1 once the garage store has created the car save files; 0 when one of them is missing.
inline constexpr IntKey FirstTimeStore{"firstTime"};

// ---- Settings --------------------------------------------------------------------------------------
/// Control layout 1, 2 or 3.
inline constexpr IntKey Orientation{"Orientation"};
/// Side of the driving panel: 0 left-hand, 1 right-hand.
inline constexpr IntKey LeftDrive{"LeftDrive"};
/// "Music" as the main menu's switch, 0 off / 1 on. Shares its key with MusicVolume: each overwrites
/// the other, and the store converts between them (see ProgressStore.h).
inline constexpr IntKey MusicSwitch{"Music"};
/// "Music" as the garage's volume slider, 0 to 1. Shares its key with MusicSwitch.
inline constexpr FloatKey MusicVolume{"Music"};
/// "Sound": the main menu's sound-effects switch, 0 off / 1 on. Not the same key as SoundVolume.
inline constexpr IntKey SoundSwitch{"Sound"};
/// "sound": the garage's sound-effects volume, 0 to 1. Not the same key as SoundSwitch.
inline constexpr FloatKey SoundVolume{"sound"};
/// Speed value handed to the follow camera.
inline constexpr FloatKey CameraTurningSpeed{"CameraTurningSpeed"};
/// The car's maximum steering angle, degrees.
inline constexpr FloatKey CarTurningAngle{"CarTurningAngle"};
/// Scale of the on-screen steering wheel.
inline constexpr FloatKey SteeringSize{"SteeringSize"};
/// The driving camera's field of view, degrees.
inline constexpr FloatKey ZoomValue{"ZoomValue"};

// ---- First-run and other flags ---------------------------------------------------------------------
/// "firsttime": shared first-run flag; 0 until the ad settings' first-run defaults are written and the
/// modes panel has been shown once.
inline constexpr IntKey FirstTimeShared{"firsttime"};
/// "FirstTime": 1 until the main menu has once shown the user-data panel.
inline constexpr IntKey FirstTimeUserData{"FirstTime"};
/// "FirstTime_": 1 once the gameplay scene has shown the control-layout choice.
inline constexpr IntKey FirstTimeControls{"FirstTime_"};
/// 1 after the player dismissed the update prompt.
inline constexpr IntKey Skip{"Skip"};
/// The version the update prompt compares with the app's own; the game never writes it.
inline constexpr StringKey Version{"version"};
/// Set to 1 at main-menu start when absent; nothing reads it.
inline constexpr IntKey SudanColor{"SudanColor"};
/// "Guest" when the player skips the user-data panel; nothing reads it.
inline constexpr StringKey UserName{"UserName"};

// ---- Ad placement flags: a placement shows when its flag is "true" or "True" -----------------------
inline constexpr StringKey MainMenu{"MainMenu"};               ///< main-menu banner
inline constexpr StringKey SettingPanel{"SettingPanel"};       ///< settings panel ad
inline constexpr StringKey Store{"Store"};                     ///< garage store ad
inline constexpr StringKey MapSelection{"MapSelection"};       ///< mode and map selection ad
inline constexpr StringKey LevelPanel{"levelPanel"};           ///< level selection ad; nothing writes it
inline constexpr StringKey Loading{"Loading"};                 ///< loading screen ad; nothing writes it
inline constexpr StringKey GameWin{"GameWin"};                 ///< won-level interstitial
inline constexpr StringKey GameFail{"GameFail"};               ///< failed-level interstitial
inline constexpr StringKey GamePause{"GamePause"};             ///< pause panel ad
inline constexpr StringKey ExitPanel{"ExitPanel"};             ///< exit panel ad
inline constexpr StringKey Zenitbanner{"Zenitbanner"};         ///< the first network's banner
inline constexpr StringKey Native_GameWin{"Native_GameWin"};   ///< rectangle on the won-level panel
inline constexpr StringKey Native_GameFail{"Native_GameFail"}; ///< rectangle on the failed-level panel
inline constexpr StringKey Native_Pause{"Native_Pause"};       ///< rectangle on the pause panel
inline constexpr StringKey Native_LevelPanel{
    "Native_LevelPanel"};                                        ///< written "true" in test mode; never read
inline constexpr StringKey Native_MainPanel{"Native_MainPanel"}; ///< main-panel rectangle; nothing writes it
inline constexpr StringKey Native_splash{"Native_splash"};       ///< splash rectangle; nothing writes it
inline constexpr StringKey Native_MapPanel{"Native_MapPanel"};   ///< map-panel rectangle; nothing writes it
inline constexpr StringKey Native_Setting{"Native_Setting"};     ///< settings rectangle; nothing writes it
inline constexpr StringKey Native_Store{"Native_Store"};         ///< store rectangle; nothing writes it
inline constexpr StringKey Native_Level{"Native_Level"};         ///< level rectangle; nothing writes it
inline constexpr StringKey Native_loading{"Native_loading"};     ///< loading rectangle; nothing writes it
inline constexpr StringKey Native_Exit{"Native_Exit"};           ///< exit rectangle; nothing writes it

// ---- Ad unit settings and custom-ad links ----------------------------------------------------------
inline constexpr StringKey APPID{"APPID"};                           ///< first network's app identifier
inline constexpr StringKey Zenitebanner{"Zenitebanner"};             ///< banner ad unit
inline constexpr StringKey Interstitial{"Interstitial"};             ///< general interstitial ad unit
inline constexpr StringKey SplashInterstitial{"SplashInterstitial"}; ///< splash interstitial ad unit
inline constexpr StringKey ZenitRewarded{"ZenitRewarded"};           ///< first network's rewarded ad unit
inline constexpr StringKey ZenitRect{"ZenitRect"};                   ///< first medium-rectangle ad unit
inline constexpr StringKey ZenitRect1{"ZenitRect1"};                 ///< second medium-rectangle ad unit
inline constexpr StringKey Quill{"quill"};                           ///< second network's game setting
inline constexpr StringKey BannerclickURL{"BannerclickURL"}; ///< custom banner's link; nothing writes it
inline constexpr StringKey RectclickURL{"RectclickURL"};     ///< custom rectangle's link; nothing writes it

/// The twelve placement flags that the first run and the remote configuration write, in that order.
inline constexpr std::array<StringKey, 12> PlacementFlags{
    MainMenu,    SettingPanel,   Store,           MapSelection, GameWin,   GameFail,
    Zenitbanner, Native_GameWin, Native_GameFail, Native_Pause, GamePause, ExitPanel};
/// The eight ad unit settings that the first run and the remote configuration write, in that order.
inline constexpr std::array<StringKey, 8> AdUnitSettings{
    APPID, Zenitebanner, Interstitial, SplashInterstitial, ZenitRewarded, ZenitRect, ZenitRect1, Quill};
/// The twenty remote configuration parameters, each stored under its own name: flags, then ad units.
inline constexpr std::array<StringKey, 20> RemoteParameters{
    MainMenu,       SettingPanel,       Store,         MapSelection, GameWin,    GameFail, Zenitbanner,
    Native_GameWin, Native_GameFail,    Native_Pause,  GamePause,    ExitPanel,  APPID,    Zenitebanner,
    Interstitial,   SplashInterstitial, ZenitRewarded, ZenitRect,    ZenitRect1, Quill};

/// One fixed key of the register and its type, for tools that list or check the store.
struct KeyInfo
{
    std::string_view name;
    engine::StoreValueType type;
};
/// Every fixed key above; "Music" appears twice, once per type. Indexed keys are not listed.
std::span<const KeyInfo> Register();
/// The words of the indexed keys: "paint", "Rims", "Sensors".
std::span<const IndexedIntKey> IndexedRegister();

} // namespace kerbside::keys

namespace kerbside::prefs
{

inline int Get(const engine::ProgressStore& store, keys::IntKey key, int defaultValue)
{
    return store.GetInt(key.name, defaultValue);
}
inline float Get(const engine::ProgressStore& store, keys::FloatKey key, float defaultValue)
{
    return store.GetFloat(key.name, defaultValue);
}
/// The game reads strings without a default, which gives "".
inline std::string Get(const engine::ProgressStore& store, keys::StringKey key,
                       std::string_view defaultValue = {})
{
    return store.GetString(key.name, defaultValue);
}
inline int Get(const engine::ProgressStore& store, keys::IndexedIntKey key, int index, int defaultValue)
{
    return store.GetInt(keys::Indexed(key, index), defaultValue);
}

inline void Set(engine::ProgressStore& store, keys::IntKey key, int value)
{
    store.SetInt(key.name, value);
}
// An int key given a float is a bug (it would truncate silently): refuse it at compile time.
void Set(engine::ProgressStore& store, keys::IntKey key, float value) = delete;
void Set(engine::ProgressStore& store, keys::IntKey key, double value) = delete;
inline void Set(engine::ProgressStore& store, keys::FloatKey key, float value)
{
    store.SetFloat(key.name, value);
}
inline void Set(engine::ProgressStore& store, keys::StringKey key, std::string_view value)
{
    store.SetString(key.name, value);
}
inline void Set(engine::ProgressStore& store, keys::IndexedIntKey key, int index, int value)
{
    store.SetInt(keys::Indexed(key, index), value);
}

inline bool Has(const engine::ProgressStore& store, keys::IntKey key)
{
    return store.HasKey(key.name);
}
inline bool Has(const engine::ProgressStore& store, keys::FloatKey key)
{
    return store.HasKey(key.name);
}
inline bool Has(const engine::ProgressStore& store, keys::StringKey key)
{
    return store.HasKey(key.name);
}
inline bool Has(const engine::ProgressStore& store, keys::IndexedIntKey key, int index)
{
    return store.HasKey(keys::Indexed(key, index));
}

} // namespace kerbside::prefs
