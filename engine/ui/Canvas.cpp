/*
 * Converts between canvas units and screen pixels and builds the objects a UI tree is made of. The
 * conversions read the engine's current screen on each call and cache nothing, so a resize takes
 * effect at once. IsRoot and FindCanvas climb the Transform parents; the first skips the canvas's
 * own object, the second includes the starting one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine::ui
{

float Canvas::ScaleFactorFor(Vec2 screenSize, Vec2 reference, float match)
{
    // Negated so that NaN sizes also give 1.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f))
        return 1.0f;
    // Blending in log space keeps a 2x wider and 2x narrower screen symmetric about the reference.
    float logW = std::log2(screenSize.x / reference.x);
    float logH = std::log2(screenSize.y / reference.y);
    float m = math::Clamp01(std::isfinite(match) ? match : 1.0f);
    // For 3840 x 540 against 1920 x 1080, logW is 1 and logH is -1: match 0 gives 2, match 1 gives
    // 0.5 and match 0.5 gives 1.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const
{
    const Screen& screen = GetEngine().screen;
    return ScaleFactorFor({static_cast<float>(screen.width), static_cast<float>(screen.height)},
                          referenceResolution, match);
}

Vec2 Canvas::Size() const
{
    const Screen& screen = GetEngine().screen;
    return Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / ScaleFactor();
}

Affine2 Canvas::ToScreen() const
{
    float s = ScaleFactor();
    return {{s, 0.0f}, {0.0f, s}, {0.0f, 0.0f}};
}

bool Canvas::IsRoot() const
{
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
    {
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    }
    return true;
}

void Canvas::OnAttach()
{
    // The zero pivot puts the origin at the bottom left, which ToScreen assumes by adding no
    // offset.
    if (!gameObject().GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>().pivot = {0.0f, 0.0f};
}

Canvas* FindCanvas(const GameObject& object)
{
    for (const Transform* t = &object.transform(); t; t = t->Parent())
    {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>())
            return c;
    }
    return nullptr;
}

Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder)
{
    GameObject& object = scene.CreateObject(std::move(name));
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

GameObject& CreateUIObject(Scene& scene, std::string name, GameObject& parent)
{
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    object.AddComponent<RectTransform>();
    return object;
}

} // namespace engine::ui
