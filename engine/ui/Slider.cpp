/*
 * Keeps a value within a range and converts it to and from a position along the track. Pointer
 * input becomes a 0..1 fraction, then a value, and ends in Set, as do the range and whole-number
 * setters. Set clamps, stores and redraws before it notifies, so listeners read the new value.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>

namespace engine::ui
{

namespace
{
bool IsHorizontal(SliderDirection d)
{
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool IsReversed(SliderDirection d)
{
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
} // namespace

void Slider::SetRange(float minValue, float maxValue)
{
    if (!std::isfinite(minValue) || !std::isfinite(maxValue))
        return;
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    m_min = minValue;
    m_max = maxValue;
    // Needed even if the value stays: going from 0..10 to 0..20 with value 5 fires no event but
    // moves the handle from 0.5 to 0.25.
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool whole)
{
    m_wholeNumbers = whole;
    Set(m_value, true);
}

float Slider::Clamped(float v) const
{
    // NaN and minus infinity give the minimum, plus infinity the maximum.
    if (!std::isfinite(v))
        v = std::isnan(v) ? m_min : (v > 0.0f ? m_max : m_min);
    v = math::Clamp(v, m_min, m_max);
    if (m_wholeNumbers)
        v = math::Clamp(std::round(v), std::ceil(m_min), std::floor(m_max));
    return v;
}

void Slider::Set(float v, bool notify)
{
    v = Clamped(v);
    bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Slider::SetValue(float v)
{
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

float Slider::normalizedValue() const
{
    // An empty range reads as 0 instead of dividing by zero.
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::SetNormalizedValue(float t)
{
    if (std::isnan(t))
        return;
    Set(m_min + math::Clamp01(t) * (m_max - m_min), true);
}

void Slider::OnPointerDown(const PointerEventData& e)
{
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e)
{
    SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screenPos)
{
    Vec2 local;
    if (!rectTransform().ScreenToLocal(screenPos, local))
        return;
    Rect r = rectTransform().LocalRect();
    int axis = IsHorizontal(direction) ? 0 : 1;
    if (r.size[axis] <= 0.0f)
        return;
    // A finger dragged past either end holds the value at that end.
    float t = math::Clamp01((local[axis] - r.min[axis]) / r.size[axis]);
    SetNormalizedValue(IsReversed(direction) ? 1.0f - t : t);
}

void Slider::UpdateVisuals()
{
    float t = normalizedValue();
    int axis = IsHorizontal(direction) ? 0 : 1;
    bool reversed = IsReversed(direction);
    // At t = 0.25 reversed, the fill spans 0.75 to 1 and the handle sits at 0.75.
    if (fillRect)
    {
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {1.0f, 1.0f};
        if (reversed)
            fillRect->anchorMin[axis] = 1.0f - t;
        else
            fillRect->anchorMax[axis] = t;
    }
    if (handleRect)
    {
        float at = reversed ? 1.0f - t : t;
        handleRect->anchorMin = {0.0f, 0.0f};
        handleRect->anchorMax = {1.0f, 1.0f};
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

} // namespace engine::ui
