#include "engine/physics/PooledAllocator.h"

#include "engine/physics/Physics.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace engine::physics_detail
{
namespace
{

// Every block carries this header, so a free knows its size class, and a block Bullet took from
// malloc before the pools were installed (no magic) goes back to malloc.
struct Header
{
    uint64_t magic;
    uint32_t sizeClass;
    uint32_t unused;
};
static_assert(sizeof(Header) == 16, "keeps the payload 16-byte aligned");

constexpr uint64_t kMagic = 0x6b657262706f6f6cull; // "kerbpool"
constexpr uint32_t kLarge = 0xffffffffu;
constexpr int kClasses = 8; // payloads of 16 B .. 2 KiB, doubling
constexpr size_t kSmallest = 16;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// One thread steps the physics (the game loop's), so the lists need no lock.
std::array<FreeBlock*, kClasses> g_free{};
std::atomic<physics::SystemAllocationHook> g_hook{nullptr};

void TookFromSystem()
{
    if (physics::SystemAllocationHook hook = g_hook.load(std::memory_order_relaxed))
        hook();
}

size_t BlockBytes(int sizeClass)
{
    return sizeof(Header) + (kSmallest << sizeClass);
}

int ClassFor(size_t size)
{
    for (int c = 0; c < kClasses; ++c)
    {
        if (size <= (kSmallest << c))
            return c;
    }
    return -1;
}

void Refill(int sizeClass)
{
    TookFromSystem();
    const size_t block = BlockBytes(sizeClass);
    auto* chunk = static_cast<unsigned char*>(std::malloc(kChunkBytes));
    if (!chunk)
        return;
    for (size_t at = 0; at + block <= kChunkBytes; at += block)
    {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + at);
        b->next = g_free[sizeClass];
        g_free[sizeClass] = b;
    }
}

void* PoolAlloc(size_t size)
{
    const int sizeClass = ClassFor(size);
    Header* h = nullptr;
    if (sizeClass < 0)
    {
        TookFromSystem();
        h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!h)
            return nullptr;
        h->sizeClass = kLarge;
    }
    else
    {
        if (!g_free[sizeClass])
            Refill(sizeClass);
        FreeBlock* b = g_free[sizeClass];
        if (!b)
            return nullptr;
        g_free[sizeClass] = b->next;
        h = reinterpret_cast<Header*>(b);
        h->sizeClass = static_cast<uint32_t>(sizeClass);
    }
    h->magic = kMagic;
    return h + 1;
}

void PoolFree(void* p)
{
    if (!p)
        return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->magic != kMagic)
    {
        std::free(p); // taken from malloc before the pools were installed
        return;
    }
    h->magic = 0;
    if (h->sizeClass == kLarge)
    {
        std::free(h);
        return;
    }
    auto* b = reinterpret_cast<FreeBlock*>(h);
    b->next = g_free[h->sizeClass];
    g_free[h->sizeClass] = b;
}

} // namespace

void InstallPooledAllocator()
{
    static const bool installed = []
    {
        btAlignedAllocSetCustom(&PoolAlloc, &PoolFree);
        return true;
    }();
    (void)installed;
}

namespace
{
// Installed before main as well, so no block of a world ever comes from malloc: the magic check in
// PoolFree is only a fallback for a block Bullet took while loading.
const bool g_installedAtStart = (InstallPooledAllocator(), true);
} // namespace

} // namespace engine::physics_detail

namespace engine::physics
{

void SetSystemAllocationHook(SystemAllocationHook hook)
{
    physics_detail::g_hook.store(hook, std::memory_order_relaxed);
}

} // namespace engine::physics
