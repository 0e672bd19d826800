#pragma once
// A scroll bar: value 0..1 (the position), size 0..1 (the handle's share of the track). Dragging the
// handle or tapping the track moves it; a scroll view keeps it in step with its content.
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui
{

class Scrollbar : public Selectable
{
public:
    UIEvent<float> onValueChanged;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::BottomToTop;

    float value() const { return m_value; }
    /// Clamped to 0..1 (NaN gives 0); fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return m_size; }
    void SetSize(float s); ///< clamped to 0..1

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); } ///< fill and handle rects may be set after Awake

private:
    void Set(float v, bool notify);
    float ValueAt(Vec2 screenPos) const;
    void UpdateVisuals();

    float m_value = 0.0f;
    float m_size = 0.2f;
    float m_grabOffset = 0.0f; ///< where on the handle the finger went down, in value units
};

} // namespace engine::ui
