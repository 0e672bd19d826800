/*
 * Starts property tweens on UI objects: each function wraps a getter and a setter for one property
 * in lambdas, gives them with an end value and a duration to the engine's TweenManager, and passes
 * the result through Targeted. The lambdas hold raw pointers to the component, so the tween must
 * not outlive it; tying it to the owning GameObject covers that.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

namespace
{
TweenManager& Tweens(const Component& c)
{
    return c.GetTweens();
}

// Takes the tween by reference and hands back the same one, so a caller's chained settings reach
// the tween that the manager runs.
template <typename T> ValueTween<T>& Targeted(ValueTween<T>& tween, GameObject& target)
{
    tween.SetTarget(&target);
    return tween;
}
} // namespace

ValueTween<Vec2>& TweenAnchorPos(RectTransform& rect, Vec2 end, float seconds)
{
    RectTransform* r = &rect;
    return Targeted(Tweens(rect).To<Vec2>([r] { return r->anchoredPosition; },
                                          [r](const Vec2& v) { r->anchoredPosition = v; }, end, seconds),
                    rect.gameObject());
}

ValueTween<Vec3>& TweenScale(Transform& transform, Vec3 end, float seconds)
{
    Transform* t = &transform;
    return Targeted(
        transform.gameObject().GetEngine().tweens.To<Vec3>(
            [t] { return t->LocalScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, end, seconds),
        transform.gameObject());
}

// Forwards to the Transform version, so scale has one setter path and the tween is tied to the
// Transform's GameObject.
ValueTween<Vec3>& TweenScale(RectTransform& rect, Vec3 end, float seconds)
{
    return TweenScale(rect.transform(), end, seconds);
}

// The Euler angles become one quaternion before the tween starts, so whole turns are lost: 370
// degrees ends in the same orientation as 10.
ValueTween<Quat>& TweenLocalRotation(Transform& transform, Vec3 endEulerDegrees, float seconds)
{
    Transform* t = &transform;
    return Targeted(transform.gameObject().GetEngine().tweens.To<Quat>(
                        [t] { return t->LocalRotation(); }, [t](const Quat& q) { t->SetLocalRotation(q); },
                        QuatFromEuler(endEulerDegrees), seconds),
                    transform.gameObject());
}

ValueTween<float>& TweenFill(Image& image, float end, float seconds)
{
    Image* i = &image;
    return Targeted(Tweens(image).To<float>([i] { return i->fillAmount(); },
                                            [i](const float& v) { i->SetFillAmount(v); }, end, seconds),
                    image.gameObject());
}

// The setter clamps, so an ease that overshoots to 1.1 stores 1. Only the alpha channel is
// written, leaving red, green and blue free to change meanwhile.
ValueTween<float>& TweenAlpha(Graphic& graphic, float end, float seconds)
{
    Graphic* g = &graphic;
    return Targeted(Tweens(graphic).To<float>([g] { return g->color.a; },
                                              [g](const float& v) { g->color.a = math::Clamp01(v); }, end,
                                              seconds),
                    graphic.gameObject());
}

ValueTween<float>& TweenAlpha(CanvasGroup& group, float end, float seconds)
{
    CanvasGroup* g = &group;
    return Targeted(Tweens(group).To<float>([g] { return g->alpha; },
                                            [g](const float& v) { g->alpha = math::Clamp01(v); }, end,
                                            seconds),
                    group.gameObject());
}

ValueTween<Color>& TweenColor(Graphic& graphic, Color end, float seconds)
{
    Graphic* g = &graphic;
    return Targeted(Tweens(graphic).To<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; },
                                              end, seconds),
                    graphic.gameObject());
}

} // namespace engine::ui
