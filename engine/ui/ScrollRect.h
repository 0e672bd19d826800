#pragma once
// A scroll view: content larger than its viewport, dragged by a finger and kept inside the viewport
// (no rubber band), with a little glide after the finger lifts and optional scroll bars kept in step.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui
{

class Scrollbar;

class ScrollRect : public Selectable
{
public:
    RectTransform* content = nullptr;  ///< the moving child
    RectTransform* viewport = nullptr; ///< the visible window (this rect when null)
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; ///< share of glide speed left after one second
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    UIEvent<Vec2> onValueChanged; ///< normalized position

    /// 0..1 on each axis: x 0 shows the left end, y 0 shows the bottom end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e, bool inside) override;
    void Start() override;
    void Update() override;

private:
    RectTransform& View() const;
    /// How far the content can move on each axis (canvas units, >= 0).
    Vec2 Slack() const;
    void MoveContentBy(Vec2 canvasDelta);
    void Clamp();
    void SyncScrollbars();
    void OnScrollbar(int axis, float value);

    Vec2 m_velocity{0.0f}; ///< canvas units per second
    bool m_movedThisFrame = false;
    bool m_dragging = false;
    bool m_syncing = false;
    bool m_hooked = false;
};

} // namespace engine::ui
