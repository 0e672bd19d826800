#include "engine/base/Math.h"

#include <glm/gtc/matrix_access.hpp>

namespace engine
{
namespace math
{
float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float WrapAngle360(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a tiny negative number can round back up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float DeltaAngle(float a, float b)
{
    float delta = WrapAngle360(b - a);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float InverseLerp(float a, float b, float value)
{
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}
} // namespace math

Quat AngleAxis(float degrees, const Vec3& axis)
{
    return glm::angleAxis(degrees * math::kDegToRad, glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& degrees)
{
    // yaw * pitch * roll multiplied out by hand: transforms set every frame come through here, and
    // three axis-angle quaternions and two products cost several times as much.
    const float hx = degrees.x * math::kDegToRad * 0.5f;
    const float hy = degrees.y * math::kDegToRad * 0.5f;
    const float hz = degrees.z * math::kDegToRad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    const float tw = cy * cx, tx = cy * sx, ty = sy * cx, tz = -sy * sx; // yaw * pitch
    return Quat(tw * cz - tz * sz, tx * cz + ty * sz, ty * cz - tx * sz, tw * sz + tz * cz);
}

Vec3 EulerFromQuat(const Quat& rotation)
{
    // For R = Ry * Rx * Rz the element (row 1, column 2) is -sin(pitch); glm stores columns first.
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float sinPitch = math::Clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.99999f)
    {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {math::WrapAngle360(pitch * math::kRadToDeg), math::WrapAngle360(yaw * math::kRadToDeg),
            math::WrapAngle360(roll * math::kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up)
{
    float len = glm::length(forward);
    if (len < 1e-6f)
        return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vec3(0, 0, 1), f); // forward is parallel to up: any right will do
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f); // columns: where +X, +Y and +Z go
    return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(const Quat& a, const Quat& b, float t)
{
    return glm::slerp(a, b, math::Clamp01(t));
}

float Angle(const Quat& a, const Quat& b)
{
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * math::kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f)
        return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance)
{
    Vec3 delta = target - current;
    float dist = glm::length(delta);
    if (dist <= maxDistance || dist < 1e-9f)
        return target;
    return current + delta / dist * maxDistance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target))
    {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime)
{
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

} // namespace engine
