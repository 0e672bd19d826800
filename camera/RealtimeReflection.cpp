/*
 * Caches the probe once, but looks up the main camera anew each frame.
 */
#include "camera/RealtimeReflection.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ReflectionProbe.h"

namespace kerbside
{

void RealtimeReflection::Awake()
{
    probe = GetComponent<engine::ReflectionProbe>();
}

void RealtimeReflection::Update()
{
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!probe || !camera)
        return;
    const engine::Vec3 eye = camera->transform().Position();
    // Mirrors about world y = 0: an eye height of 3 puts the probe at -3.
    probe->transform().SetPosition(engine::Vec3(eye.x, -eye.y, eye.z));
    probe->RenderProbe();
}

} // namespace kerbside
