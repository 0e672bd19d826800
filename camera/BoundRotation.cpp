/*
 * Rewrites the world Euler angles with zero roll, so roll inherited from a parent goes too.
 */
#include "camera/BoundRotation.h"

#include "engine/core/Engine.h"

namespace kerbside
{

void BoundRotation::Update()
{
    if (!z)
        return;
    engine::Transform& t = transform();
    const engine::Vec3 angles = t.EulerAngles();
    t.SetEulerAngles(engine::Vec3(angles.x, angles.y, 0.0f));
}

} // namespace kerbside
