// Counts what the program allocates, so a test can tell what a hostile file made us reserve.
// Link AllocationProbe.cpp into the test program: it replaces the global operator new.
#pragma once

#include <atomic>
#include <cstddef>

namespace nrbf_test {

extern std::atomic<std::size_t> largestAllocation;
extern std::atomic<std::size_t> totalAllocated;

// Starts counting afresh.
inline void ResetAllocations() {
    largestAllocation = 0;
    totalAllocated = 0;
}

} // namespace nrbf_test
