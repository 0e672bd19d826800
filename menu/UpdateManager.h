#pragma once
// The update prompt: offered when the latest published version (stored as "version" when a fetched
// remote configuration names one) is newer than the game's own, until the player skips it for good. A game
// that is current, or that has not heard of a newer version, is left alone.
#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class UpdateManager : public engine::Behaviour
{
public:
    /// The recorded prompt, or the first one found in the loaded scene.
    static UpdateManager* Instance(engine::Engine& engine);

    engine::GameObject* UpdatePanel = nullptr;
    std::string storePage;   ///< the store-page address; the app's identifier is appended
    std::string gameVersion; ///< the game's own version; the platform's when empty

    ~UpdateManager() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateBtn();
    void SkipBtn();

    /// Whether the prompt should show for these versions and the skip flag.
    static bool ShouldPrompt(std::string_view ownVersion, std::string_view latestVersion, int skip);
    /// -1, 0 or 1 as a is older, the same as or newer than b, comparing dotted numbers ("1.10" > "1.9",
    /// "1.0" == "1"); nullopt-like 2 when either is not a dotted number.
    static int CompareVersions(std::string_view a, std::string_view b);

private:
    static UpdateManager* _instance;
};

} // namespace kerbside
