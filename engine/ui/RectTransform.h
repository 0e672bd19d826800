#pragma once
// Where a UI element sits inside its parent's rectangle: anchors, pivot, anchored position and size,
// plus the object's Transform localScale (x, y) and z rotation. Units are canvas units (the canvas
// scales them to pixels); positions are y up, origin bottom left, as the screen's are.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine::ui
{

/// An axis-aligned rectangle: min corner and size.
struct Rect
{
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

/// A 2D affine map: p' = origin + axisX * p.x + axisY * p.y.
struct Affine2
{
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};
    Vec2 origin{0.0f};

    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Affine2 operator*(const Affine2& local) const;
    /// The point whose image is p; returns false for a degenerate map (zero scale).
    bool Invert(Vec2 p, Vec2& out) const;
    /// True when the map only scales uniformly and translates (no rotation, no shear).
    bool IsAxisAligned() const;
    float ScaleX() const { return glm::length(axisX); }
};

class RectTransform : public Component
{
public:
    Vec2 anchorMin{0.5f, 0.5f};     ///< 0..1 of the parent's rect
    Vec2 anchorMax{0.5f, 0.5f};     ///< 0..1 of the parent's rect
    Vec2 pivot{0.5f, 0.5f};         ///< 0..1 of this rect
    Vec2 anchoredPosition{0.0f};    ///< canvas units, pivot from the anchors' reference point
    Vec2 sizeDelta{100.0f, 100.0f}; ///< canvas units, size beyond the anchors' span

    /// Anchors all four corners to the parent's corners with no margin (a full-parent rect).
    void Stretch();
    /// Anchors and pivots at one point of the parent, e.g. {0.5, 1} for top centre.
    void AnchorAt(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    /// This rect in its own local space (origin at the pivot), canvas units.
    Rect LocalRect() const;
    /// Size in canvas units (sizeDelta plus the anchors' span of the parent).
    Vec2 Size() const { return LocalRect().size; }
    /// Local canvas units of this element to screen pixels.
    Affine2 LocalToScreen() const;
    /// Bounding box of the rect on screen, pixels.
    Rect ScreenRect() const;
    /// Whether a screen point (pixels) falls inside the (possibly rotated) rect.
    bool ContainsScreenPoint(Vec2 screenPos) const;
    /// Screen pixels to this element's local space; false when the element has zero scale.
    bool ScreenToLocal(Vec2 screenPos, Vec2& local) const;

    /// The parent's rect (null at a canvas root) and the map the engine uses when walking the tree.
    RectTransform* ParentRect() const;
    /// This element's local-to-parent map given the parent's local rect.
    Affine2 LocalToParent(const Rect& parentRect) const;
};

} // namespace engine::ui
