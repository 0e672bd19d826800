#pragma once
// The physics module: rigid bodies, colliders, triggers, wheels and ray casts on Bullet, which stays
// inside the module's sources. Include this header to use any of it.
//
// Units and conventions
//   length metres, mass kilograms, time seconds, force newtons, torque N·m, angles in degrees where
//   a designer writes them (steerAngle) and radians per second for angular velocity; rpm for wheels.
//   Y is up, +Z forward, +X right, as everywhere in the engine. Gravity defaults to (0, -9.81, 0).
//
// Stepping
//   The engine runs fixed steps of Time::fixedDeltaTime (0.02 s) on scaled time. Each step: every
//   behaviour's FixedUpdate, then the world step, then contact callbacks. In the world step:
//     1. kinematic bodies and moved static colliders are pushed from their transforms to the world,
//        settings written since the last step (mass, drag, kinematic flag, trigger flag) are applied;
//     2. wheels cast their suspension rays and apply spring and tyre forces to their bodies;
//     3. the world integrates; a body moving more than a quarter of its thickness in a step has
//        its solid shapes swept along the motion first and is stopped where they would meet a
//        static or kinematic shape, so a fast car cannot pass into a thin wall;
//     4. dynamic bodies write their pose back to their transforms; contacts are gathered.
//   Static colliders are never re-examined unless their transform changes: moving one is allowed
//   but costs a broadphase update.
//
// Callbacks
//   Contacts are collected after the world step and delivered by DispatchContacts, never from inside
//   the solver: OnCollisionEnter on the first step two shapes touch, Stay while they do, Exit when
//   they part or when one side is disabled or destroyed; the same with OnTrigger* when either side is
//   a trigger. Each goes to the behaviours (enabled or not) of both colliders' objects, while those
//   are active, and of their rigid bodies' objects. A callback may deactivate or destroy anything;
//   events it causes arrive at the next dispatch. Triggers report only where a rigid body (dynamic
//   or kinematic) takes part; solid contacts only where a dynamic body does.
//
// Layers
//   GameObject::layer (0..31) picks a row of the collision matrix; IgnoreLayerCollision clears a
//   pair. Ray casts take a layer mask. Tags are GameObject::tag.
//
// Queries and sleep
//   A ray cast between steps finds colliders added since the last step but sees poses as that step
//   left them. Bodies at rest fall asleep (and cost nothing); a force, a new velocity, a teleport,
//   a moved static collider, a changed gravity or a wheel given motor torque (or a released brake)
//   wakes them.
//
// Bad values
//   NaN written to a setting the step reads (mass, drag, wheel torques, steering) is refused with a
//   warning on the "physics" log tag and the last good value is kept; infinite brake torque is fine.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <cstdint>

namespace engine
{

class Engine;
class Scene;

/// Makes every scene loaded from now on get a physics world (gravity (0, -9.81, 0)).
void InstallPhysics(Engine& engine);

namespace physics
{

/// Nearest hit along a ray; direction need not be unit. False (hit untouched) on a miss or when the
/// scene has no physics world.
bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask = ~0u, bool hitTriggers = false);
/// Stops (or restarts) contacts between two layers, both ways.
void IgnoreLayerCollision(Scene& scene, int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(Scene& scene, int layerA, int layerB);
/// World gravity, m/s².
void SetGravity(Scene& scene, Vec3 gravity);
Vec3 GetGravity(Scene& scene);

/// What the collision pipeline holds now, for tests and benchmarks that watch its cost.
struct Stats
{
    int overlappingPairs = 0; ///< pairs the broadphase let through to the narrow phase
    int contactManifolds = 0; ///< narrow-phase results kept from the last step
};
/// Zeroes when the scene has no physics world.
Stats GetStats(Scene& scene);

/// Called each time the physics library takes memory from the system (its pools refill a chunk, or
/// a block too large for them); checks that play allocates nothing count these.
using SystemAllocationHook = void (*)();
void SetSystemAllocationHook(SystemAllocationHook hook);

} // namespace physics
} // namespace engine
