#pragma once
// Internal: the layout maths the rect queries, the ray cast and the painter share.
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine
{
class Engine;
}

namespace engine::ui
{

/// Lays rt out in its parent's local rect: its own local rect (origin at the pivot) and its map to
/// the parent's local space (scale and z turn about the pivot).
void ComputeLayout(const RectTransform& rt, const Rect& parentRect, Rect& localRect, Affine2& toParent);
/// Screen-space bounding box of a local rect.
Rect BoundsOf(const Affine2& m, const Rect& r);
Rect Intersect(const Rect& a, const Rect& b);

class Canvas;
/// Every active root canvas of the engine's scenes, lowest sort order first (out is cleared).
void CollectRootCanvases(Engine& engine, std::vector<Canvas*>& out);

} // namespace engine::ui
