#pragma once
// On the rear-view mirror's frame: keeps the mirror camera's picture inside the frame's opening on
// any screen. The frame is laid out on the canvas, which scales with the screen's height, while a
// camera's viewport is a fraction of the whole screen, so the two meet only when measured each frame.
#include "engine/core/Behaviour.h"

namespace engine
{
class Camera;
namespace ui
{
class RectTransform;
}
} // namespace engine

namespace kerbside
{

class RearViewMirror : public engine::Behaviour
{
public:
    engine::Camera* view = nullptr;               ///< the camera looking back from the car
    engine::ui::RectTransform* opening = nullptr; ///< the glass inside the frame

    /// After the layout of the frame may have changed, before the frame is drawn.
    void LateUpdate() override;
};

} // namespace kerbside
