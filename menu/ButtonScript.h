#pragma once
// A button that pulses: every frame its scale follows a curve of a phase that runs 0 to 1 and starts
// again. The phase grows by scalSpeed plus the frame's seconds each frame (a sum: with the default
// 0.25 it passes 1 after about four frames), so the pulse is quick and barely depends on frame time.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class Transform;
}

namespace kerbside
{

/// A curve through keys (phase, value), straight between keys and flat beyond the ends.
struct PulseCurve
{
    std::vector<engine::Vec2> keys; ///< sorted by phase (x)
    float Evaluate(float t) const;
};

class ButtonScript : public engine::Behaviour
{
public:
    float scalSpeed = 0.25f;                 ///< added to the phase every frame
    PulseCurve aCurve;                       ///< scale as a function of the phase 0..1 (scene data)
    engine::Transform* _transform = nullptr; ///< what is scaled: the own transform, taken at start
    float step = 0.0f;                       ///< the phase
    float objScale = 0.0f;                   ///< the last scale taken from the curve

    void Start() override;
    void Update() override;
};

} // namespace kerbside
