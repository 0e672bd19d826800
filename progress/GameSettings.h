#pragma once
// The game's settings: the values a publisher changes without touching code (links, share text, the
// version the update prompt compares with, ad identifiers, the remote-configuration address, the
// analytics endpoint, the splash length). They ship in assets/settings.json; a file named by the
// environment variable KERBSIDE_SETTINGS, when set, is read on top and overrides the entries it has.
//
//   const kerbside::GameSettings& s = kerbside::Settings();
//   platform.OpenURL(s.storePage + platform.AppIdentifier());
//
// The app loads them once at start (LoadGameSettings); until then, and for any entry a file lacks or
// gets wrong, Settings() holds the values below: empty texts, which callers treat as "not set" (no
// link opened, no fetch made). A wrong entry is logged as "file: field: reason" and the value it
// would have replaced stands. Main thread only, like the rest of the game; read, never written, by
// the behaviours.
#include "engine/platform/Platform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kerbside
{

/// How one of our local ad networks behaves ("first_network", "second_network" under "ads"), so a
/// demo or a test can force each path: no network, slow fills, no fill, short videos.
struct AdNetworkBehaviour
{
    bool present = true;           ///< false: it never starts and never fills ("present")
    float loadDelaySeconds = 1.0f; ///< real seconds from a request to its fill ("load_delay_seconds"), 0..60
    float noFillRate = 0.0f;       ///< share of requests that find no ad, 0..1 ("no_fill_rate")
    float videoSeconds = 5.0f;     ///< length of a rewarded video, real seconds ("video_seconds"), 0..120
};

/// Ad identifiers of the two ad networks ("ads" in the file).
struct AdSettings
{
    std::string appId;                ///< first network's app identifier ("app_id")
    std::string banner;               ///< banner ad unit ("banner")
    std::string rectangle;            ///< medium rectangle at the Native1 position ("rectangle")
    std::string rectangle1;           ///< medium rectangle at the Native2 position ("rectangle1")
    std::string interstitial;         ///< general interstitial ("interstitial")
    std::string splashInterstitial;   ///< splash interstitial ("splash_interstitial")
    std::string rewarded;             ///< rewarded video ("rewarded")
    std::string secondNetworkGame;    ///< second network's game setting ("second_network_game")
    std::string levelBanner;          ///< the banner a level makes afresh when it starts ("level_banner")
    std::string levelRectangle1;      ///< the rectangle at Native2 a level makes afresh ("level_rectangle1")
    bool testMode = false;            ///< the networks' test identifiers and every placement on ("test_mode")
    AdNetworkBehaviour firstNetwork;  ///< ("first_network")
    AdNetworkBehaviour secondNetwork; ///< ("second_network")
};

struct GameSettings
{
    std::string storePage;         ///< store-page address; the app's identifier is appended ("store_page")
    std::string moreGames;         ///< the maker's other games ("more_games")
    std::string shareTitle;        ///< title handed to the share facility ("share_title")
    std::string shareText;         ///< text shared with the link ("share_text")
    std::string version;           ///< the game's published version, for the update prompt ("version")
    AdSettings ads;                ///< ("ads")
    std::string remoteConfigUrl;   ///< where the remote ad settings are fetched from ("remote_config_url")
    std::string analyticsEndpoint; ///< where analytics events are sent on; empty keeps them local
                                   ///< ("analytics_endpoint")
    float splashSeconds =
        5.0f; ///< seconds the splash shows before the main menu loads ("splash_seconds"), 0..60
};

/// One problem found in a settings file.
struct SettingsProblem
{
    std::string file;
    std::string field; ///< dotted path, "ads.banner"; empty for the whole file
    std::string reason;
};

/// Reads one settings file over `base`: every well-formed entry replaces base's value, every other
/// one is reported (and logged) and leaves base's value. A missing or unreadable file is a problem
/// too, and returns base unchanged.
GameSettings ReadSettingsFile(const std::filesystem::path& file, const GameSettings& base,
                              std::vector<SettingsProblem>* problems = nullptr);

/// The game's identity on a device: its store identifier and name.
inline constexpr const char* kAppIdentifier = "com.kerbside.parking";
inline constexpr const char* kProductName = "Kerbside";
/// The version a build reports until the settings name the published one.
inline constexpr const char* kBuildVersion = "0.1.0";

/// The identity the platform reports: the constants above, with the settings' version when they
/// have one.
engine::AppInfo GameAppInfo();

/// Loads assets/settings.json from the given assets folder, then $KERBSIDE_SETTINGS if set, and
/// makes the result the game's settings. Returns the problems found (also logged).
std::vector<SettingsProblem> LoadGameSettings(const std::filesystem::path& assetsDirectory);

/// The game's settings.
const GameSettings& Settings();
/// Replaces the game's settings (for tests and tools that want their own).
void UseSettings(GameSettings settings);

/// The file name of the shipped settings inside the assets folder.
inline constexpr const char* kSettingsFileName = "settings.json";

} // namespace kerbside
