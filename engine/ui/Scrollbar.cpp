/*
 * Maps a finger on a track to a value in 0..1 and places the handle to match. Pointer events go
 * through ValueAt, which only computes, then Set, which clamps, stores, redraws and notifies last.
 * ValueAt and UpdateVisuals are inverses, so both must use the same travel, 1 - m_size, and the
 * same mirroring.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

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

void Scrollbar::Set(float v, bool notify)
{
    // NaN is replaced first: it compares unequal to itself, so it would count as a change each
    // time.
    v = std::isnan(v) ? 0.0f : math::Clamp01(v);
    bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v)
{
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

void Scrollbar::SetSize(float s)
{
    m_size = std::isnan(s) ? 0.0f : math::Clamp01(s);
    UpdateVisuals();
}

float Scrollbar::ValueAt(Vec2 screenPos) const
{
    Vec2 local;
    if (!rectTransform().ScreenToLocal(screenPos, local))
        return m_value;
    Rect r = rectTransform().LocalRect();
    int axis = IsHorizontal(direction) ? 0 : 1;
    if (r.size[axis] <= 0.0f)
        return m_value;
    float t = (local[axis] - r.min[axis]) / r.size[axis];
    if (IsReversed(direction))
        t = 1.0f - t;
    // The handle's centre follows the finger; its travel is the track less its own length.
    float travel = 1.0f - m_size;
    if (travel <= 0.0f)
        return m_value;
    // Unclamped, so OnPointerDown can undo this formula and recover the exact track fraction; Set
    // clamps.
    return (t - m_grabOffset - m_size * 0.5f) / travel;
}

void Scrollbar::OnPointerDown(const PointerEventData& e)
{
    // Cleared before ValueAt, which subtracts it; an old offset would shift the hit test.
    m_grabOffset = 0.0f;
    float fingerAt = ValueAt(e.position) * (1.0f - m_size) + m_size * 0.5f; // track fraction under the finger
    float handleStart = m_value * (1.0f - m_size);
    // With value 0.5 and size 0.2 the handle spans 0.4 to 0.6. Grabbed at 0.55 the offset is 0.05,
    // so dragging to 0.65 gives (0.65 - 0.05 - 0.1) / 0.8 = 0.625.
    if (fingerAt >= handleStart && fingerAt <= handleStart + m_size)
        m_grabOffset = fingerAt - (handleStart + m_size * 0.5f); // grabbed the handle: keep the offset
    else
        Set(ValueAt(e.position), true); // tapped the track: jump there
}

void Scrollbar::OnDrag(const PointerEventData& e)
{
    Set(ValueAt(e.position), true);
}

void Scrollbar::UpdateVisuals()
{
    if (!handleRect)
        return;
    int axis = IsHorizontal(direction) ? 0 : 1;
    float start = m_value * (1.0f - m_size);
    // Mirrors the whole handle: start 0.2 with size 0.2 becomes 0.6.
    if (IsReversed(direction))
        start = 1.0f - start - m_size;
    handleRect->anchorMin = {0.0f, 0.0f};
    handleRect->anchorMax = {1.0f, 1.0f};
    handleRect->anchorMin[axis] = start;
    handleRect->anchorMax[axis] = start + m_size;
    handleRect->sizeDelta = {0.0f, 0.0f};
    handleRect->anchoredPosition = {0.0f, 0.0f};
}

} // namespace engine::ui
