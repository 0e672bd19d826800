#pragma once
// The street lamps' pools of light at night. A row of lamps down a lane can hold a dozen lights, and
// every light lit costs each pixel of the view on a software rasteriser, so only the few lamps nearest
// to where the driving camera looks are lit; the others show their glowing heads only.
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace kerbside
{

class StreetLights : public engine::Behaviour
{
public:
    std::vector<engine::GameObject*> lights; ///< the lamps' light objects, built switched off
    engine::Transform* view = nullptr;       ///< the driving camera
    int lit = 3;                             ///< lamps lit at once
    float lookAhead = 12.0f;                 ///< metres ahead of the camera the nearest are measured from

    /// Lights (or puts out) the lamps: the mode dresser lights them with the night look.
    void SetLit(bool on);
    bool IsLit() const { return m_on; }
    /// After the camera has moved: lights the lamps nearest to where it looks.
    void LateUpdate() override;

private:
    bool m_on = false;
    std::vector<float> m_distance; ///< per light, kept between frames so a frame allocates nothing
    std::vector<int> m_order;
};

} // namespace kerbside
