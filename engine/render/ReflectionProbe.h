#pragma once
// A reflection probe, kept cheap for phones: rendering it captures the scene's ambient sky colour at
// that moment, which the renderer uses as the reflected colour on glossy surfaces near it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine
{

class ReflectionProbe : public Component
{
public:
    float intensity = 1.0f;
    Vec3 size{20.0f, 10.0f, 20.0f}; ///< metres, the box it serves around its position

    /// Captures the surroundings now (the ambient sky colour of its scene); returns the capture count.
    int RenderProbe();
    const Color& CapturedColor() const { return m_captured; }
    int CaptureCount() const { return m_captures; }

private:
    Color m_captured{0.5f, 0.55f, 0.6f, 1.0f};
    int m_captures = 0;
};

} // namespace engine
