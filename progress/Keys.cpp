/*
 * Forms the names of numbered keys and lists the fixed keys with their store types. The helpers
 * turn each typed constant from the header into a KeyInfo at compile time, so a listed type
 * follows from the constant's own type. Both lists are handed out as spans over static arrays,
 * which stay valid for the whole run and need no freeing.
 */
#include "progress/Keys.h"

namespace kerbside::keys
{

std::string Indexed(IndexedIntKey key, int index)
{
    // The word is only a view, so it is copied into a string that can grow; Sensors with 12 gives
    // "Sensors12".
    std::string name(key.word);
    name += std::to_string(index);
    return name;
}

namespace
{
using engine::StoreValueType;
// Takes only an IntKey, so listing a float or string constant through it fails to compile.
constexpr KeyInfo Int(IntKey key)
{
    return {key.name, StoreValueType::Int};
}
constexpr KeyInfo Float(FloatKey key)
{
    return {key.name, StoreValueType::Float};
}
constexpr KeyInfo String(StringKey key)
{
    return {key.name, StoreValueType::String};
}

// Kept by hand: a fixed key added to the header is missing from the register until it gets a line
// here.
constexpr KeyInfo kRegister[] = {
    Int(CurrentLevel),
    Int(Mode),
    Int(DayUnlockedLevels),
    Int(NightUnlockedLevels),
    Int(TimeUnlockedLevels),
    Int(NoHitUnlockedLevels),
    Int(UnlockedLevels),
    Int(LevelClear),
    Int(Tutorial),

    Int(Coins),
    Int(Gems),
    Int(Cash),

    Int(RecievedReward),
    Int(PrizeClaimed),
    String(LastRewardDate),
    String(GiveReward),

    Int(CarIndex),
    Int(TempCar),
    Int(TempCarIndex),
    Int(CarColor),
    Int(Tesla),
    Int(Truck),
    Int(Prado),
    Int(CarEquiped),
    Int(FirstTimeStore),

    Int(Orientation),
    Int(LeftDrive),
    Int(MusicSwitch),
    Float(MusicVolume),
    Int(SoundSwitch),
    Float(SoundVolume),
    Float(CameraTurningSpeed),
    Float(CarTurningAngle),
    Float(SteeringSize),
    Float(ZoomValue),

    Int(FirstTimeShared),
    Int(FirstTimeUserData),
    Int(FirstTimeControls),
    Int(Skip),
    String(Version),
    Int(SudanColor),
    String(UserName),

    String(MainMenu),
    String(SettingPanel),
    String(Store),
    String(MapSelection),
    String(LevelPanel),
    String(Loading),
    String(GameWin),
    String(GameFail),
    String(GamePause),
    String(ExitPanel),
    String(Zenitbanner),
    String(Native_GameWin),
    String(Native_GameFail),
    String(Native_Pause),
    String(Native_LevelPanel),
    String(Native_MainPanel),
    String(Native_splash),
    String(Native_MapPanel),
    String(Native_Setting),
    String(Native_Store),
    String(Native_Level),
    String(Native_loading),
    String(Native_Exit),

    String(APPID),
    String(Zenitebanner),
    String(Interstitial),
    String(SplashInterstitial),
    String(ZenitRewarded),
    String(ZenitRect),
    String(ZenitRect1),
    String(Quill),
    String(BannerclickURL),
    String(RectclickURL),
};

// Words only, since the indices are chosen at run time; a tool has to add each index through
// Indexed to get a real key.
constexpr IndexedIntKey kIndexed[] = {Paint, Rims, Sensors};
} // namespace

std::span<const KeyInfo> Register()
{
    return kRegister;
}
std::span<const IndexedIntKey> IndexedRegister()
{
    return kIndexed;
}

} // namespace kerbside::keys
