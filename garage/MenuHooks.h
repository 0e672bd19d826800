#pragma once
// How the garages talk to the player. The main menu's pop-up and coin label and the garage menu's
// message line belong to the menu controllers, which build on the garages; so the garages only know
// these small interfaces. A menu controller installs itself when its object is created and
// uninstalls when it goes; until then the calls do nothing. The last text each garage sent is also
// kept on the garage behaviour itself (LastMessage()), so it can be read without a menu.
//
// Who installs what:
//   IMainMenuHooks     the main menu controller (MainManager, menu/). The interface is declared in
//                      progress/ProgressHooks.h, because the ranks in progress/ use it too; there is
//                      one installed object, reached from here or from there alike.
//   IGarageMenuHooks   the garage menu controller (MenuManager, menu/)
#include "progress/ProgressHooks.h"

#include <string_view>

namespace kerbside
{

/// The garage menu's message line and its customisation operations (MenuManager).
class IGarageMenuHooks
{
public:
    virtual ~IGarageMenuHooks() = default;
    /// Shows the text on the message line for two seconds.
    virtual void ShowMessage(std::string_view msg) { (void)msg; }
    /// Applies sensor i (0 or 1) to the car on display.
    virtual void Sensor(int i) { (void)i; }
};

/// The installed menu hooks; a do-nothing default while no menu is installed.
class MenuHooks
{
public:
    static IMainMenuHooks& MainMenu();
    static IGarageMenuHooks& GarageMenu();
    /// Installs the main menu's hooks; null puts the do-nothing default back.
    static void InstallMainMenu(IMainMenuHooks* hooks);
    /// Installs the garage menu's hooks; null puts the do-nothing default back.
    static void InstallGarageMenu(IGarageMenuHooks* hooks);
    /// Uninstalls these hooks if they are the installed ones (for a menu going away).
    static void Uninstall(const IMainMenuHooks* hooks);
    static void Uninstall(const IGarageMenuHooks* hooks);
};

} // namespace kerbside
