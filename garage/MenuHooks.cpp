#include "garage/MenuHooks.h"

namespace kerbside
{
namespace
{
IGarageMenuHooks g_noGarageMenu;
IGarageMenuHooks* g_garageMenu = nullptr;
} // namespace

// The main menu's hooks are kept in one place for the garages and the ranks alike.
IMainMenuHooks& MenuHooks::MainMenu()
{
    return ProgressHooks::MainMenu();
}

IGarageMenuHooks& MenuHooks::GarageMenu()
{
    return g_garageMenu ? *g_garageMenu : g_noGarageMenu;
}

void MenuHooks::InstallMainMenu(IMainMenuHooks* hooks)
{
    ProgressHooks::InstallMainMenu(hooks);
}

void MenuHooks::InstallGarageMenu(IGarageMenuHooks* hooks)
{
    g_garageMenu = hooks;
}

// A menu of a newly loaded scene may install itself before the old one's object goes, so a leaving
// menu only uninstalls itself.
void MenuHooks::Uninstall(const IMainMenuHooks* hooks)
{
    ProgressHooks::Uninstall(hooks);
}

void MenuHooks::Uninstall(const IGarageMenuHooks* hooks)
{
    if (g_garageMenu == hooks)
        g_garageMenu = nullptr;
}

} // namespace kerbside
