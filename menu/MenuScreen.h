#pragma once
// The mark of one screen of a menu scene: the behaviour on the screen's root object. The screen
// stack (MenuSystem) registers it by its object's name and shows and hides it. Screens that need
// more when they show or hide override the two operations.
#include "engine/core/Behaviour.h"

namespace kerbside
{

class MenuScreen : public engine::Behaviour
{
public:
    /// Deactivates the screen's object.
    virtual void Hide();
    /// Activates the screen's object.
    virtual void Show();
};

} // namespace kerbside
