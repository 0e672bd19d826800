#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> g_allocations{0};

// Kept out of line so the compiler does not pair a free with a new it cannot see.
[[gnu::noinline]] void Release(void* p) noexcept
{
    std::free(p);
}
} // namespace

long long kerbside::testing::AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}
void kerbside::testing::CountAllocation()
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
