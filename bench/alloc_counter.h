#pragma once
#include <cstdint>

namespace bench {

/// Heap allocations made by the program since it started (in a sanitized build, C's as well).
std::uint64_t AllocationCount();

/// While on, every allocation keeps its call stack (the first 256 different ones), so that a
/// benchmark can say where its frames allocate.
void TraceAllocations(bool on);
/// Writes the kept call stacks to the standard error, with how often each allocated, and forgets
/// them. `addr2line -f -C -e deadacre-bench` turns the offsets into names.
void ReportAllocationStacks();

}  // namespace bench
