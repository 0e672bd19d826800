/*
 * Keeps one non-owning pointer per hook and returns the object behind it, or a static do-nothing
 * one while the pointer is null, so callers need no null check.
 */
#include "progress/ProgressHooks.h"

namespace kerbside
{
namespace
{
IMainMenuHooks g_noMainMenu;
RankShowerHook g_noRankShower;
IMainMenuHooks* g_mainMenu = nullptr;
RankShowerHook* g_rankShower = nullptr;
} // namespace

IMainMenuHooks& ProgressHooks::MainMenu()
{
    return g_mainMenu ? *g_mainMenu : g_noMainMenu;
}

RankShowerHook& ProgressHooks::RankShower()
{
    return g_rankShower ? *g_rankShower : g_noRankShower;
}

// The object must outlive its installation, since MainMenu() dereferences this pointer on every
// call.
void ProgressHooks::InstallMainMenu(IMainMenuHooks* hooks)
{
    g_mainMenu = hooks;
}

void ProgressHooks::InstallRankShower(RankShowerHook* hook)
{
    g_rankShower = hook;
}

void ProgressHooks::Uninstall(const IMainMenuHooks* hooks)
{
    if (g_mainMenu == hooks)
        g_mainMenu = nullptr;
}

void ProgressHooks::Uninstall(const RankShowerHook* hook)
{
    if (g_rankShower == hook)
        g_rankShower = nullptr;
}

} // namespace kerbside
