// The process's memory as the kernel counts it (peak and current resident set) and as the allocator
// counts it (bytes handed out and not yet freed), so a long bot run can show whether memory stays
// flat from level to level. The resident set also holds what the allocator keeps for reuse, which
// under the sanitizers (redzones, a quarantine of freed blocks, one pool per block size) goes on
// rising long after the game's own memory has settled; the heap figure is the game's.
#pragma once

#include <cstdint>
#include <string_view>

struct MemoryUsage {
    // Kilobytes; 0 when the figure is not known.
    uint64_t peakKb = 0;    // VmHWM
    uint64_t currentKb = 0; // VmRSS
    uint64_t heapKb = 0;    // allocated and not freed

    // Reads /proc/self/status and the allocator's count; false (and zeroes) where there is no status.
    static bool Read(MemoryUsage& out);
    // Bytes the allocator has handed out and not taken back, in kilobytes.
    static uint64_t HeapInUseKb();
    // The two figures from a /proc/<pid>/status text; false when either is missing.
    static bool Parse(std::string_view status, MemoryUsage& out);
    // The bot's hook after each level played: prints the figures at level 20, every 20th after it
    // and at the last level, so a soak can compare them.
    static void PrintAtLevel(int played, int total);
};
