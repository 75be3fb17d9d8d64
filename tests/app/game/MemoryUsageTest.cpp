// The bot's memory figures: read from the kernel's status text, and refused rather than guessed
// when a line is missing or is not a count of kilobytes.
#include "app/game/MemoryUsage.h"

#include <memory>

#include <gtest/gtest.h>

TEST(MemoryUsage, ParsesPeakAndCurrentFromTheStatusText) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t peak, current;
    } cases[] = {
        {"Name:\tgame\nVmPeak:\t  900 kB\nVmHWM:\t  5120 kB\nVmRSS:\t  4096 kB\nThreads:\t3\n", true, 5120,
         4096},
        {"VmRSS: 7 kB\nVmHWM: 9 kB", true, 9, 7},                            // any order, no last newline
        {"VmHWM:\t5120 kB\n", false, 0, 0},                                  // no current figure
        {"VmHWMX:\t1 kB\nVmRSS:\t1 kB\n", false, 0, 0},                      // a longer key is another field
        {"VmHWM:\tlots kB\nVmRSS:\t1 kB\n", false, 0, 0},                    // not a number
        {"VmHWM:\t12 MB\nVmRSS:\t1 kB\n", false, 0, 0},                      // not kilobytes
        {"VmHWM:\t99999999999999999999999 kB\nVmRSS:\t1 kB\n", false, 0, 0}, // out of range
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        MemoryUsage usage{1, 1};
        EXPECT_EQ(MemoryUsage::Parse(c.text, usage), c.ok) << c.text;
        EXPECT_EQ(usage.peakKb, c.peak) << c.text;
        EXPECT_EQ(usage.currentKb, c.current) << c.text;
    }
}

TEST(MemoryUsage, ThisProcessHasAPeakAtLeastItsCurrentSize) {
    MemoryUsage usage;
    ASSERT_TRUE(MemoryUsage::Read(usage));
    EXPECT_GT(usage.currentKb, 0u);
    EXPECT_GE(usage.peakKb, usage.currentKb);
}

TEST(MemoryUsage, HeapCountsABlockUntilItIsFreed) {
    const uint64_t before = MemoryUsage::HeapInUseKb();
    auto block = std::make_unique<char[]>(8u << 20);
    static_cast<volatile char*>(block.get())[0] = 1; // a store the compiler must keep
    EXPECT_GE(MemoryUsage::HeapInUseKb(), before + 8000);
    block.reset();
    EXPECT_LT(MemoryUsage::HeapInUseKb(), before + 1000);
}
