#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

Mat4 Camera::ViewMatrix() const
{
    // The world is left-handed (+X right, +Y up, +Z forward) and GL's view space right-handed,
    // looking down -Z: undo the camera's placement, then turn its +Z into -Z. That last step is a
    // mirror, so the renderer counts clockwise triangles as front faces.
    const Transform& t = transform();
    const Mat4 placement = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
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
    return Vec3(targetWidth * rect.x + (ndc.x * 0.5f + 0.5f) * w,
                targetHeight * rect.y + (ndc.y * 0.5f + 0.5f) * h, -view.z);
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
