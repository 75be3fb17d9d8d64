// The process's memory as the kernel counts it (peak and current resident set), so a long bot run
// can show whether memory stays flat from level to level.
#pragma once

#include <cstdint>
#include <string_view>

struct MemoryUsage {
    // Kilobytes; 0 when the figure is not known.
    uint64_t peakKb = 0;    // VmHWM
    uint64_t currentKb = 0; // VmRSS

    // Reads /proc/self/status; false (and zeroes) where there is none.
    static bool Read(MemoryUsage& out);
    // The two figures from a /proc/<pid>/status text; false when either is missing.
    static bool Parse(std::string_view status, MemoryUsage& out);
    // The bot's hook after each level played: prints the figures at level 20, every 20th after it
    // and at the last level, so a soak can compare them.
    static void PrintAtLevel(int played, int total);
};
