#include "garage/MenuHooks.h"

namespace kerbside
{
namespace
{
IMainMenuHooks g_noMainMenu;
IGarageMenuHooks g_noGarageMenu;
IMainMenuHooks* g_mainMenu = nullptr;
IGarageMenuHooks* g_garageMenu = nullptr;
} // namespace

IMainMenuHooks& MenuHooks::MainMenu()
{
    return g_mainMenu ? *g_mainMenu : g_noMainMenu;
}

IGarageMenuHooks& MenuHooks::GarageMenu()
{
    return g_garageMenu ? *g_garageMenu : g_noGarageMenu;
}

void MenuHooks::InstallMainMenu(IMainMenuHooks* hooks)
{
    g_mainMenu = hooks;
}

void MenuHooks::InstallGarageMenu(IGarageMenuHooks* hooks)
{
    g_garageMenu = hooks;
}

// A menu of a newly loaded scene may install itself before the old one's object goes, so a leaving
// menu only uninstalls itself.
void MenuHooks::Uninstall(const IMainMenuHooks* hooks)
{
    if (g_mainMenu == hooks)
        g_mainMenu = nullptr;
}

void MenuHooks::Uninstall(const IGarageMenuHooks* hooks)
{
    if (g_garageMenu == hooks)
        g_garageMenu = nullptr;
}

} // namespace kerbside
