// Counts the physics library's allocations with the others: each time its pools take memory from
// the system, so a check that a frame allocates nothing also sees the pairs and manifold arrays
// Bullet makes when shapes first meet. Installed before main.
#include "CountingAllocator.h"

#include "engine/physics/Physics.h"

namespace
{
const bool g_installed = []
{
    engine::physics::SetSystemAllocationHook(&kerbside::testing::CountAllocation);
    return true;
}();
} // namespace
