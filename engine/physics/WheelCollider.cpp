// The wheel model. Each step, before the world integrates:
//   suspension  a ray from the mount point along the body's down axis finds the ground; the spring
//               (stiffness times compression past its rest point, plus damper times compression
//               speed) pushes along the ground normal and never pulls;
//   tyre        the contact's forward and sideways slip go through the friction curves times the
//               load. Both are limited to the force that would just cancel the slip within the step,
//               which keeps a 0.02 s step stable and a car at rest from creeping (static friction);
//   spin        motor torque, spin damping, brake torque (opposing the spin and never reversing it:
//               any brake at least as strong as the wheel's torque holds it, an infinite one locks
//               it) and the road's reaction, integrated in a few sub-steps.
#include "engine/physics/WheelCollider.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorldShared.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

namespace physics_detail
{

/// A grounded wheel's tyre between the passes of one step.
struct TyreContact
{
    Vec3 forward{0.0f}, side{0.0f}, normal{0.0f};
    btVector3 arm{0, 0, 0};     ///< contact relative to the centre of mass
    float groundForward = 0.0f; ///< the ground's own speed along forward, m/s
    float groundSide = 0.0f;
    float massForward = 0.0f; ///< the body's effective mass at the contact, kg
    float massSide = 0.0f;
    float load = 0.0f;           ///< N
    float circle = 0.0f;         ///< most grip in any direction, N
    float capForward = 0.0f;     ///< N
    float capSide = 0.0f;        ///< N
    float forwardSpeed = 0.0f;   ///< m/s before the tyre acted
    float impulseForward = 0.0f; ///< N·s this step
    float impulseSide = 0.0f;
    float slip = 0.0f;
    bool held = false; ///< the brakes hold the wheel still
};

struct WheelState
{
    float omega = 0.0f;       ///< spin, rad/s, positive rolling forwards
    float spinAngle = 0.0f;   ///< rad, 0..2π
    float compression = 0.0f; ///< m from full extension
    bool grounded = false;
    WheelHit hit{};
    // Per-step scratch between the suspension and tyre passes.
    Vec3 mount{0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 center{0.0f};
    ShapeRecord* ground = nullptr;
    bool hasPose = false;
    Quat bodyRotation{1, 0, 0, 0};
    TyreContact tyre;
    // The last accepted values of the fields the game writes, for refusing NaN.
    float goodMotor = 0.0f;
    float goodBrake = 0.0f;
    float goodSteer = 0.0f;
};

namespace
{

constexpr int kSubSteps = 4;
constexpr float kSlipSpeedFloor = 0.5f;      ///< m/s: slip ratios are taken over at least this speed
constexpr float kLowSpeed = 1.0f;            ///< m/s: below this the tyre grips like static friction
constexpr float kMaxTorque = 1.0e9f;         ///< N·m: a larger motor torque acts as this one
constexpr float kMaxSpin = 1.0e4f;           ///< rad/s
constexpr float kRollingResistance = 0.015f; ///< rolling resistance coefficient of a road tyre
constexpr int kHoldIterations = 4;

/// The friction curve: a Hermite rise to the extremum, a Hermite fall to the asymptote, flat after.
float CurveValue(const WheelFrictionCurve& c, float slip)
{
    const float s = std::abs(slip);
    const float exSlip = std::max(c.extremumSlip, 1e-4f);
    const float asSlip = std::max(c.asymptoteSlip, exSlip + 1e-4f);
    float value;
    if (s <= exSlip)
    {
        const float t = s / exSlip;
        // Rises with a slope at the origin that lets small slips grip, flat at the extremum.
        value = c.extremumValue * (t * (2.0f - t));
    }
    else if (s < asSlip)
    {
        const float t = (s - exSlip) / (asSlip - exSlip);
        const float smooth = t * t * (3.0f - 2.0f * t);
        value = c.extremumValue + (c.asymptoteValue - c.extremumValue) * smooth;
    }
    else
    {
        value = c.asymptoteValue;
    }
    return std::max(0.0f, value * c.stiffness);
}

float CurvePeak(const WheelFrictionCurve& c)
{
    return std::max(0.0f, std::max(c.extremumValue, c.asymptoteValue) * c.stiffness);
}

float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

/// Brings a spin towards zero by at most `by` (which may be infinite) without passing it.
float TowardsZero(float omega, float by)
{
    return std::abs(omega) <= by ? 0.0f : omega - Sign(omega) * by;
}

/// Keeps the last good value when the game writes NaN (and, for steering, infinity).
void Refuse(float& field, float& good, const char* name, bool acceptInfinite, const WheelCollider& w)
{
    const bool ok = acceptInfinite ? !std::isnan(field) : std::isfinite(field);
    if (ok)
    {
        good = field;
        return;
    }
    Log::Warning(kTag, std::string("refused ") + name + " " + std::to_string(field) + " on wheel \"" +
                           w.gameObject().name + "\"");
    field = good;
}

float Inertia(const WheelCollider& w)
{
    const float r = std::max(w.radius, 0.01f);
    return std::max(0.5f * std::max(w.mass, 0.01f) * r * r, 1e-4f);
}

void Airborne(WheelCollider& w, WheelState& s, float dt)
{
    const float inertia = Inertia(w);
    const float motor = std::clamp(w.motorTorque, -kMaxTorque, kMaxTorque);
    s.omega += (motor - std::max(w.wheelDampingRate, 0.0f) * s.omega) / inertia * dt;
    s.omega = TowardsZero(s.omega, std::max(w.brakeTorque, 0.0f) / inertia * dt);
    s.omega = std::clamp(s.omega, -kMaxSpin, kMaxSpin);
}

// ---------------------------------------------------------------------------------------------
// The suspension ray against the shapes a course is made of. Bullet tests a ray against a convex
// shape by sweeping a point at it (a convex cast): iterative, and either a centimetre off from step
// to step (the sub-simplex cast) or costly (GJK). Boxes, spheres and capsules are met in closed
// form here; anything else (triangle meshes) goes to Bullet's own exact ray test.

/// Entry of a ray o + t·d (t in 0..1) into a shape in its own frame: the first t and the outward
/// normal there. A ray that starts inside hits at t = 0 on the nearest face, when that face looks
/// back at the ray (the wheel sunk into a kerb still stands on it); otherwise it leaves and misses.
struct LocalHit
{
    btScalar t = 1;
    btVector3 normal{0, 0, 0};
};

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, LocalHit& hit)
{
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(d[i]) < btScalar(1e-12))
        {
            if (std::abs(o[i]) > half[i])
                return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        btScalar s = -1;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < 0 || enter > 1)
        return false;
    if (enter >= 0 && axis >= 0)
    {
        hit.t = enter;
        hit.normal = btVector3(0, 0, 0);
        hit.normal[axis] = side;
        return true;
    }
    // Inside: the face nearest the start.
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
    {
        for (btScalar s : {btScalar(-1), btScalar(1)})
        {
            const btScalar gap = half[i] - s * o[i];
            if (gap < best)
            {
                best = gap;
                hit.normal = btVector3(0, 0, 0);
                hit.normal[i] = s;
            }
        }
    }
    hit.t = 0;
    return hit.normal.dot(d) < 0;
}

/// Entry into a sphere of radius r at c, as for RayBox.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, LocalHit& hit)
{
    const btVector3 m = o - c;
    const btScalar a = d.length2();
    const btScalar cc = m.length2() - r * r;
    if (cc <= 0)
    {
        hit.t = 0;
        hit.normal = m.length2() > 0 ? m.normalized() : -d.normalized();
        return hit.normal.dot(d) < 0;
    }
    const btScalar bb = m.dot(d);
    const btScalar disc = bb * bb - a * cc;
    if (a <= 0 || bb >= 0 || disc < 0)
        return false;
    const btScalar t = (-bb - std::sqrt(disc)) / a;
    if (t > 1)
        return false;
    hit.t = t;
    hit.normal = (m + d * t) / r;
    return true;
}

/// Entry into a capsule along `axis` (half the straight part's length h, radius r): the first entry
/// into its side or either end, which is the first entry into the whole.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar h, btScalar r, LocalHit& hit)
{
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Inside: the nearest point of the core segment gives the face.
    const btScalar along = std::clamp(o[axis], -h, h);
    btVector3 core(0, 0, 0);
    core[axis] = along;
    if ((o - core).length2() <= r * r)
        return RaySphere(o, d, core, r, hit);
    bool found = false;
    LocalHit best;
    best.t = BT_LARGE_FLOAT;
    // The side: a cylinder about the axis, entered where the point lies along the straight part.
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    if (a > btScalar(1e-12))
    {
        const btScalar b = o[u] * d[u] + o[v] * d[v];
        const btScalar c = o[u] * o[u] + o[v] * o[v] - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0 && c > 0 && b < 0)
        {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btVector3 p = o + d * t;
            if (t <= 1 && std::abs(p[axis]) <= h)
            {
                best.t = t;
                best.normal = btVector3(0, 0, 0);
                best.normal[u] = p[u] / r;
                best.normal[v] = p[v] / r;
                found = true;
            }
        }
    }
    for (btScalar end : {-h, h})
    {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        LocalHit cap;
        if (RaySphere(o, d, c, r, cap) && cap.t < best.t)
        {
            best = cap;
            found = true;
        }
    }
    if (found)
        hit = best;
    return found;
}

