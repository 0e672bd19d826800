#pragma once
// The base of every control a finger can hold: buttons, sliders, toggles, scroll bars, scroll views
// and the steering wheel. The EventSystem gives each finger to the control it went down on and only
// that control sees the finger's drags and its release.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine::ui
{

class Graphic;
class RectTransform;

/// One finger as a control sees it. Positions are screen pixels, y up.
struct PointerEventData
{
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f}; ///< pixels since the previous event for this finger
    Vec2 pressPosition{0.0f};
};

/// Colour multipliers for a control's looks.
struct ColorBlock
{
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour
{
public:
    bool interactable = true;
    /// The graphic tinted for pressed and disabled looks; the Graphic on this object when null.
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;
    /// Labels and icons on the control: they keep their colour but take the disabled alpha, so a
    /// locked button reads as locked all over.
    std::vector<Graphic*> contentGraphics;

    /// interactable, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    /// Held by at least one finger.
    bool IsPressed() const { return m_pressCount > 0; }
    RectTransform& rectTransform() const;

    // Called by the EventSystem on the main thread during its Update. A control may change any UI
    // state and call game handlers from them.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    /// inside: the finger lifted over this control's rect.
    virtual void OnPointerUp(const PointerEventData&, bool /*inside*/) {}
    /// The finger was taken away (control disabled, or a scroll view took over the drag).
    virtual void OnPointerCancel(const PointerEventData& e) { OnPointerUp(e, false); }
    /// Whether a drag that starts here should go to a scroll view above instead (buttons: yes).
    virtual bool PassesDragToScrollView() const { return false; }

    void Update() override;
    void OnDisable() override;

protected:
    /// Fingers holding the control now; the EventSystem counts a finger before OnPointerDown and
    /// uncounts it before OnPointerUp, so 1 in OnPointerDown is the first finger, 0 in OnPointerUp the last.
    int PressCount() const { return m_pressCount; }
    void OnAttach() override;
    /// Sets the target graphic's tint for the current state.
    void ApplyTint();

private:
    friend class EventSystem;
    int m_pressCount = 0;
};

} // namespace engine::ui
