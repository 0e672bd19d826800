#pragma once
// Button targets of the menu and level scenes that only tell the ad placement where the player
// went: back to driving (Resume) or away from a screen (Home). Both hide the banners.
#include "engine/core/Behaviour.h"

namespace kerbside
{

class BackButtons : public engine::Behaviour
{
public:
    /// The scene's back buttons, set on creation, cleared when they go.
    static inline BackButtons* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// The ad placement's Resume: rectangle 1 and the banner hidden.
    void Resume();
    /// The ad placement's Home: the banner and rectangle 1 hidden.
    void Home();
    /// A button target that does nothing.
    void MenuBack() {}
};

} // namespace kerbside