/// A ray (world) against one Bullet shape placed at xf; false when the shape is not met in closed
/// form. `handled` tells the caller whether it needs Bullet's own test.
bool RayShape(const btVector3& from, const btVector3& to, const btCollisionShape& shape,
              const btTransform& xf, bool& handled, btScalar& t, btVector3& normal, int& child)
{
    handled = true;
    const btMatrix3x3& basis = xf.getBasis();
    const btVector3 o = basis.transpose() * (from - xf.getOrigin());
    const btVector3 d = basis.transpose() * (to - from);
    LocalHit hit;
    bool met = false;
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
        met = RayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), hit);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        met = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), hit);
        break;
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        met = RayCapsule(o, d, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), hit);
        break;
    }
    case COMPOUND_SHAPE_PROXYTYPE:
    {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool any = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
        {
            bool childHandled = false;
            btScalar ct = 1;
            btVector3 cn;
            int unused = -1;
            const btTransform cx = xf * compound.getChildTransform(i);
            if (!RayShape(from, to, *compound.getChildShape(i), cx, childHandled, ct, cn, unused))
            {
                handled = handled && childHandled;
                continue;
            }
            if (!any || ct < t)
            {
                any = true;
                t = ct;
                normal = cn;
                child = i;
            }
        }
        return any;
    }
    default:
        handled = false;
        return false;
    }
    if (!met)
        return false;
    t = hit.t;
    normal = basis * hit.normal;
    return true;
}

