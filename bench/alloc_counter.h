#pragma once
#include <cstdint>

namespace bench {

/// Heap allocations made by the program since it started (always 0 in a sanitized build).
std::uint64_t AllocationCount();

}  // namespace bench
