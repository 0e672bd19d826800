#pragma once
// Where an object is: local position, rotation and scale relative to its parent. World values are
// computed on demand and cached: physics reads the pose of every body and collider each step, and
// walking the parents every time was a third of a frame of play. A change of a local value marks the
// object and everything below it stale (an object is only ever stale with all its descendants stale,
// so the marking stops at the first one already stale); the next world read recomputes from the
// parent's cached values.
#include "engine/base/Math.h"

#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

class Transform
{
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    // Local values, relative to the parent.
    const Vec3& LocalPosition() const { return m_localPosition; } ///< metres
    void SetLocalPosition(const Vec3& p)
    {
        m_localPosition = p;
        MarkStale();
    }
    const Quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q)
    {
        m_localRotation = glm::normalize(q);
        MarkStale();
    }
    const Vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s)
    {
        m_localScale = s;
        MarkStale();
    }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(m_localRotation); } ///< degrees, 0..360
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World values.
    Vec3 Position() const { return Vec3(World().matrix[3]); } ///< metres
    void SetPosition(const Vec3& p);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); } ///< degrees, 0..360
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LossyScale() const { return World().lossyScale; }
    const Mat4& LocalToWorldMatrix() const { return World().matrix; }
    const Mat4& WorldToLocalMatrix() const;

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    /// Moves by a world offset.
    void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Turns by Euler degrees about the object's own axes.
    void Rotate(const Vec3& degrees) { SetLocalRotation(m_localRotation * QuatFromEuler(degrees)); }
    /// Turns by degrees about a world axis through the object's pivot.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return m_parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(index); }
    const std::vector<Transform*>& Children() const { return m_children; }
    /// Direct child by name, or "a/b" for a path of names; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform* Root();

private:
    friend class GameObject;
    /// The world pose as last computed, valid while `stale` is false.
    struct WorldPose
    {
        Mat4 matrix{1.0f};
        Mat4 inverse{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 lossyScale{1.0f};
        bool stale = true;
        bool inverseStale = true;
    };

    const WorldPose& World() const
    {
        if (m_world.stale)
            Recompute();
        return m_world;
    }
    void Recompute() const;
    void MarkStale();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1.0f};
    mutable WorldPose m_world;
};

} // namespace engine
