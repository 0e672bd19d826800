#include "menu/MenuSystem.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "menu/MenuScreen.h"

namespace kerbside
{
namespace
{
constexpr std::string_view kLogTag = "MenuSystem";
}

void MenuSystem::Awake()
{
    // Only active screens are found, in scene order, so the last of two same-named screens wins.
    std::vector<MenuScreen*> found;
    GetScene().FindObjectsOfType<MenuScreen>(found);
    for (MenuScreen* screen : found)
        screens[screen->gameObject().name] = screen;
}

void MenuSystem::Start()
{
    // A screen another controller showed on creation stays; every other one starts hidden.
    std::vector<MenuScreen*> all;
    GetScene().FindObjectsOfType<MenuScreen>(all, /*includeInactive=*/true);
    MenuScreen* current = CurrentScreen();
    for (MenuScreen* screen : all)
    {
        if (screen != current)
            screen->gameObject().SetActive(false);
    }
}

MenuScreen* MenuSystem::GetScreen(std::string_view name) const
{
    const auto it = screens.find(name);
    if (it != screens.end())
        return it->second;
    // Asking for a screen the scene does not hold is the caller's mistake; it gets nothing to show,
    // which ShowScreen turns into its warning rather than a crash.
    engine::Log::Error(kLogTag, "No Menu Screen named \"" + std::string(name) + "\"");
    return nullptr;
}

void MenuSystem::ShowScreen(MenuScreen* screen)
{
    if (!screen)
    {
        engine::Log::Warning(kLogTag, kNullScreenWarning);
        return;
    }
    MenuScreen* previous = CurrentScreen();
    screenHistory.push_back(screen);
    // The new screen shows before the old one hides, so the same screen shown twice ends hidden.
    screen->Show();
    if (previous)
        previous->Hide();
}

void MenuSystem::GoBack(float /*fade*/)
{
    if (screenHistory.empty())
        return;
    MenuScreen* popped = screenHistory.back();
    screenHistory.pop_back();
    MenuScreen* next = CurrentScreen();
    if (!next)
    {
        engine::Log::Warning(kLogTag, kNullScreenWarning);
        return;
    }
    popped->Hide();
    next->Show();
}

void MenuSystem::ExitAll()
{
    if (screenHistory.empty())
        return;
    // Screens lower in the history were hidden when the next one was shown.
    screenHistory.back()->Hide();
    screenHistory.clear();
}

} // namespace kerbside
