#pragma once
// Tween shortcuts for UI, all through the engine's TweenManager and all tied (SetTarget) to the
// object they move so they die with it. Each returns the tween for chaining eases and callbacks.
#include "engine/core/Tween.h"

namespace engine
{
class Transform;
}

namespace engine::ui
{

class RectTransform;
class Graphic;
class Image;
class CanvasGroup;

/// anchoredPosition to end (canvas units).
ValueTween<Vec2>& TweenAnchorPos(RectTransform& rect, Vec2 end, float seconds);
/// Transform localScale to end.
ValueTween<Vec3>& TweenScale(Transform& transform, Vec3 end, float seconds);
ValueTween<Vec3>& TweenScale(RectTransform& rect, Vec3 end, float seconds);
/// Local rotation to Euler degrees (z turns a UI element).
ValueTween<Quat>& TweenLocalRotation(Transform& transform, Vec3 endEulerDegrees, float seconds);
/// Image fill amount to end (0..1).
ValueTween<float>& TweenFill(Image& image, float end, float seconds);
/// Alpha of a graphic's colour (images and texts).
ValueTween<float>& TweenAlpha(Graphic& graphic, float end, float seconds);
/// Alpha of a whole panel.
ValueTween<float>& TweenAlpha(CanvasGroup& group, float end, float seconds);
/// A graphic's colour.
ValueTween<Color>& TweenColor(Graphic& graphic, Color end, float seconds);

} // namespace engine::ui
