// Routes the physics library's allocations through the allocation counter, so a check that a frame
// allocates nothing also sees a new overlapping pair or a grown manifold array. Installed before
// main; Bullet's default allocator is malloc and free too, so blocks made before it still free.
#include "CountingAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace
{
void* CountedMalloc(size_t size)
{
    kerbside::testing::CountAllocation();
    return std::malloc(size);
}

[[gnu::noinline]] void CountedFree(void* p) { std::free(p); }

const bool g_installed = []
{
    btAlignedAllocSetCustom(&CountedMalloc, &CountedFree);
    return true;
}();
} // namespace
