#pragma once
// An on/off switch: a tap flips isOn; graphic is shown only while on. Toggles in one ToggleGroup
// are exclusive (the side-of-drive choice).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine::ui
{

class ToggleGroup;

class Toggle : public Selectable
{
public:
    UIEvent<bool> onValueChanged;
    /// Shown while on, hidden while off (a check mark).
    Graphic* graphic = nullptr;

    bool isOn() const { return m_isOn; }
    /// Sets the state, firing onValueChanged when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return m_group; }

    void OnPointerUp(const PointerEventData& e, bool inside) override;
    /// A toggle in a scrolling list lets a drag scroll the list, as buttons do.
    bool PassesDragToScrollView() const override { return true; }
    void Awake() override;
    ~Toggle() override;

private:
    friend class ToggleGroup;
    void ShowGraphic();
    bool m_isOn = false;
    ToggleGroup* m_group = nullptr;
};

/// Keeps at most one of its toggles on; with allowSwitchOff false, tapping the one that is on
/// leaves it on.
class ToggleGroup : public Component
{
public:
    bool allowSwitchOff = false;

    void NotifyOn(Toggle& on);
    bool AllowsOff(const Toggle& toggle) const;
    ~ToggleGroup() override;

private:
    friend class Toggle;
    std::vector<Toggle*> m_toggles;
};

} // namespace engine::ui
