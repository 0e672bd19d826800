/*
 * Works out where a UI rectangle lies on screen. Each query climbs through the parents to a root
 * canvas, or to a rect with no parent rect, then combines the layouts on the way back into one map
 * to pixels. Nothing is cached, so a changed anchor, size or transform shows in the next call, at
 * the cost of another climb. A rect's local origin is its own pivot, which is why its local
 * minimum is minus pivot times size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

#include <cmath>

namespace engine::ui
{

Affine2 Affine2::operator*(const Affine2& local) const
{
    Affine2 r;
    r.axisX = axisX * local.axisX.x + axisY * local.axisX.y;
    r.axisY = axisX * local.axisY.x + axisY * local.axisY.y;
    r.origin = Apply(local.origin);
    return r;
}

bool Affine2::Invert(Vec2 p, Vec2& out) const
{
    // Solves the two equations by Cramer's rule. With axes (2, 0) and (0, 2), origin (10, 10) and
    // p (14, 20), det is 4 and the result (2, 5). A collapsed or non-finite map leaves out
    // untouched.
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::fabs(det) < 1e-12f || !std::isfinite(det))
        return false;
    Vec2 d = p - origin;
    out.x = (d.x * axisY.y - axisY.x * d.y) / det;
    out.y = (axisX.x * d.y - d.x * axisX.y) / det;
    return true;
}

bool Affine2::IsAxisAligned() const
{
    return std::fabs(axisX.y) < 1e-5f && std::fabs(axisY.x) < 1e-5f && std::fabs(axisX.x - axisY.y) < 1e-5f &&
           axisX.x > 0.0f;
}

void RectTransform::Stretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::AnchorAt(Vec2 anchorAndPivot, Vec2 position, Vec2 size)
{
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform* RectTransform::ParentRect() const
{
    // Looks at the immediate parent only, so a plain object in between ends the chain.
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Affine2 RectTransform::LocalToParent(const Rect& parentRect) const
{
    Rect local;
    Affine2 toParent;
    ComputeLayout(*this, parentRect, local, toParent);
    return toParent;
}

namespace
{
// The root of a layout: a root canvas fills the screen in canvas units; a rect with no canvas
// above it is laid out in screen pixels.
bool RootFrame(const RectTransform& rt, Rect& localRect, Affine2& toScreen)
{
    const Canvas* canvas = rt.gameObject().GetComponent<Canvas>();
    if (canvas && canvas->IsRoot())
    {
        Vec2 size = canvas->Size();
        localRect = {-rt.pivot * size, size};
        float s = canvas->ScaleFactor();
        // The origin cancels the negative local minimum, putting the canvas corner at pixel (0,
        // 0): width 1920, pivot 0.5 and scale 0.5 give -960 * 0.5 + 480 = 0.
        toScreen = {{s, 0.0f}, {0.0f, s}, rt.pivot * size * s};
        return true;
    }
    return false;
}

void Resolve(const RectTransform& rt, Rect& localRect, Affine2& toScreen)
{
    if (RootFrame(rt, localRect, toScreen))
        return;
    Rect parentRect;
    Affine2 parentToScreen;
    if (RectTransform* parent = rt.ParentRect())
        Resolve(*parent, parentRect, parentToScreen);
    else
    {
        const Screen& screen = rt.GetEngine().screen;
        parentRect = {{0.0f, 0.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    }
    Affine2 toParent;
    ComputeLayout(rt, parentRect, localRect, toParent);
    toScreen = parentToScreen * toParent;
}
} // namespace

Rect RectTransform::LocalRect() const
{
    Rect r;
    Affine2 m;
    Resolve(*this, r, m);
    return r;
}

Affine2 RectTransform::LocalToScreen() const
{
    Rect r;
    Affine2 m;
    Resolve(*this, r, m);
    return m;
}

Rect RectTransform::ScreenRect() const
{
    Rect r;
    Affine2 m;
    Resolve(*this, r, m);
    return BoundsOf(m, r);
}

bool RectTransform::ScreenToLocal(Vec2 screenPos, Vec2& local) const
{
    return LocalToScreen().Invert(screenPos, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPos) const
{
    Rect r;
    Affine2 m;
    Resolve(*this, r, m);
    Vec2 local;
    // Testing in local space keeps a rotated rect exact, where its bounding box would also accept
    // points outside its slanted edges.
    return m.Invert(screenPos, local) && r.Contains(local);
}

// ---- shared layout maths ----

void ComputeLayout(const RectTransform& rt, const Rect& parentRect, Rect& localRect, Affine2& toParent)
{
    Vec2 aMin = parentRect.min + rt.anchorMin * parentRect.size;
    Vec2 aMax = parentRect.min + rt.anchorMax * parentRect.size;
    // With both anchors at one point the span is zero and sizeDelta is the whole size. Stretched
    // across a parent 400 wide, a sizeDelta of -40 gives 360.
    Vec2 size = aMax - aMin + rt.sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    localRect = {-rt.pivot * size, size};

    const Transform& t = rt.transform();
    // A quarter turn about z has z and w both near 0.707, so atan2 gives 45 degrees and doubling
    // restores 90.
    const Quat& q = t.LocalRotation();
    // Only the turn about z means anything on a flat canvas.
    float angle = 2.0f * std::atan2(q.z, q.w);
    float c = std::cos(angle), s = std::sin(angle);
    Vec3 scale = t.LocalScale();
    toParent.axisX = Vec2(c, s) * scale.x;
    toParent.axisY = Vec2(-s, c) * scale.y;
    toParent.origin = pivotPos;
}

Rect BoundsOf(const Affine2& m, const Rect& r)
{
    Vec2 p0 = m.Apply(r.min);
    Vec2 p1 = m.Apply({r.min.x + r.size.x, r.min.y});
    Vec2 p2 = m.Apply({r.min.x, r.min.y + r.size.y});
    Vec2 p3 = m.Apply(r.Max());
    Vec2 lo = glm::min(glm::min(p0, p1), glm::min(p2, p3));
    Vec2 hi = glm::max(glm::max(p0, p1), glm::max(p2, p3));
    return {lo, hi - lo};
}

Rect Intersect(const Rect& a, const Rect& b)
{
    Vec2 lo = glm::max(a.min, b.min);
    Vec2 hi = glm::min(a.Max(), b.Max());
    // Rects that do not overlap give zero size, not negative: spans 0 to 10 and 20 to 30 give min
    // 20 and size 0.
    return {lo, glm::max(hi - lo, Vec2(0.0f))};
}

} // namespace engine::ui
