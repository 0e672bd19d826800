/*
 * Decides at start whether to offer an update, by comparing the stored latest version with the
 * game's own, and handles the prompt's two buttons. Versions are split into numbers and compared
 * part by part; text that does not parse leads to no prompt. Skipping is stored and silences later
 * starts, while opening the store page only closes the panel.
 */
#include "menu/UpdateManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "progress/Keys.h"

#include <charconv>
#include <vector>

namespace kerbside
{

UpdateManager* UpdateManager::_instance = nullptr;

namespace
{
// Returns false for empty text, an empty piece, a sign, letters or a number too large for long;
// parts may then be half filled.
bool ParseVersion(std::string_view text, std::vector<long>& parts)
{
    parts.clear();
    if (text.empty())
        return false;
    size_t start = 0;
    // Equality is allowed so that a trailing dot, as in "1.", yields an empty last piece and is
    // refused.
    while (start <= text.size())
    {
        const size_t dot = text.find('.', start);
        const std::string_view piece =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        long value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || value < 0)
            return false;
        parts.push_back(value);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return true;
}
} // namespace

UpdateManager* UpdateManager::Instance(engine::Engine& engine)
{
    // A search that finds nothing leaves the pointer null, so the next call searches again.
    if (!_instance)
        _instance = engine.scenes.FindObjectOfType<UpdateManager>(true);
    return _instance;
}

UpdateManager::~UpdateManager()
{
    if (_instance == this)
        _instance = nullptr;
}

void UpdateManager::OnDestroy()
{
    if (_instance == this)
        _instance = nullptr;
}

int UpdateManager::CompareVersions(std::string_view a, std::string_view b)
{
    std::vector<long> pa, pb;
    if (!ParseVersion(a, pa) || !ParseVersion(b, pb))
        return 2;
    // The shorter version is padded with zeros, so "1" against "1.0.2" compares as 1.0.0 and is
    // older.
    const size_t n = std::max(pa.size(), pb.size());
    pa.resize(n, 0);
    pb.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

bool UpdateManager::ShouldPrompt(std::string_view ownVersion, std::string_view latestVersion, int skip)
{
    // Nothing heard yet, a version we cannot read, or one no newer than ours: no prompt.
    return skip == 0 && CompareVersions(latestVersion, ownVersion) == 1;
}

void UpdateManager::Start()
{
    if (!_instance)
        _instance = this;
    const std::string own = gameVersion.empty() ? GetPlatform().Version() : gameVersion;
    const std::string latest = prefs::Get(GetStore(), keys::Version);
    const bool show = ShouldPrompt(own, latest, prefs::Get(GetStore(), keys::Skip, 0));
    // Set either way, so a panel left active in the scene is hidden when there is nothing to
    // offer.
    if (UpdatePanel)
        UpdatePanel->SetActive(show);
    if (show)
        engine::Log::Info("update", "version " + latest + " is out (this is " + own + ")");
}

void UpdateManager::UpdateBtn()
{
    GetPlatform().OpenURL(storePage + GetPlatform().AppIdentifier());
    if (UpdatePanel)
        UpdatePanel->SetActive(false);
}

void UpdateManager::SkipBtn()
{
    prefs::Set(GetStore(), keys::Skip, 1);
    if (UpdatePanel)
        UpdatePanel->SetActive(false);
}

} // namespace kerbside
