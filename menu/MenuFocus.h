#pragma once
// Keyboard reach for the menus on a desktop: the arrow keys or Tab move a visible focus between the
// buttons of the panel on top, Enter presses the focused one. The focus shows as a light frame over
// the button and a gentle pulse of its size, and only once a key has been used, so touch players
// never see it.
#include "engine/core/Behaviour.h"

#include <functional>

namespace engine
{
class GameObject;
namespace ui
{
class Button;
}
} // namespace engine

namespace kerbside
{

class MenuFocus : public engine::Behaviour
{
public:
    /// The panel whose buttons take the focus (the top one); the whole scene when unset or null.
    std::function<engine::GameObject*()> topPanel;

    void Update() override;
    void OnDisable() override;

    /// The focused button, or null.
    engine::ui::Button* Focused() const { return m_focused; }

private:
    void Move(int step, engine::GameObject* root);
    void Unmark();
    void Mark();

    engine::ui::Button* m_focused = nullptr;
    engine::GameObject* m_root = nullptr;
    engine::GameObject* m_frame = nullptr; ///< the highlight, moved onto the focused button
    bool m_keyboardUsed = false;
    float m_phase = 0.0f;
};

} // namespace kerbside
