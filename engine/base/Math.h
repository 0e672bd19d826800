#pragma once
// Vector types and the few angle helpers the game needs. Y is up, +Z is forward, +X is right; a
// positive yaw turns +Z towards +X. Euler angles are degrees: x pitch, y yaw, z roll, applied roll
// first, then pitch, then yaw (rotation = yaw * pitch * roll), and read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    /// From 0..255 channels, as designers write them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    bool operator==(const Color&) const = default;
};

inline Color Lerp(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math
{
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v)
{
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Wraps an angle in degrees into 0..360.
float WrapAngle360(float degrees);
/// Shortest signed difference from a to b in degrees, -180..180.
float DeltaAngle(float a, float b);
float LerpAngle(float a, float b, float t);
/// The inverse of Lerp: where value lies between a and b, clamped to 0..1.
float InverseLerp(float a, float b, float value);
} // namespace math

/// Rotation from Euler degrees (x pitch, y yaw, z roll).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler degrees of a rotation, each in 0..360.
Vec3 EulerFromQuat(const Quat& rotation);
/// Rotation of angle degrees about an axis.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation that looks along forward with the given up (both need not be unit length).
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Spherical interpolation, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Rotates from towards to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
/// Critically damped follow, as cameras use it; velocity is carried between calls.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace engine
