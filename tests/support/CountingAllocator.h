#pragma once
// Counts every allocation the process makes through operator new, so tests and benchmarks can show
// that a frame, a step or a call allocates nothing. Link the kerbside_counting_allocator library
// (it replaces the global operator new and delete) and read the count before and after. Link
// kerbside_counting_physics as well to count the physics library's own allocations, which do not go
// through operator new.
namespace kerbside::testing
{

/// Allocations made so far by this process.
long long AllocationCount();
/// Adds one to the count (for allocators that do not go through operator new).
void CountAllocation();

} // namespace kerbside::testing
