/*
 * Keeps a switch's state, its check mark and its group in step. A tap goes through OnPointerUp to
 * SetIsOn, which updates the graphic, has the group turn the others off, then tells the listeners.
 * Toggles and groups hold raw pointers to each other, so both destructors unhook them.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine::ui
{

void Toggle::SetIsOn(bool on)
{
    if (on == m_isOn)
        return;
    // Set before the group is notified. The group answers with SetIsOn(false), which does not
    // notify it again, so the recursion stops there.
    m_isOn = on;
    ShowGraphic();
    if (on && m_group)
        m_group->NotifyOn(*this);
    onValueChanged.Invoke(on);
}

// Leaves the group's other toggles alone too.
void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (m_group)
        std::erase(m_group->m_toggles, this);
    m_group = group;
    if (group)
    {
        group->m_toggles.push_back(this);
        if (m_isOn)
            group->NotifyOn(*this);
    }
}

void Toggle::OnPointerUp(const PointerEventData&, bool inside)
{
    if (!inside || !IsInteractable())
        return;
    if (m_isOn && m_group && !m_group->AllowsOff(*this))
        return;
    SetIsOn(!m_isOn);
}

void Toggle::Awake()
{
    ShowGraphic();
}

Toggle::~Toggle()
{
    SetGroup(nullptr);
}

void Toggle::ShowGraphic()
{
    if (!graphic)
        return;
    // A check mark on its own object is switched off; one on the toggle's own object only fades,
    // so the toggle itself stays tappable.
    if (&graphic->gameObject() != &gameObject())
        graphic->gameObject().SetActive(m_isOn);
    else
        graphic->color.a = m_isOn ? 1.0f : 0.0f;
}

void ToggleGroup::NotifyOn(Toggle& on)
{
    // Indexed because SetIsOn runs listeners, which may change m_toggles during the loop.
    for (size_t i = 0; i < m_toggles.size(); ++i)
    {
        if (m_toggles[i] != &on && m_toggles[i]->isOn())
            m_toggles[i]->SetIsOn(false);
    }
}

bool ToggleGroup::AllowsOff(const Toggle& toggle) const
{
    if (allowSwitchOff)
        return true;
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [&](const Toggle* t) { return t != &toggle && t->isOn(); });
}

ToggleGroup::~ToggleGroup()
{
    for (Toggle* t : m_toggles)
        t->m_group = nullptr;
}

} // namespace engine::ui
