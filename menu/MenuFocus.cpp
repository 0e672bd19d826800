/*
 * Each frame, Update asks topPanel for the current root, drops a focus that no longer fits, and
 * turns key presses into a move or a click. Move picks the next button from the sorted list that
 * Candidates builds afresh on every call, so panels need no registration. Mark and Unmark carry
 * the visible state: one shared frame that is re-parented from button to button, and the button's
 * scale. Unmark reaches the old button through m_focused, so it has to run before that pointer is
 * changed or cleared.
 */
#include "menu/MenuFocus.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "look/Style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kerbside
{

namespace
{
// The scale swings between 1.0 and 1.12, because Update adds this once as an offset and once times
// the sine; the button never shrinks below its normal size.
constexpr float kPulse = 0.06f;        ///< how much the focused button grows and shrinks
constexpr float kRowTolerance = 40.0f; ///< pixels: buttons this close in height read as one row

std::vector<engine::ui::Button*> Candidates(engine::Scene& scene, engine::GameObject* root)
{
    std::vector<engine::ui::Button*> all;
    if (root)
        root->GetComponentsInChildren(all);
    else
        scene.FindObjectsOfType(all);
    std::vector<engine::ui::Button*> usable;
    for (engine::ui::Button* b : all)
        if (b->IsActiveAndEnabled() && b->IsInteractable())
            usable.push_back(b);
    // Reading order: rows from the top of the screen, left to right within a row.
    std::stable_sort(usable.begin(), usable.end(),
                     [](engine::ui::Button* a, engine::ui::Button* b)
                     {
                         const engine::Vec2 pa = a->rectTransform().ScreenRect().Center();
                         const engine::Vec2 pb = b->rectTransform().ScreenRect().Center();
                         if (std::fabs(pa.y - pb.y) > kRowTolerance)
                             return pa.y > pb.y;
                         // With the tolerance of 40, centres at heights 500 and 470 count as one
                         // row and are ordered by x, while 500 and 450 are separate rows.
                         return pa.x < pb.x;
                     });
    return usable;
}
} // namespace

void MenuFocus::Unmark()
{
    if (m_focused)
        m_focused->gameObject().transform().SetLocalScale(engine::Vec3(1.0f));
    if (m_frame)
        m_frame->SetActive(false);
}

void MenuFocus::Mark()
{
    if (!m_focused)
        return;
    if (!m_frame)
    {
        m_frame = &GetScene().CreateObject("Focus Frame", &gameObject().transform());
        m_frame->AddComponent<engine::ui::RectTransform>().Stretch();
        engine::ui::Image& glow = m_frame->AddComponent<engine::ui::Image>();
        glow.color = engine::Color{1.0f, 1.0f, 1.0f, 0.28f};
        glow.cornerRadius = kerbside::look::style::kButtonRadius;
        // The frame covers the button, so it must not take the pointer hits meant for it.
        glow.raycastTarget = false;
    }
    // Laid over the button as its last child, so it draws on top and goes wherever the button goes.
    m_frame->transform().SetParent(&m_focused->gameObject().transform(), false);
    engine::ui::RectTransform* r = m_frame->GetComponent<engine::ui::RectTransform>();
    r->Stretch();
    r->sizeDelta = {12.0f, 12.0f};
    m_frame->SetActive(true);
}

void MenuFocus::OnDisable()
{
    Unmark();
    m_focused = nullptr;
}

// A focus that is null or not in the list lands on the first button whatever the step; an empty
// list clears the focus.
void MenuFocus::Move(int step, engine::GameObject* root)
{
    std::vector<engine::ui::Button*> buttons = Candidates(GetScene(), root);
    Unmark();
    if (buttons.empty())
    {
        m_focused = nullptr;
        return;
    }
    auto at = std::find(buttons.begin(), buttons.end(), m_focused);
    int index = 0;
    if (at != buttons.end())
    {
        const int n = static_cast<int>(buttons.size());
        // Adding n before the second remainder keeps a backward step in range: with 3 buttons,
        // index 0 and step -1 give -1, then 2, the last button.
        index = ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
    }
    m_focused = buttons[static_cast<size_t>(index)];
    Mark();
}

void MenuFocus::Update()
{
    const engine::Input& input = GetInput();
    engine::GameObject* root = topPanel ? topPanel() : nullptr;
    // A new panel on top takes the focus to its first button.
    if (root != m_root)
    {
        Unmark();
        m_focused = nullptr;
        m_root = root;
    }
    if (m_focused && !(m_focused->IsActiveAndEnabled() && m_focused->IsInteractable()))
    {
        Unmark();
        m_focused = nullptr;
    }
    const bool back = input.GetKeyDown(engine::Key::Left) || input.GetKeyDown(engine::Key::Up);
    const bool forward = input.GetKeyDown(engine::Key::Right) || input.GetKeyDown(engine::Key::Down) ||
                         input.GetKeyDown(engine::Key::Tab);
    if (back || forward)
    {
        const bool first = !m_focused;
        m_keyboardUsed = true;
        Move(first ? 0 : (back ? -1 : 1), root);
    }
    else if (input.GetKeyDown(engine::Key::Return) || input.GetKeyDown(engine::Key::Space))
    {
        // Once a navigation key has been used, Enter or Space on a newly opened panel focuses its
        // first button and presses it in the same frame.
        if (!m_focused && m_keyboardUsed)
            Move(0, root);
        if (m_focused)
        {
            engine::ui::Button* pressed = m_focused;
            pressed->Click();
        }
    }
    if (m_focused && m_keyboardUsed)
    {
        // Unscaled time keeps the pulse moving while the time scale is zero.
        m_phase += GetTime().unscaledDeltaTime * 6.0f;
        const float s = 1.0f + kPulse + kPulse * std::sin(m_phase);
        m_focused->gameObject().transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
    }
}

} // namespace kerbside
