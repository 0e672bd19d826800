#pragma once
// Keeps the reflection probe on its object mirrored below the main camera (the camera's position with
// its height negated) and captures it every frame, so shiny paint reflects the scene as seen from the
// camera's side of the ground.
#include "engine/core/Behaviour.h"

namespace engine
{
class ReflectionProbe;
}

namespace kerbside
{

class RealtimeReflection : public engine::Behaviour
{
public:
    engine::ReflectionProbe* probe = nullptr; ///< the probe on this object, found on creation

    void Awake() override;
    void Update() override;
};

} // namespace kerbside