/// Collects what the broadphase finds along the ray and keeps the nearest solid hit.
struct GroundRayCallback final : btBroadphaseRayCallback
{
    const PhysicsWorld& world;
    btVector3 from, to;
    const BodyRecord* own;
    int layer;
    btScalar best = 1;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* object = nullptr;
    int child = -1;

    GroundRayCallback(const PhysicsWorld& w, const btVector3& f, const btVector3& t, const BodyRecord* o,
                      int l)
        : world(w), from(f), to(t), own(o), layer(l)
    {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Side side = SideOf(o);
        if (!side.solidBody || side.trigger || (own && side.body == own) ||
            !world.LayersCollide(layer, side.layer))
            return true;
        bool handled = false;
        btScalar t = 1;
        btVector3 n;
        int c = -1;
        if (RayShape(from, to, *o->getCollisionShape(), o->getWorldTransform(), handled, t, n, c))
        {
            if (!object || t < best)
            {
                best = t;
                normal = n;
                object = o;
                child = c;
            }
        }
        if (!handled)
            Fallback(o);
        return true;
    }

    /// Bullet's own test, for shapes not met above (its triangle meshes are exact).
    void Fallback(const btCollisionObject* o)
    {
        struct Closest final : btCollisionWorld::ClosestRayResultCallback
        {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            int index = -1;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override
            {
                if (r.m_hitFraction <= m_closestHitFraction)
                    index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(r, worldNormal);
            }
        } ray(from, to);
        ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), ray);
        if (ray.hasHit() && (!object || ray.m_closestHitFraction < best))
        {
            best = ray.m_closestHitFraction;
            normal = ray.m_hitNormalWorld;
            object = o;
            child = ray.index;
        }
    }
};

