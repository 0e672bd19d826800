#pragma once
// A push button. onPress fires when a finger goes down on it, onRelease when that finger lifts
// (wherever it is), onClick when it lifts over the button. A non-interactable button fires nothing
// and looks disabled. Pedals bind onPress and onRelease; everything else binds onClick.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui
{

class Button : public Selectable
{
public:
    UIEvent<> onClick;
    UIEvent<> onPress;
    UIEvent<> onRelease;
    /// Whether a drag that starts on the button scrolls the scroll view it sits in (level lists);
    /// pedals and held buttons turn this off.
    bool passDragToScrollView = true;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e, bool inside) override;
    void OnPointerCancel(const PointerEventData& e) override;
    bool PassesDragToScrollView() const override { return passDragToScrollView; }
    /// Fires onClick as if tapped (keyboard shortcuts, tests); nothing when not interactable.
    void Click();
};

} // namespace engine::ui
