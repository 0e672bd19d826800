#pragma once
// Turns its object by a fixed amount every frame, about the object's own axes. The amount is per
// frame, not per second, so the spin follows the frame rate (a showroom turntable at 60 frames per
// second turns twice as fast as at 30).
#include "engine/core/Behaviour.h"

namespace kerbside
{

class Rotate : public engine::Behaviour
{
public:
    float x = 0.0f; ///< degrees per frame about the object's own x
    float y = 0.0f; ///< degrees per frame about the object's own y
    float z = 0.0f; ///< degrees per frame about the object's own z

    void Update() override;
};

} // namespace kerbside