/// The suspension ray; fills the state's mount, compression and ground.
void CastSuspension(PhysicsWorld& world, BodyRecord& b, WheelCollider& w, WheelState& s)
{
    const btTransform& xf = b.body->getWorldTransform();
    const Quat bodyRot = glm::normalize(FromBt(xf.getRotation()));
    const Vec3 objectPos = FromBt(xf.getOrigin()) - bodyRot * b.appliedCom;
    // The mount in the body object's frame, from the transforms (the wheel may sit anywhere below).
    const Transform& bt = b.rb->transform();
    const Vec3 localMount =
        glm::inverse(bt.Rotation()) * (w.transform().TransformPoint(w.center) - bt.Position());
    s.bodyRotation = bodyRot;
    s.up = bodyRot * Vec3(0.0f, 1.0f, 0.0f);
    s.mount = objectPos + bodyRot * localMount;
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float radius = std::max(w.radius, 0.01f);
    const float reach = travel + radius;
    btVector3 point, normal;
    float fraction = 1.0f;
    ShapeRecord* ground = nullptr;
    const btVector3 from = ToBt(s.mount);
    const btVector3 to = ToBt(s.mount - s.up * reach);
    s.grounded = world.WheelRaycast(from, to, &b, w.gameObject().layer, point, normal, fraction, ground);
    s.ground = ground;
    if (!s.grounded)
    {
        s.compression = 0.0f;
        s.center = s.mount - s.up * travel;
        s.hit = WheelHit{};
        return;
    }
    const float distance = fraction * reach;
    s.compression = std::clamp(reach - distance, 0.0f, travel);
    s.center = s.mount - s.up * (travel - s.compression);
    s.hit = WheelHit{};
    s.hit.point = FromBt(point);
    s.hit.normal = FromBt(normal);
    s.hit.collider = ground ? ground->collider : nullptr;
}

btRigidBody* GroundBody(const WheelState& s)
{
    if (!s.ground || !s.ground->body || !s.ground->body->inWorld || s.ground->body->appliedKinematic)
        return nullptr;
    return s.ground->body->body.get();
}

Vec3 GroundVelocity(const WheelState& s, const Vec3& at)
{
    if (!s.ground || !s.ground->body || !s.ground->body->inWorld)
        return Vec3(0.0f);
    const btRigidBody& g = *s.ground->body->body;
    return FromBt(g.getVelocityInLocalPoint(ToBt(at) - g.getCenterOfMassPosition()));
}

/// Velocity of a contact as the tyres see it: the body's motion in the ground plane and its turn
/// about the ground normal. Pitch and roll are the springs' business; left in, they would let the
/// tyres "hold" a car by tipping it instead of stopping it.
Vec3 PlanarVelocity(const btVector3& linear, const btVector3& angular, const Vec3& n, const btVector3& arm)
{
    const btVector3 normal = ToBt(n);
    return FromBt(linear + (normal * angular.dot(normal)).cross(arm));
}

/// The body's effective mass at a contact for a push along dir, in the same planar sense.
float PlanarMass(const btRigidBody& body, const Vec3& n, const btVector3& arm, const Vec3& dir)
{
    const btVector3 normal = ToBt(n);
    const btVector3 lever = arm.cross(ToBt(dir));
    const float turn = normal.dot(body.getInvInertiaTensorWorld() * lever) * normal.cross(arm).dot(ToBt(dir));
    return 1.0f / std::max(body.getInvMass() + turn, 1e-9f);
}

