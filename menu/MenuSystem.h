#pragma once
// The screen stack of a menu scene: every screen by name, and the history of shown screens whose top
// is the current one. Showing a screen pushes it and hides the one before; going back pops and
// shows the one below.
//
//   MenuScreen* store = menus.GetScreen("StoreScreen");
//   menus.ShowScreen(store);  // store shown, the previous screen hidden
//   menus.GoBack(0.5f);       // store hidden, the previous screen shown again
//
// Registration happens on creation: every screen must be active when the scene loads (an inactive
// one is not found). Before the first frame every screen but the current one is deactivated.
#include "engine/core/Behaviour.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside
{

class MenuScreen;

class MenuSystem : public engine::Behaviour
{
public:
    /// Warning logged when a screen to show is missing (none given, or going back past the bottom).
    static constexpr std::string_view kNullScreenWarning = "Attempting to show null Menu Screen";

    /// Screens by their object's name; a later screen of the same name replaces the earlier one.
    std::map<std::string, MenuScreen*, std::less<>> screens;
    /// Shown screens, bottom first; the back is the current screen.
    std::vector<MenuScreen*> screenHistory;

    void Awake() override;
    void Start() override;

    /// The top of the history, or null when it is empty.
    MenuScreen* CurrentScreen() const { return screenHistory.empty() ? nullptr : screenHistory.back(); }
    /// The screen registered under name; null (and a log line) for a name that is not registered.
    MenuScreen* GetScreen(std::string_view name) const;
    /// Pushes and shows screen, then hides the screen that was current. Null logs the warning.
    void ShowScreen(MenuScreen* screen);
    /// Pops the current screen and shows the one below; fade is accepted and not used. Past the
    /// bottom it logs the warning and leaves the popped screen visible; on an empty history it does
    /// nothing.
    void GoBack(float fade);
    /// Hides the current screen and empties the history.
    void ExitAll();
};

} // namespace kerbside
