/*
 * Converts the opening's screen rectangle from pixels into the 0 to 1 fractions of the camera's
 * viewport, once a frame.
 */
#include "vehicle/RearViewMirror.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace kerbside
{

void RearViewMirror::LateUpdate()
{
    const engine::Screen& screen = GetEngine().screen;
    if (!view || !opening || screen.width <= 0 || screen.height <= 0)
        return;
    const engine::ui::Rect glass = opening->ScreenRect();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // A glass 480 wide on a screen 1920 wide gives a width of 0.25; a negative left edge becomes
    // 0.
    view->rect =
        engine::Vec4(std::clamp(glass.min.x / w, 0.0f, 1.0f), std::clamp(glass.min.y / h, 0.0f, 1.0f),
                     std::clamp(glass.size.x / w, 0.0f, 1.0f), std::clamp(glass.size.y / h, 0.0f, 1.0f));
}

} // namespace kerbside