/// The spring and damper's push along the suspension (N); a spring never pulls the wheel down.
float SuspensionLoad(const btRigidBody& body, const WheelCollider& w, const WheelState& s)
{
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float rest = (1.0f - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f)) * travel;
    const Vec3 relative =
        FromBt(body.getVelocityInLocalPoint(ToBt(s.mount) - body.getCenterOfMassPosition())) -
        GroundVelocity(s, s.hit.point);
    const float compressionSpeed = -glm::dot(relative, s.up);
    const float load =
        w.suspensionSpring.spring * (s.compression - rest) + w.suspensionSpring.damper * compressionSpeed;
    return std::isfinite(load) && load > 0.0f ? load : 0.0f;
}

/// The steered wheel's heading laid flat on the ground (unit).
Vec3 TyreForward(const WheelCollider& w, const WheelState& s, const Vec3& n)
{
    const Vec3 steered = AngleAxis(w.steerAngle, s.up) * (s.bodyRotation * Vec3(0.0f, 0.0f, 1.0f));
    const Vec3 forward = steered - n * glm::dot(steered, n);
    const float length = glm::length(forward);
    return length > 1e-6f ? forward / length : s.bodyRotation * Vec3(0.0f, 0.0f, 1.0f);
}

/// What the tyre can push along its heading at a slip speed u, when the contact moves at vx: the
/// friction curve, and at a crawl at least the curve's peak, like static friction.
struct ForwardGrip
{
    const WheelCollider& w;
    float load;
    float low;  ///< 1 at a standstill, 0 from kLowSpeed on
    float peak; ///< the curve's peak

    float At(float u, float vx) const
    {
        return std::max(load * CurveValue(w.forwardFriction, u / std::max(std::abs(vx), kSlipSpeedFloor)),
                        low * load * peak);
    }
};

/// The wheel's spin and the tyre's forward force over one step, settled together in sub-steps.
struct Longitudinal
{
    float omega = 0.0f;    ///< spin at the end (rad/s)
    float forceSum = 0.0f; ///< sum of the sub-steps' forces (N)
    float slip = 0.0f;
    float vx = 0.0f;   ///< contact speed along the heading at the end (m/s)
    bool held = false; ///< the brakes held the wheel still in the last sub-step
};

Longitudinal SpinAndDrive(const WheelCollider& w, const ForwardGrip& grip, float omega, float vx,
                          float massFwd, float holding, float dt)
{
    const float radius = std::max(w.radius, 0.01f);
    const float inertia = Inertia(w);
    const float motor = std::clamp(w.motorTorque, -kMaxTorque, kMaxTorque);
    const float damping = std::max(w.wheelDampingRate, 0.0f);
    const float h = dt / kSubSteps;
    const float brakeImpulse = holding * h; // angular impulse the brakes can give per sub-step (may be inf)
    Longitudinal r;
    for (int k = 0; k < kSubSteps; ++k)
    {
        omega += (motor - damping * omega) / inertia * h;
        // First ask whether the brakes can hold the wheel still against its spin and the road.
        const float lockedForce = Sign(-vx) * std::min(std::abs(vx) * massFwd / h, grip.At(-vx, vx));
        float force;
        r.held = std::abs(omega * inertia - lockedForce * radius * h) <= brakeImpulse;
        if (r.held)
        {
            omega = 0.0f;
            force = lockedForce;
        }
        else
        {
            // It turns: the brakes slow it, then the tyre and the road settle their slip.
            omega = TowardsZero(omega, brakeImpulse / inertia);
            const float u = omega * radius - vx;
            const float stop = std::abs(u) / (h * (1.0f / massFwd + radius * radius / inertia));
            force = Sign(u) * std::min(stop, grip.At(u, vx));
            omega -= force * radius * h / inertia;
        }
        if (!std::isfinite(force))
            force = 0.0f;
        omega = std::clamp(omega, -kMaxSpin, kMaxSpin);
        vx += force / massFwd * h;
        r.forceSum += force;
        r.slip = (omega * radius - vx) / std::max(std::abs(vx), kSlipSpeedFloor);
    }
    r.omega = omega;
    r.vx = vx;
    return r;
}

