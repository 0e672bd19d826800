// Installing the module and the scene-level queries.
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PooledAllocator.h"

namespace engine
{

using physics_detail::PhysicsWorld;

// Gives scenes their physics world through a factory on the engine, and forwards scene-level
// queries and settings to that world. The functions in the physics namespace look the world up on
// each call and keep nothing between calls. A scene without a world is no error: setters do
// nothing and getters return a neutral value.
void InstallPhysics(Engine& engine)
{
    physics_detail::InstallPooledAllocator();
    engine.physicsFactory = [](Scene& scene) -> std::unique_ptr<IPhysicsWorld>
    { return std::make_unique<PhysicsWorld>(scene); };
    // Scenes already loaded get a world too, so installing late still works.
    engine.scenes.ForEachScene(
        [](Scene& scene)
        {
            // A world already in place is kept, so installing twice does not replace it and lose
            // its state.
            if (!scene.Physics())
                scene.SetPhysics(std::make_unique<PhysicsWorld>(scene));
        });
}

namespace physics
{

bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask, bool hitTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

void IgnoreLayerCollision(Scene& scene, int layerA, int layerB, bool ignore)
{
    // The world is told whether the layers collide, the opposite of ignore: ignore true passes
    // false.
    if (PhysicsWorld* world = PhysicsWorld::Of(scene))
        world->SetLayerCollision(layerA, layerB, !ignore);
}

bool GetIgnoreLayerCollision(Scene& scene, int layerA, int layerB)
{
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && !world->LayersCollide(layerA, layerB);
}

void SetGravity(Scene& scene, Vec3 gravity)
{
    if (PhysicsWorld* world = PhysicsWorld::Of(scene))
        world->SetGravity(gravity);
}

Vec3 GetGravity(Scene& scene)
{
    // Without a world this gives zero, not the default (0, -9.81, 0).
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world ? world->Gravity() : Vec3(0.0f);
}

Stats GetStats(Scene& scene)
{
    Stats stats;
    if (PhysicsWorld* world = PhysicsWorld::Of(scene))
    {
        btDiscreteDynamicsWorld& bullet = world->Bullet();
        // Overlap here is of bounding boxes, so a pair counts even when its shapes do not touch.
        stats.overlappingPairs = bullet.getPairCache()->getNumOverlappingPairs();
        stats.contactManifolds = bullet.getDispatcher()->getNumManifolds();
    }
    return stats;
}

} // namespace physics
} // namespace engine
