#pragma once
// Internal to the physics module: the Bullet world behind a scene and the records that tie engine
// components to Bullet objects. Never included by game code.
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine::physics_detail
{

/// Engine to Bullet and back. Bullet's body frame sits at the centre of mass.
inline btVector3 ToBt(const Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v)
{
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q)
{
    return Quat(q.w(), q.x(), q.y(), q.z());
}

struct BodyRecord;

/// One level of a static collider's transform chain, to notice when the game moves it.
struct TransformSnapshot
{
    const Transform* transform;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

struct ShapeRecord
{
    Collider* collider = nullptr;
    BodyRecord* body = nullptr; ///< null: static, or not yet placed
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh; ///< triangle data of a mesh collider
    std::vector<Vec3> meshVertices;                ///< scaled copies the mesh interface points into
    std::vector<int> meshIndices;
    /// Own collision object for static colliders and for triggers (which never join a compound).
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;  ///< index in the body's compound, -1 when not in one
    bool placed = false;  ///< resolved against bodies and in the Bullet world
    bool trigger = false; ///< the isTrigger value it was built with
    int layer = 0;
    std::vector<TransformSnapshot> chain; ///< static colliders: the poses they were built at
    Vec3 builtScale{1.0f};                ///< world scale the shape was built with
};

/// A root static collider's pose and settings as last seen, kept in one array so the per-step look
/// for moved statics reads little memory.
struct StaticWatch
{
    ShapeRecord* record;
    const Transform* transform;
    const bool* trigger; ///< the collider's isTrigger
    const int* layer;    ///< its object's layer
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool wasTrigger;
    int wasLayer;
};

struct BodyRecord
{
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> speck; ///< the compound's only child when it has no solid collider
    std::unique_ptr<btRigidBody> body;
    std::vector<ShapeRecord*> shapes;   ///< solid colliders in the compound
    std::vector<ShapeRecord*> triggers; ///< trigger colliders that follow the body
    std::vector<WheelCollider*> wheels;
    bool inWorld = false;
    bool rebuild = true;
    // Settings as last given to Bullet, to apply only what the game changed.
    float appliedMass = -1.0f;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    int appliedLayer = 0;
    Vec3 appliedCom{0.0f};
    // Pose last written to (or read from) the transform, to notice teleports by game code.
    Vec3 lastPosition{0.0f};
    Quat lastRotation{1, 0, 0, 0};
    // Swept guard for this step (see PhysicsWorld::SweepFastBodies).
    bool sweepHit = false;
    btVector3 sweepStart{0, 0, 0};
    btVector3 sweepDir{0, 0, 0};    ///< unit direction of the step's motion
    btVector3 sweepNormal{0, 0, 0}; ///< surface normal of what it would hit
    float sweepAllowed = 0.0f;      ///< metres it may travel along sweepDir this step
    float fastMotion = 0.25f;       ///< metres per step above which the body is swept
    bool hasMoveTarget = false;
    Vec3 movePosition{0.0f};
    bool hasMoveRotation = false;
    Quat moveRotation{1, 0, 0, 0};
};

/// One touching pair of colliders in one step, ordered by address.
struct PairContact
{
    ShapeRecord* a = nullptr;
    ShapeRecord* b = nullptr;
    bool trigger = false;
    int count = 0;
    std::array<ContactPoint, 4> points{}; ///< normals point from b to a
    Vec3 impulseOnA{0.0f};
    Vec3 relativeVelocity{0.0f}; ///< velocity of b minus a at the first point
};

/// A callback waiting for DispatchContacts. Pointers are nulled when their component goes away.
struct ContactEvent
{
    enum Kind : uint8_t
    {
        Enter,
        Stay,
        Exit
    };
    Kind kind = Enter;
    bool trigger = false;
    Collider* receiver = nullptr;
    Rigidbody* receiverBody = nullptr;
    Collision collision; ///< the other side
};

class PhysicsWorld final : public IPhysicsWorld
{
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void Step(float dt) override;
    void DispatchContacts() override;

    static PhysicsWorld* Of(Scene& scene);

    // Registration from the components' lifecycle.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ForgetCollider(Collider& collider); ///< the collider is being destroyed: drop pending events
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    /// Brings Bullet up to date with the scene (new or removed components, settings, moved statics).
    void Sync(float dt);
    /// Only places new colliders and rebuilds changed bodies (what a query needs between steps).
    void SyncStructure();

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                 bool hitTriggers);
    /// Ray cast for a wheel: solid shapes only, never the wheel's own body.
    bool WheelRaycast(const btVector3& from, const btVector3& to, const BodyRecord* own, int layer,
                      btVector3& point, btVector3& normal, float& fraction, ShapeRecord*& hitShape);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (m_layerMatrix[a & 31] >> (b & 31)) & 1u; }
    void SetGravity(Vec3 g);
    Vec3 Gravity() const { return m_gravity; }

    btDiscreteDynamicsWorld& Bullet() { return *m_world; }
    BodyRecord* RecordOf(const Rigidbody& rb) const { return rb.m_record; }
    ShapeRecord* RecordOf(const Collider& c) const { return c.m_record; }
    /// Finds the collider record behind a Bullet object and, for compounds, its child index.
    static ShapeRecord* ShapeAt(const btCollisionObject* object, int childIndex);
    float CurrentStep() const { return m_lastDt; }

private:
    void Resolve();
    void Place(ShapeRecord& s);
    void Unplace(ShapeRecord& s);
    void BuildShape(ShapeRecord& s, const Vec3& scale);
    void RebuildBody(BodyRecord& b);
    Vec3 BuildCompound(BodyRecord& b); ///< the compound of the body's solid shapes; gives the centre of mass
    void CreateBulletBody(BodyRecord& b, const Vec3& com);
    void AddBodyToWorld(BodyRecord& b, const Vec3& linear, const Vec3& angular);
    void RemoveBodyFromWorld(BodyRecord& b);
    void ApplySettings(BodyRecord& b, float dt);
    void RefuseBadSettings(BodyRecord& b);
    void ApplyMassAndGravity(BodyRecord& b);
    void ApplyPose(BodyRecord& b); ///< a pose the game wrote (or a move target) goes to Bullet
    void PushStatics();
    void RebuildWatch();
    void MoveStatic(ShapeRecord& s);
    bool StaticMoved(const ShapeRecord& s) const;
    void SnapshotChain(ShapeRecord& s);
    void PlaceStaticObject(ShapeRecord& s);
    void WriteBack(float dt);
    void SweepFastBodies(float dt);
    void ClampSweptBodies();
    void GatherContacts();
    void QueueEvents();
    void QueueRemovalExits(ShapeRecord& s);
    void Deliver(const ContactEvent& e);

    Scene* m_scene;
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;

    std::vector<std::unique_ptr<BodyRecord>> m_bodies;
    std::vector<std::unique_ptr<ShapeRecord>> m_shapes;
    std::vector<WheelCollider*> m_wheels;
    bool m_structureDirty = false;
    bool m_watchDirty = true;
    std::vector<StaticWatch> m_staticWatch;  ///< root statics
    std::vector<ShapeRecord*> m_otherShapes; ///< everything else: body parts, riding triggers, nested statics
    std::vector<ShapeRecord*> m_changed;     ///< scratch

    std::vector<PairContact> m_current;  ///< this step's touching pairs, sorted
    std::vector<PairContact> m_previous; ///< last step's
    std::vector<ContactEvent> m_events;  ///< to deliver
    std::vector<ContactEvent> m_delivering;
    bool m_dispatching = false;

    std::array<uint32_t, 32> m_layerMatrix;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_lastDt = 0.02f;
};

/// Runs a body's wheels for one step: suspension rays, springs, tyre forces and spin, applied to
/// the body before the world integrates. Defined with the wheel.
void SimulateWheels(PhysicsWorld& world, BodyRecord& body, float dt);

} // namespace engine::physics_detail