/// One grounded wheel, first pass: suspension load, the tyre's frame, and the spin with the forward
/// force of a turning wheel. linear and angular are the body's velocities as the wheels handled so
/// far leave them. Sideways grip, and the forward grip of a held (braked) wheel, are left to
/// HoldContact, which settles all wheels together.
void PrepareGrounded(BodyRecord& b, WheelCollider& w, WheelState& s, float dt, btVector3& linear,
                     btVector3& angular)
{
    btRigidBody& body = *b.body;
    const Vec3 n = glm::normalize(s.hit.normal);
    const float load = SuspensionLoad(body, w, s);
    const Vec3 forward = TyreForward(w, s, n);
    const Vec3 side = glm::cross(n, forward);

    const btVector3 arm = ToBt(s.hit.point) - body.getCenterOfMassPosition();
    const Vec3 ground = GroundVelocity(s, s.hit.point);
    const Vec3 v = PlanarVelocity(linear, angular, n, arm) - ground;
    const float vy = glm::dot(v, side);
    const float massFwd = PlanarMass(body, n, arm, forward);
    const float massSide = PlanarMass(body, n, arm, side);

    const float radius = std::max(w.radius, 0.01f);
    const float vx = glm::dot(v, forward);
    const ForwardGrip grip{w, load, std::clamp(1.0f - std::abs(vx) / kLowSpeed, 0.0f, 1.0f),
                           CurvePeak(w.forwardFriction)};
    // Rolling resistance acts like a small brake; it is also what keeps a parked car from creeping.
    const float holding = std::max(w.brakeTorque, 0.0f) + kRollingResistance * load * radius;
    const Longitudinal spin = SpinAndDrive(w, grip, s.omega, vx, massFwd, holding, dt);
    s.omega = spin.omega;

    // Lateral grip from the curve; at a crawl, full grip like static friction.
    const float forwardSpeed = glm::dot(v, forward);
    const float sideSlip = vy / std::max(std::abs(forwardSpeed), kSlipSpeedFloor);
    const float lowSide = std::clamp(1.0f - std::abs(forwardSpeed) / kLowSpeed, 0.0f, 1.0f);
    const float peakSide = CurvePeak(w.sidewaysFriction);
    const float capSide =
        std::max(load * CurveValue(w.sidewaysFriction, sideSlip), lowSide * load * peakSide);

    TyreContact& t = s.tyre;
    t.forward = forward;
    t.side = side;
    t.normal = n;
    t.arm = arm;
    t.groundForward = glm::dot(ground, forward);
    t.groundSide = glm::dot(ground, side);
    t.massForward = massFwd;
    t.massSide = massSide;
    t.load = load;
    t.circle = load * std::max(grip.peak, peakSide);
    t.held = spin.held;
    // A held wheel grips up to what the tyre or its brakes can take, whichever gives first.
    t.capForward = std::min(grip.At(-forwardSpeed, spin.vx), holding / radius);
    t.forwardSpeed = forwardSpeed;
    t.impulseSide = 0.0f;
    t.impulseForward = 0.0f;
    t.slip = spin.slip;
    if (!spin.held)
    {
        // A turning wheel's force is settled here; what it uses is not there for cornering.
        const float fx = spin.forceSum / kSubSteps;
        t.impulseForward = fx * dt;
        const btVector3 impulse = ToBt(forward) * t.impulseForward;
        linear += impulse * body.getInvMass();
        angular += body.getInvInertiaTensorWorld() * arm.cross(impulse);
        t.capSide = std::min(capSide, std::sqrt(std::max(t.circle * t.circle - fx * fx, 0.0f)));
    }
    else
    {
        t.capSide = std::min(capSide, t.circle);
    }
    s.hit.force = load;
    s.hit.forwardDir = forward;
    s.hit.sidewaysDir = side;
    s.hit.sidewaysSlip = sideSlip;
}

