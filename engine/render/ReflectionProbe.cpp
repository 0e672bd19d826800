#include "engine/render/ReflectionProbe.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

namespace engine
{

int ReflectionProbe::RenderProbe()
{
    // Looked up, not made: a probe rendering every frame must not add objects to its scene.
    const RenderSettings* settings = RenderSettings::Find(GetScene());
    const RenderSettings fallback;
    const RenderSettings& s = settings ? *settings : fallback;
    m_captured = Lerp(s.ambientSkyColor, s.skyHorizonColor, 0.5f);
    return ++m_captures;
}

} // namespace engine
