// Once warmed up, a physics step (wheels, world step, contacts and their callbacks) allocates
// nothing: counted through the global operator new and each time the physics library's pools take
// memory from the system.
#include "PhysicsFixture.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* CountedMalloc(size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// The replaced operator new below hands out malloc memory, so free is the matching release; GCC
// cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void CountedFree(void* p)
{
    std::free(p);
}
#pragma GCC diagnostic pop

} // namespace

void* operator new(size_t size)
{
    if (void* p = CountedMalloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p) noexcept
{
    CountedFree(p);
}
void operator delete(void* p, size_t) noexcept
{
    CountedFree(p);
}
void operator delete[](void* p, size_t) noexcept
{
    CountedFree(p);
}

namespace physics_test
{
namespace
{

struct StayCounter : engine::Behaviour
{
    int stays = 0;
    void OnCollisionStay(const engine::Collision&) override { ++stays; }
};

void CountSystemAllocation()
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

TEST_F(PhysicsFixture, StepAllocatesNothingAfterWarmUp)
{
    engine::physics::SetSystemAllocationHook(&CountSystemAllocation);
    TestCar car;
    StayCounter* counter = nullptr;
    engine::Scene& scene = Load(
        [&](engine::Scene& s)
        {
            Ground(s);
            for (int i = 0; i < 100; ++i)
                StaticBox(s, "Obstacle", {-45.0f + 10.0f * (i % 10), 0.5f, 20.0f + 10.0f * (i / 10)},
                          {1, 1, 1});
            car = TestCar::Build(s, {0, TestCar::kTouchHeight, 0});
            engine::Rigidbody& crate = DynamicBox(s, "Crate", {5, 0.5f, 0}, {1, 1, 1}, 20);
            counter = &crate.gameObject().AddComponent<StayCounter>();
        });
    for (auto* w : car.wheels)
        w->motorTorque = 250;
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 15;
    engine::IPhysicsWorld& world = *scene.Physics();
    const float dt = engine.time.fixedDeltaTime;
    auto step = [&](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            counter->gameObject().GetComponent<engine::Rigidbody>()->WakeUp(); // keeps a contact alive
            car.body->mass = 1500; // written every step by the game
            car.body->drag = 0.1f;
            world.Step(dt);
            world.DispatchContacts();
        }
    };
    // The first step builds the world; the second makes the first contact manifolds, whose scratch
    // arrays Bullet grows once. From then on a step allocates nothing.
    step(2);
    // The counter itself must see allocations, or a zero below proves nothing.
    g_counting = true;
    int* volatile probe = new int(1);
    delete probe;
    void* bulletBlock = btAlignedAlloc(64 * 1024, 16); // too large for the pools: from the system
    btAlignedFree(bulletBlock);
    ASSERT_EQ(g_allocations.load(), 2);
    g_allocations = 0;
    step(300);
    g_counting = false;
    engine::physics::SetSystemAllocationHook(nullptr);
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(counter->stays, 300) << "contacts were delivered while counting";
    EXPECT_GT(glm::length(car.body->velocity()), 1.0f) << "the car was driving";
}

} // namespace
} // namespace physics_test