/// One row of the holding solve: drives the contact's speed along dir to zero within +-cap.
void SolveRow(btRigidBody& body, const Vec3& n, const Vec3& dir, const btVector3& arm, float mass,
              float groundSpeed, float cap, float& accumulated, btVector3& linear, btVector3& angular)
{
    const float speed = glm::dot(PlanarVelocity(linear, angular, n, arm), dir) - groundSpeed;
    const float wanted = std::clamp(accumulated - speed * mass, -cap, cap);
    const float delta = wanted - accumulated;
    if (!std::isfinite(delta))
        return;
    accumulated = wanted;
    const btVector3 impulse = ToBt(dir) * delta;
    linear += impulse * body.getInvMass();
    angular += body.getInvInertiaTensorWorld() * arm.cross(impulse);
}

/// Sideways grip and the grip of a held wheel, one pass of the solve that SimulateWheels repeats
/// over all grounded wheels, so four tyres together hold a car still on a slope.
void HoldContact(btRigidBody& body, TyreContact& t, float dt, btVector3& linear, btVector3& angular)
{
    SolveRow(body, t.normal, t.side, t.arm, t.massSide, t.groundSide, t.capSide * dt, t.impulseSide, linear,
             angular);
    if (t.held)
        SolveRow(body, t.normal, t.forward, t.arm, t.massForward, t.groundForward, t.capForward * dt,
                 t.impulseForward, linear, angular);
}

void FinishGrounded(BodyRecord& b, WheelCollider& w, WheelState& s, float dt, const btVector3& linear,
                    const btVector3& angular)
{
    btRigidBody& body = *b.body;
    TyreContact& t = s.tyre;
    if (t.held)
    {
        // A held wheel shares its grip between the two directions.
        const float total = std::hypot(t.impulseForward, t.impulseSide);
        if (total > t.circle * dt && total > 0.0f)
        {
            t.impulseForward *= t.circle * dt / total;
            t.impulseSide *= t.circle * dt / total;
        }
        const float speed =
            glm::dot(PlanarVelocity(linear, angular, t.normal, t.arm), t.forward) - t.groundForward;
        t.slip = -speed / std::max(std::abs(t.forwardSpeed), kSlipSpeedFloor);
    }
    const Vec3 apply = s.hit.point + s.up * w.forceAppPointDistance;
    const Vec3 total = t.normal * t.load + (t.forward * t.impulseForward + t.side * t.impulseSide) / dt;
    if (!Finite(total))
        return;
    const btVector3 com = body.getCenterOfMassPosition();
    body.applyForce(ToBt(total), ToBt(apply) - com);
    if (btRigidBody* g = GroundBody(s))
    {
        g->applyForce(ToBt(-total), ToBt(apply) - g->getCenterOfMassPosition());
        g->activate(true);
    }
    s.hit.forwardSlip = std::isfinite(t.slip) ? t.slip : 0.0f;
}

} // namespace

bool PhysicsWorld::WheelRaycast(const btVector3& from, const btVector3& to, const BodyRecord* own, int layer,
                                btVector3& point, btVector3& normal, float& fraction, ShapeRecord*& hitShape)
{
    GroundRayCallback ray(*this, from, to, own, layer);
    m_world->getBroadphase()->rayTest(from, to, ray);
    if (!ray.object)
        return false;
    fraction = static_cast<float>(ray.best);
    point = from.lerp(to, ray.best);
    normal = ray.normal.normalized();
    hitShape = ShapeAt(ray.object, ray.child);
    return true;
}

