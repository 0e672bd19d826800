/*
 * Moves a content rect behind a viewport in response to drags, glide, scroll bars and direct
 * calls. These all end in MoveContentBy, which shifts the content, clamps it, updates the bars and
 * reports a changed position. Rects are compared in screen pixels and converted to the content's
 * own units only when its anchoredPosition is written. m_syncing breaks the loop between the bars
 * and the content, since each side notifies the other.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine::ui
{

RectTransform& ScrollRect::View() const
{
    return viewport ? *viewport : rectTransform();
}

Vec2 ScrollRect::Slack() const
{
    if (!content)
        return Vec2(0.0f);
    return glm::max(content->ScreenRect().size - View().ScreenRect().size, Vec2(0.0f));
}

Vec2 ScrollRect::normalizedPosition() const
{
    if (!content)
        return Vec2(0.0f);
    Rect c = content->ScreenRect();
    Rect v = View().ScreenRect();
    Vec2 slack = glm::max(c.size - v.size, Vec2(0.0f));
    Vec2 p(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        // With the view's min at 100 and size 400, content of size 1000 at -200 has slack 600 and
        // gives (100 + 200) / 600 = 0.5.
        if (slack[axis] > 0.0f)
            p[axis] = math::Clamp01((v.min[axis] - c.min[axis]) / slack[axis]);
    }
    // Content that fits shows its top (vertical) and its left end (horizontal).
    if (slack.y <= 0.0f)
        p.y = 1.0f;
    return p;
}

namespace
{
// Pixels on screen to the content's anchored-position units (its parent's local units).
Vec2 PixelsToContentUnits(const RectTransform& content, Vec2 pixels)
{
    const RectTransform* parent = content.ParentRect();
    Affine2 m = parent ? parent->LocalToScreen() : Affine2{};
    float sx = glm::length(m.axisX), sy = glm::length(m.axisY);
    return {sx > 0.0f ? pixels.x / sx : 0.0f, sy > 0.0f ? pixels.y / sy : 0.0f};
}
} // namespace

void ScrollRect::MoveContentBy(Vec2 pixels)
{
    if (!content)
        return;
    if (!horizontal)
        pixels.x = 0.0f;
    if (!vertical)
        pixels.y = 0.0f;
    Vec2 before = normalizedPosition();
    content->anchoredPosition += PixelsToContentUnits(*content, pixels);
    Clamp();
    SyncScrollbars();
    Vec2 after = normalizedPosition();
    // Pushing against an edge leaves the position as it was, so listeners are not called.
    if (after != before)
        onValueChanged.Invoke(after);
}

void ScrollRect::Clamp()
{
    if (!content)
        return;
    Rect c = content->ScreenRect();
    Rect v = View().ScreenRect();
    Vec2 slack = glm::max(c.size - v.size, Vec2(0.0f));
    Vec2 fix(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? horizontal : vertical))
            continue;
        // A view at 100 with slack 600 lets the content's min range from -500 to 100; at 130 it is
        // pulled back by 30 and the glide on that axis stops.
        float lo = v.min[axis] - slack[axis]; // content's lowest allowed min
        float hi = v.min[axis];
        if (slack[axis] <= 0.0f)
            lo = hi = axis == 0 ? v.min.x : v.Max().y - c.size.y; // fits: left end or top shown
        if (c.min[axis] < lo)
        {
            fix[axis] = lo - c.min[axis];
            m_velocity[axis] = 0.0f;
        }
        else if (c.min[axis] > hi)
        {
            fix[axis] = hi - c.min[axis];
            m_velocity[axis] = 0.0f;
        }
    }
    if (fix != Vec2(0.0f))
        content->anchoredPosition += PixelsToContentUnits(*content, fix);
}

void ScrollRect::SetNormalizedPosition(Vec2 p)
{
    if (!content)
        return;
    Rect c = content->ScreenRect();
    Rect v = View().ScreenRect();
    Vec2 slack = glm::max(c.size - v.size, Vec2(0.0f));
    Vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? horizontal : vertical) || std::isnan(p[axis]))
            continue;
        // Inverse of normalizedPosition: 0.5 with slack 600 and the view at 100 puts the content's
        // min at -200.
        float target = v.min[axis] - math::Clamp01(p[axis]) * slack[axis];
        move[axis] = target - c.min[axis];
    }
    m_velocity = Vec2(0.0f);
    MoveContentBy(move);
}

void ScrollRect::SetVerticalNormalizedPosition(float y)
{
    // NAN marks the axis to leave where it is.
    SetNormalizedPosition({NAN, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x)
{
    SetNormalizedPosition({x, NAN});
}

void ScrollRect::SyncScrollbars()
{
    if (!content || m_syncing)
        return;
    m_syncing = true;
    Vec2 p = normalizedPosition();
    Rect c = content->ScreenRect();
    Rect v = View().ScreenRect();
    Scrollbar* bars[2] = {horizontalScrollbar, verticalScrollbar};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!bars[axis])
            continue;
        bars[axis]->SetSize(c.size[axis] > 0.0f ? v.size[axis] / c.size[axis] : 1.0f);
        bars[axis]->SetValue(p[axis]);
    }
    m_syncing = false;
}

void ScrollRect::OnScrollbar(int axis, float value)
{
    if (m_syncing)
        return;
    // Keeps SyncScrollbars quiet while the content follows the bar. In Start this also preserves
    // the vertical bar's preset value until it is read.
    m_syncing = true;
    if (axis == 0)
        SetHorizontalNormalizedPosition(value);
    else
        SetVerticalNormalizedPosition(value);
    m_syncing = false;
}

void ScrollRect::Start()
{
    // Update may call this too, and a second run would add the listeners twice.
    if (m_hooked)
        return;
    m_hooked = true;
    // The bars may have been set before we started (a menu scrolling to the player's level): their
    // values win over the content's starting place.
    if (horizontalScrollbar)
    {
        horizontalScrollbar->onValueChanged.AddListener([this](float v) { OnScrollbar(0, v); });
        OnScrollbar(0, horizontalScrollbar->value());
    }
    if (verticalScrollbar)
    {
        verticalScrollbar->onValueChanged.AddListener([this](float v) { OnScrollbar(1, v); });
        OnScrollbar(1, verticalScrollbar->value());
    }
    Clamp();
    SyncScrollbars();
}

void ScrollRect::OnPointerDown(const PointerEventData&)
{
    m_dragging = true;
    m_velocity = Vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEventData& e)
{
    MoveContentBy(e.delta);
    m_movedThisFrame = true;
    float dt = GetTime().unscaledDeltaTime;
    // Averages with the previous speed to smooth out jitter: a steady 600 pixels per second reads
    // as 300, then 450.
    if (dt > 0.0f)
        m_velocity = glm::mix(m_velocity, e.delta / dt, 0.5f);
}

void ScrollRect::OnPointerUp(const PointerEventData&, bool)
{
    m_dragging = false;
    if (!inertia)
        m_velocity = Vec2(0.0f);
}

void ScrollRect::Update()
{
    Selectable::Update();
    if (!m_hooked)
        Start();
    if (m_dragging)
    {
        // A finger resting on the list means no glide when it lifts.
        if (!m_movedThisFrame)
            m_velocity = Vec2(0.0f);
        m_movedThisFrame = false;
        return;
    }
    if (m_velocity == Vec2(0.0f))
        return;
    float dt = GetTime().unscaledDeltaTime;
    MoveContentBy(m_velocity * dt);
    // The power makes the decay independent of frame rate: at 0.135, two half-second steps each
    // keep about 0.367, together 0.135.
    m_velocity *= std::pow(decelerationRate, dt);
    // Decay alone would creep towards zero for a long time; snapping lets the early return above
    // take over.
    if (glm::length(m_velocity) < 1.0f)
        m_velocity = Vec2(0.0f);
}

} // namespace engine::ui
