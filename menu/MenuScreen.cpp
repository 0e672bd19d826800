/*
 * Screens are shown and hidden by switching their root object's active state.
 */
#include "menu/MenuScreen.h"

#include "engine/core/GameObject.h"

namespace kerbside
{

void MenuScreen::Hide()
{
    gameObject().SetActive(false);
}

void MenuScreen::Show()
{
    gameObject().SetActive(true);
}

} // namespace kerbside