void SimulateWheels(PhysicsWorld& world, BodyRecord& b, float dt)
{
    bool wantsWake = false;
    for (WheelCollider* w : b.wheels)
    {
        WheelState& s = *w->m_state;
        // A released brake (or a new motor torque) may set a parked car rolling.
        wantsWake = wantsWake || w->brakeTorque < s.goodBrake;
        Refuse(w->motorTorque, s.goodMotor, "motorTorque", true, *w);
        Refuse(w->brakeTorque, s.goodBrake, "brakeTorque", true, *w);
        Refuse(w->steerAngle, s.goodSteer, "steerAngle", false, *w);
        wantsWake = wantsWake || w->motorTorque != 0.0f;
    }
    // A resting car stays asleep (and still) until the game drives a wheel.
    if (!b.body->isActive())
    {
        if (!wantsWake)
            return;
        b.body->activate(true);
    }
    const Vec3 gravityStep = b.appliedGravity ? world.Gravity() * dt : Vec3(0.0f);
    for (WheelCollider* w : b.wheels)
    {
        CastSuspension(world, b, *w, *w->m_state);
        w->m_state->hasPose = true;
    }
    // The velocities the wheels work against: the body's, plus this step's gravity, which a held
    // car must resist or it slips a little every step.
    btVector3 linear = b.body->getLinearVelocity() + ToBt(gravityStep);
    btVector3 angular = b.body->getAngularVelocity();
    for (WheelCollider* w : b.wheels)
    {
        WheelState& s = *w->m_state;
        if (s.grounded)
            PrepareGrounded(b, *w, s, dt, linear, angular);
        else
            Airborne(*w, s, dt);
        s.spinAngle = std::fmod(s.spinAngle + s.omega * dt, 2.0f * math::kPi);
    }
    for (int iteration = 0; iteration < kHoldIterations; ++iteration)
    {
        for (WheelCollider* w : b.wheels)
        {
            if (w->m_state->grounded)
                HoldContact(*b.body, w->m_state->tyre, dt, linear, angular);
        }
    }
    for (WheelCollider* w : b.wheels)
    {
        if (w->m_state->grounded)
            FinishGrounded(b, *w, *w->m_state, dt, linear, angular);
    }
}

} // namespace physics_detail

using physics_detail::PhysicsWorld;

WheelCollider::WheelCollider() : m_state(new physics_detail::WheelState) {}

WheelCollider::~WheelCollider()
{
    delete m_state;
}

void WheelCollider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->AddWheel(*this);
}

void WheelCollider::OnDisable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene()))
        world->RemoveWheel(*this);
    m_state->grounded = false;
    m_state->hit = WheelHit{};
}

void WheelCollider::OnDestroy()
{
    OnDisable();
}

float WheelCollider::rpm() const
{
    return m_state->omega * 60.0f / (2.0f * math::kPi);
}

bool WheelCollider::isGrounded() const
{
    return m_state->grounded;
}

float WheelCollider::compression() const
{
    return m_state->compression;
}

Rigidbody* WheelCollider::attachedRigidbody() const
{
    for (const Transform* t = &transform(); t; t = t->Parent())
    {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
            return rb;
    }
    return nullptr;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const
{
    const Transform& t = transform();
    const Quat base = t.Rotation();
    if (m_state->hasPose && m_inWorld)
    {
        // The centre found by the last step, moved with the body since (it may have been placed).
        const Vec3 up = base * Vec3(0.0f, 1.0f, 0.0f);
        const float travel = std::max(suspensionDistance, 0.0f);
        position = t.TransformPoint(center) - up * (travel - m_state->compression);
    }
    else
    {
        position = t.TransformPoint(center) - base * Vec3(0.0f, std::max(suspensionDistance, 0.0f), 0.0f);
    }
    const float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
    rotation = base * AngleAxis(steer, Vec3(0.0f, 1.0f, 0.0f)) *
               AngleAxis(m_state->spinAngle * math::kRadToDeg, Vec3(1.0f, 0.0f, 0.0f));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!m_state->grounded || !m_inWorld)
    {
        hit = WheelHit{};
        return false;
    }
    hit = m_state->hit;
    return true;
}

} // namespace engine
