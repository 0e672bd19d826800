#pragma once
// Keeps whatever it sits on level: the roll is taken out every frame, pitch and yaw are kept.
#include "engine/core/Behaviour.h"

namespace kerbside
{

class BoundRotation : public engine::Behaviour
{
public:
    bool z = false; ///< true: remove the roll every frame

    void Update() override;
};

} // namespace kerbside
