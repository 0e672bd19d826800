#pragma once
// A camera: what the renderer draws from, into the window or into a render target texture. The
// renderer draws every active, enabled camera each frame, targets first, then by depth (lowest first).
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <memory>

namespace engine
{

class Scene;
class Texture;

enum class CameraClearFlags : uint8_t
{
    Skybox,     ///< the scene's sky gradient (RenderSettings)
    SolidColor, ///< backgroundColor
    Depth,      ///< keep the colour below, clear depth only (overlays)
    Nothing
};

enum class OpaqueSortMode : uint8_t
{
    Default, ///< front to back, which saves shading work under hidden surfaces
    FrontToBack,
    NoDistanceSort ///< in scene order, grouped by material only
};

class Camera : public Behaviour
{
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.1f; ///< metres
    float farClipPlane = 500.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;                     ///< draw order among cameras, lowest first
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};      ///< viewport x, y, w, h as fractions of the target
    std::shared_ptr<Texture> targetTexture; ///< render target, or null for the screen
    OpaqueSortMode opaqueSortMode = OpaqueSortMode::Default;
    bool drawUI = true;       ///< the UI is drawn over the screen when any screen camera drawn wants it
    bool mirrorImage = false; ///< left and right swapped, as a rear-view mirror shows them

    /// View matrix (world to camera; the camera looks down its +Z in world, -Z in view space).
    Mat4 ViewMatrix() const;
    /// Perspective projection for a target of this aspect (width / height).
    Mat4 ProjectionMatrix(float aspect) const;
    /// A point in the world to pixels (x, y from the bottom left, z metres in front) on a target.
    Vec3 WorldToScreenPoint(const Vec3& world, float targetWidth, float targetHeight) const;

    /// The first active camera tagged "MainCamera" in the scene, else any active camera; null if none.
    static Camera* Main(const Scene& scene);
};

} // namespace engine
