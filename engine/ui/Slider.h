#pragma once
// A value between min and max set by dragging a finger along the slider's rect. The slider moves
// its fill and handle rects to show the value (their anchors are set from it).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui
{

enum class SliderDirection : uint8_t
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom
};

class Slider : public Selectable
{
public:
    UIEvent<float> onValueChanged;
    RectTransform* fillRect = nullptr;   ///< stretched from the start to the value
    RectTransform* handleRect = nullptr; ///< placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    /// Sets the range (swapped if given backwards) and re-clamps the value.
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float value() const { return m_value; }
    /// Clamps to the range (rounds with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 through the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); } ///< fill and handle rects may be set after Awake

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPos);
    void UpdateVisuals();

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
};

} // namespace engine::ui
