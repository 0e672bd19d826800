/*
 * Builds the settings in layers: built-in defaults, then the shipped JSON file, then an optional
 * override file. ReadSettingsFile checks and parses one file, and a Reader walks the document,
 * writing each valid entry straight into a copy of the base and reporting the others.
 * LoadGameSettings stores the outcome in one global object, which Settings hands out by reference.
 * Nothing here locks that object, so loading or replacing it must not overlap with reads from
 * another thread.
 */
#include "progress/GameSettings.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kerbside
{
namespace
{

using nlohmann::json;

constexpr std::string_view kLogTag = "settings";
// A settings file is a few hundred bytes; a huge one is a wrong file, not settings.
constexpr std::uintmax_t kMaxSettingsFileBytes = 256u * 1024u;
// Texts are addresses and a sentence or two; a very long one is a pasting accident.
constexpr size_t kMaxTextLength = 2048;
// Keep these limits whole: Seconds casts them to int for its message, so a limit of 60.5 would be
// reported as 60.
constexpr float kMaxSplashSeconds = 60.0f;
constexpr float kMaxAdLoadSeconds = 60.0f;
constexpr float kMaxVideoSeconds = 120.0f;

GameSettings g_settings;

// Applies one parsed document to a settings object. Each checker takes the value, its dotted field
// name and the target, and writes the target only once the value has passed, so a refused entry
// leaves what the earlier layer put there. One bad entry doesn't stop the rest from being read.
class Reader
{
public:
    Reader(const std::filesystem::path& file, std::vector<SettingsProblem>* problems)
        : m_file(file.string()), m_problems(problems)
    {
    }

    // An empty field means the problem concerns the whole file, and the log line then drops both
    // the field and the closing remark about the default.
    void Problem(std::string field, std::string reason)
    {
        engine::Log::Warning(kLogTag, m_file + ": " + (field.empty() ? "" : field + ": ") + reason +
                                          (field.empty() ? "" : "; the default stands"));
        // The strings are moved from here, so this has to stay after the log line that uses them.
        if (m_problems)
            m_problems->push_back({m_file, std::move(field), std::move(reason)});
    }

    void Text(const json& value, const std::string& field, std::string& out)
    {
        if (!value.is_string())
            return Problem(field, "must be a text");
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() > kMaxTextLength)
            return Problem(field, "is longer than " + std::to_string(kMaxTextLength) + " characters");
        out = text;
    }

    // Addresses are opened or fetched: only the web's two schemes, so a setting cannot point the game
    // at a local file or another program. Empty means "not set".
    void Address(const json& value, const std::string& field, std::string& out)
    {
        // Starts as the current value, so when Text refuses the entry the two are still equal and
        // the next test returns without reporting it twice.
        std::string text = out;
        Text(value, field, text);
        if (text == out)
            return;
        if (!text.empty() && text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
            return Problem(field, "must start with http:// or https://");
        out = text;
    }

    void Flag(const json& value, const std::string& field, bool& out)
    {
        if (!value.is_boolean())
            return Problem(field, "must be true or false");
        out = value.get<bool>();
    }

    void Seconds(const json& value, const std::string& field, float& out, float max)
    {
        // Accepts whole and fractional JSON numbers alike, so 5 and 5.0 both pass; a quoted "5"
        // does not.
        if (!value.is_number())
            return Problem(field, "must be a number of seconds");
        const double d = value.get<double>();
        // The range is tested on the double, before narrowing to float. Both ends are allowed:
        // with a limit of 60, 60 passes and 60.5 is refused.
        if (!std::isfinite(d) || d < 0.0 || d > max)
            return Problem(field,
                           "must be between 0 and " + std::to_string(static_cast<int>(max)) + " seconds");
        out = static_cast<float>(d);
    }

    void Share(const json& value, const std::string& field, float& out)
    {
        if (!value.is_number())
            return Problem(field, "must be a number from 0 to 1");
        const double d = value.get<double>();
        if (!std::isfinite(d) || d < 0.0 || d > 1.0)
            return Problem(field, "must be a number from 0 to 1");
        out = static_cast<float>(d);
    }

    void Network(const json& value, const std::string& field, AdNetworkBehaviour& network)
    {
        if (!value.is_object())
            return Problem(field, "must be an object");
        // Fields are applied one at a time, so a refused video_seconds doesn't undo a valid
        // present beside it.
        for (const auto& [key, item] : value.items())
        {
            // Names nest as the objects do, giving for example "ads.first_network.no_fill_rate" in
            // a report.
            const std::string name = field + "." + key;
            if (key == "present")
                Flag(item, name, network.present);
            else if (key == "load_delay_seconds")
                Seconds(item, name, network.loadDelaySeconds, kMaxAdLoadSeconds);
            else if (key == "no_fill_rate")
                Share(item, name, network.noFillRate);
            else if (key == "video_seconds")
                Seconds(item, name, network.videoSeconds, kMaxVideoSeconds);
            else
                Problem(name, "unknown field");
        }
    }

    void Ads(const json& value, AdSettings& ads)
    {
        if (!value.is_object())
            return Problem("ads", "must be an object");
        for (const auto& [key, item] : value.items())
        {
            const std::string field = "ads." + key;
            if (key == "app_id")
                Text(item, field, ads.appId);
            else if (key == "banner")
                Text(item, field, ads.banner);
            else if (key == "rectangle")
                Text(item, field, ads.rectangle);
            else if (key == "rectangle1")
                Text(item, field, ads.rectangle1);
            else if (key == "interstitial")
                Text(item, field, ads.interstitial);
            else if (key == "splash_interstitial")
                Text(item, field, ads.splashInterstitial);
            else if (key == "rewarded")
                Text(item, field, ads.rewarded);
            else if (key == "second_network_game")
                Text(item, field, ads.secondNetworkGame);
            else if (key == "level_banner")
                Text(item, field, ads.levelBanner);
            else if (key == "level_rectangle1")
                Text(item, field, ads.levelRectangle1);
            else if (key == "test_mode")
                Flag(item, field, ads.testMode);
            else if (key == "first_network")
                Network(item, field, ads.firstNetwork);
            else if (key == "second_network")
                Network(item, field, ads.secondNetwork);
            else
                Problem(field, "unknown field");
        }
    }

    void Document(const json& doc, GameSettings& s)
    {
        if (!doc.is_object())
            return Problem("", "must hold one object of settings");
        // The JSON library's default object type keeps its keys sorted, so problems come out in
        // key order, not in the order of the file.
        for (const auto& [key, item] : doc.items())
        {
            if (key == "store_page")
                Address(item, key, s.storePage);
            else if (key == "more_games")
                Address(item, key, s.moreGames);
            else if (key == "share_title")
                Text(item, key, s.shareTitle);
            else if (key == "share_text")
                Text(item, key, s.shareText);
            else if (key == "version")
                Text(item, key, s.version);
            else if (key == "ads")
                Ads(item, s.ads);
            else if (key == "remote_config_url")
                Address(item, key, s.remoteConfigUrl);
            else if (key == "analytics_endpoint")
                Address(item, key, s.analyticsEndpoint);
            else if (key == "splash_seconds")
                Seconds(item, key, s.splashSeconds, kMaxSplashSeconds);
            else
                Problem(key, "unknown field");
        }
    }

private:
    std::string m_file;
    // Not owned and may be null, in which case problems are only logged; a list that is given must
    // outlive the reader.
    std::vector<SettingsProblem>* m_problems;
};

} // namespace

GameSettings ReadSettingsFile(const std::filesystem::path& file, const GameSettings& base,
                              std::vector<SettingsProblem>* problems)
{
    Reader reader(file, problems);
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec)
    {
        reader.Problem("", "cannot be read (" + ec.message() + "); the defaults stand");
        return base;
    }
    // Tested before the content is loaded, so an oversized file never reaches memory or the
    // parser.
    if (bytes > kMaxSettingsFileBytes)
    {
        reader.Problem("", "is too large to be a settings file; the defaults stand");
        return base;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which the next test catches.
    json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
    {
        reader.Problem("", "is not valid JSON; the defaults stand");
        return base;
    }
    // Working on a copy leaves the caller's base untouched and lets absent entries keep its
    // values.
    GameSettings result = base;
    reader.Document(doc, result);
    return result;
}

std::vector<SettingsProblem> LoadGameSettings(const std::filesystem::path& assetsDirectory)
{
    std::vector<SettingsProblem> problems;
    // Starts from fresh defaults, not from the settings in force, so a second load doesn't inherit
    // entries that have since left the file.
    GameSettings settings = ReadSettingsFile(assetsDirectory / kSettingsFileName, GameSettings{}, &problems);
    // The first result is the base here: if the shipped file sets splash_seconds to 8 and the
    // override sets only version, 8 stays. A variable that is set but empty counts as unset.
    if (const char* overrideFile = std::getenv("KERBSIDE_SETTINGS"); overrideFile && *overrideFile)
        settings = ReadSettingsFile(overrideFile, settings, &problems);
    g_settings = std::move(settings);
    return problems;
}

const GameSettings& Settings()
{
    return g_settings;
}

void UseSettings(GameSettings settings)
{
    // Assigned in place, so a reference from Settings() stays valid and sees the new values, but a
    // pointer taken into one of the old texts may not survive.
    g_settings = std::move(settings);
}

engine::AppInfo GameAppInfo()
{
    engine::AppInfo info;
    info.identifier = kAppIdentifier;
    info.productName = kProductName;
    // Read at the time of the call, so an AppInfo made before the settings are loaded carries the
    // build version and isn't updated later.
    info.version = Settings().version.empty() ? kBuildVersion : Settings().version;
    return info;
}

} // namespace kerbside
