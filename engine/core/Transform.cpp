/*
 * Builds an object's cached world pose from its local values and turns world-space requests back
 * into local ones. World reads refresh a stale pose through the parent chain, while the local
 * setters store the new value and mark the subtree stale. The inverse matrix has its own flag, so
 * it is computed when first asked for.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine
{

void Transform::Recompute() const
{
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    const Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                       glm::scale(Mat4(1.0f), m_localScale);
    if (m_parent)
    {
        // Refreshes stale ancestors first, so a fresh child implies fresh ancestors; MarkStale's
        // early stop depends on that.
        const WorldPose& parent = m_parent->World();
        m_world.matrix = parent.matrix * local;
        m_world.rotation = glm::normalize(parent.rotation * m_localRotation);
        // Multiplied per axis without regard to rotation, so under a turned, unevenly scaled
        // parent it only approximates the matrix.
        m_world.lossyScale = parent.lossyScale * m_localScale;
    }
    else
    {
        m_world.matrix = local;
        m_world.rotation = m_localRotation;
        m_world.lossyScale = m_localScale;
    }
    m_world.stale = false;
    m_world.inverseStale = true;
}

void Transform::MarkStale()
{
    // Already stale means every descendant is stale too: nothing below needs a visit.
    if (m_world.stale)
        return;
    m_world.stale = true;
    for (Transform* child : m_children)
        child->MarkStale();
}

const Mat4& Transform::WorldToLocalMatrix() const
{
    // Must come before the flag test, since a recompute is what marks the inverse stale.
    const WorldPose& world = World();
    if (world.inverseStale)
    {
        m_world.inverse = glm::inverse(world.matrix);
        m_world.inverseStale = false;
    }
    return m_world.inverse;
}

void Transform::SetPosition(const Vec3& p)
{
    // With the parent unrotated at (10,0,0) and scale 2, world (14,0,0) is stored as (2,0,0).
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q)
{
    Quat n = glm::normalize(q);
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * n : n);
}

Vec3 Transform::TransformPoint(const Vec3& local) const
{
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const
{
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees)
{
    Quat turn = AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up)
{
    Vec3 dir = worldTarget - Position();
    if (glm::length(dir) > 1e-6f)
        SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    // Refuses cycles, which would make the recursive pose refresh endless.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    // Read before relinking; afterwards these would be computed against the new parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    // When the local pose is kept no setter runs, so this alone drops the old world pose.
    MarkStale();
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = m_parent ? m_parent->LossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of 4 stores 0.5; the floor avoids dividing by zero.
        SetLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
    }
    m_gameObject->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const
{
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children)
    {
        if (child->gameObject().name == head)
        {
            if (slash == std::string_view::npos)
                return child;
            // A miss below this child falls through to later siblings of the same name.
            if (Transform* found = child->Find(path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

// An object counts as its own child here.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->m_parent)
    {
        if (t == &other)
            return true;
    }
    return false;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

} // namespace engine
