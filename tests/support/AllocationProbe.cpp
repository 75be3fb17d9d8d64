/*
 * Replaces the global operator new and delete so that each request adds its size to a total and
 * may raise a maximum, even if it then fails.
 */
#include "tests/support/AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace nrbf_test {
std::atomic<std::size_t> largestAllocation{0};
std::atomic<std::size_t> totalAllocated{0};
} // namespace nrbf_test

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    using nrbf_test::largestAllocation;
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads the current maximum, so another thread's larger value is kept.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    nrbf_test::totalAllocated.fetch_add(size, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
