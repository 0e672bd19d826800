#pragma once
// On the driving camera: keeps the car in sight. When a building, a pillar or a lamp post stands
// between the car and the camera's place behind it, the camera comes in along its line to the car
// until nothing is in the way, and eases back out once the view is clear.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <cstdint>

namespace engine
{
class Transform;
}

namespace kerbside
{

class CameraClearView : public engine::Behaviour
{
public:
    engine::Transform* target = nullptr; ///< the car
    uint32_t blockers = ~0u;             ///< layers that can hide the car (the car's own left out)
    float focusHeight = 1.0f;            ///< metres above the car's origin the camera keeps in sight
    float margin = 0.4f;                 ///< metres kept in front of what was in the way
    float nearest = 2.5f;                ///< metres: the camera never comes closer to the car than this
    float returnSpeed = 6.0f;            ///< metres a second the camera eases back out

    void Start() override;
    /// After the follow camera has turned its pivot, before the frame is drawn.
    void LateUpdate() override;

private:
    engine::Vec3 m_rest{0.0f}; ///< the camera's own place on its mount, where it sits when clear
    float m_distance = -1.0f;  ///< metres from the focus this frame; below 0 until the first frame
};

} // namespace kerbside
