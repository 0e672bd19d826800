#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

Mat4 Camera::ViewMatrix() const
{
    const Transform& t = transform();
    const Vec3 eye = t.Position();
    // Our cameras look along +Z (as every object's forward does); GL's view space looks down -Z.
    return glm::lookAt(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const
{
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float fov = math::Clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float targetWidth, float targetHeight) const
{
    const float w = targetWidth * rect.z, h = targetHeight * rect.w;
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(h > 0 ? w / h : 1.0f) * view;
    if (std::abs(clip.w) < 1e-6f)
        return Vec3(0.0f, 0.0f, -view.z);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3(targetWidth * rect.x + (ndc.x * 0.5f + 0.5f) * w, targetHeight * rect.y + (ndc.y * 0.5f + 0.5f) * h, -view.z);
}

Camera* Camera::Main(const Scene& scene)
{
    Camera* any = nullptr;
    for (const auto& object : scene.Objects())
    {
        if (object->IsDestroyed() || !object->activeInHierarchy())
            continue;
        Camera* camera = object->GetComponent<Camera>();
        if (!camera || !camera->IsEnabled())
            continue;
        if (object->CompareTag("MainCamera"))
            return camera;
        if (!any)
            any = camera;
    }
    return any;
}

} // namespace engine
