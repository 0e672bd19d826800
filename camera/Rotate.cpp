/*
 * Adds each turn to the current rotation, storing no angle itself.
 */
#include "camera/Rotate.h"

#include "engine/core/GameObject.h"

namespace kerbside
{

void Rotate::Update()
{
    transform().Rotate(engine::Vec3(x, y, z));
}

} // namespace kerbside
