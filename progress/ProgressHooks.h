#pragma once
// Hooks for the behaviours of this folder that talk to screens built above it. The ranks (the main
// menu's rank panel and the rank display on a level's finished panel) live with the progress they
// read, but what they show goes through the main menu's pop-up and coin label, and the level asks
// the finished panel's rank display to lay itself out. Those callers and owners sit in higher
// folders (level/, garage/, menu/), so the interfaces sit here, where all of them can include them.
//
// Who installs what:
//   IMainMenuHooks   the main menu controller (MainManager, menu/), while its object lives
//   RankShowerHook   the finished panel's rank display (RankShower), while its object lives
// Each getter gives the installed object, or a shared do-nothing default while none is installed.
#include <string_view>

namespace engine
{
class GameObject;
}

namespace kerbside
{

/// The main menu's pop-up, coin label and panels (MainManager).
class IMainMenuHooks
{
public:
    virtual ~IMainMenuHooks() = default;
    /// Puts the text into the pop-up's label (PopUpText).
    virtual void SetPopUpText(std::string_view text) { (void)text; }
    /// Opens (true) or closes (false) the pop-up.
    virtual void ShowPopUp(bool can) { (void)can; }
    /// Shows the stored coin balance on the menu's label.
    virtual void Setcoins() {}
    /// Adds coins to "Coins" and shows the new balance (a rank reward); the menu owns the label.
    virtual void BuyCoins(int coins) { (void)coins; }
    /// The modes panel, which the level panel's closing animation opens again; null without a menu.
    virtual engine::GameObject* ModesPanel() { return nullptr; }
    /// The next-level video's grant: one more level of the mode on show opens. False without a menu.
    virtual bool UnlockNextLevel() { return false; }
};

/// The rank display on the level's finished panel (RankShower).
class RankShowerHook
{
public:
    virtual ~RankShowerHook() = default;
    /// Fills the finished panel's rank display and decides the rank pop-up.
    virtual void SetRankPanel() {}
    /// The pop-up's close button; does nothing by the game's rules.
    virtual void CloseRewardPopUp() {}
};

/// The installed objects of the hooks above.
struct ProgressHooks
{
    static IMainMenuHooks& MainMenu();
    static RankShowerHook& RankShower();
    /// Installs (or, with null, removes) the main menu's hooks.
    static void InstallMainMenu(IMainMenuHooks* hooks);
    static void InstallRankShower(RankShowerHook* hook);
    /// Removes these hooks only if they are the installed ones, for an owner going away after a
    /// newer scene's owner has installed itself.
    static void Uninstall(const IMainMenuHooks* hooks);
    static void Uninstall(const RankShowerHook* hook);
};

} // namespace kerbside
