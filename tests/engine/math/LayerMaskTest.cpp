/*
 * Checks the mapping between layer numbers 0 to 31, their names and the bits of an int mask. Names
 * are set and looked up through static calls, so a name set in one test stays visible to later
 * ones until it is replaced.
 */
#include "engine/math/LayerMask.h"

#include <gtest/gtest.h>

using engine::LayerMask;

namespace {

TEST(LayerMask, DefaultNames) {
    struct Case {
        int layer;
        const char* name;
    } cases[] = {{0, "Default"},
                 {1, "TransparentFX"},
                 {2, "Ignore Raycast"},
                 {3, ""},
                 {4, "Water"},
                 {5, "UI"},
                 {6, ""},
                 {31, ""},
                 {32, ""},
                 {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    // Lookup is case-sensitive and reports an unknown name as -1.
    EXPECT_EQ(LayerMask::NameToLayer("water"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // Unknown names add no bit: layer 0 gives 1, layer 5 gives 32, and "Nope" is skipped.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), 1 | 32);
    EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST(LayerMask, ContentNamesLayers) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Player"));
    ASSERT_TRUE(LayerMask::SetLayerName(31, "Ragdoll"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Before"));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);
    int mask = LayerMask::GetMask({"Player", "Ragdoll"});
    // Layer 31 uses the sign bit of the int, so the mask is negative; comparing as unsigned keeps
    // the expected value readable.
    EXPECT_EQ(static_cast<unsigned>(mask), (1u << 8) | (1u << 31));
    LayerMask m = mask;
    EXPECT_TRUE(m.Contains(8));
    EXPECT_TRUE(m.Contains(31));
    EXPECT_FALSE(m.Contains(0));
    // Shifting by 32 or by a negative count is undefined in C++, so out-of-range layers have to be
    // answered without a shift.
    EXPECT_FALSE(m.Contains(32));
    EXPECT_FALSE(m.Contains(-1));
    // The names would otherwise outlive this test and change lookups in others. Afterwards
    // "Player" no longer resolves.
    LayerMask::SetLayerName(8, "");
    LayerMask::SetLayerName(31, "");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

TEST(LayerMask, ConvertsToAndFromInt) {
    // 5 is binary 101, so layers 0 and 2 are in the mask and layer 1 is not.
    LayerMask m = 5;
    int value = m;
    EXPECT_EQ(value, 5);
    EXPECT_EQ(m.value, 5);
    EXPECT_TRUE(m.Contains(0));
    EXPECT_FALSE(m.Contains(1));
    EXPECT_TRUE(m.Contains(2));
    EXPECT_EQ(LayerMask(~0).Contains(31), true);
    EXPECT_EQ(LayerMask().value, 0);
}

} // namespace
