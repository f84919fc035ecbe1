// Counts the program's heap allocations, so that a benchmark can say how many one frame makes.
#include "alloc_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <execinfo.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEADACRE_BENCH_SANITIZED 1
#endif
#endif

#ifdef DEADACRE_BENCH_SANITIZED
#include <sanitizer/allocator_interface.h>
#endif

namespace {
std::atomic<std::uint64_t> allocations{0};

struct Stack {
    void* frames[24];
    int depth = 0;
    std::uint64_t count = 0;
};
// Fixed room, so that tracing allocates nothing itself.
Stack stacks[256];
int stackCount = 0;
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void Keep() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
    inTrace = true;
    Stack seen;
    seen.depth = backtrace(seen.frames, 24);
    bool known = false;
    for (int i = 0; i < stackCount && !known; ++i)
        if (stacks[i].depth == seen.depth &&
            std::memcmp(stacks[i].frames, seen.frames,
                        sizeof(void*) * static_cast<std::size_t>(seen.depth)) == 0) {
            ++stacks[i].count;
            known = true;
        }
    if (!known && stackCount < 256) {
        seen.count = 1;
        stacks[stackCount++] = seen;
    }
    inTrace = false;
}
}  // namespace

std::uint64_t bench::AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void bench::TraceAllocations(bool on) {
    if (on) {
        // The first call loads the unwinder, which allocates: do it before counting.
        void* warm[4];
        backtrace(warm, 4);
    }
    tracing.store(on, std::memory_order_relaxed);
}

void bench::ReportAllocationStacks() {
    for (int i = 0; i < stackCount; ++i) {
        std::fprintf(stderr, "-- %llu allocations from:\n", static_cast<unsigned long long>(stacks[i].count));
        std::fflush(stderr);
        backtrace_symbols_fd(stacks[i].frames, stacks[i].depth, STDERR_FILENO);
    }
    stackCount = 0;
}

#ifdef DEADACRE_BENCH_SANITIZED
// The sanitizer brings its own allocator, which reports to a hook (every malloc as well as new).
namespace {
void Counted(const volatile void*, std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Keep();
}
void Freed(const volatile void*) {}
[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(Counted, Freed);
}  // namespace
#else
namespace {

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Keep();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

/// Over-aligned objects (a scene's nodes) come through here, and count as well.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Keep();
    const auto align = static_cast<std::size_t>(alignment);
    // The size of an aligned block is a whole number of alignments, and at least one.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif
