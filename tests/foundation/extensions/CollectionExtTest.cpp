/*
 * Checks the container helpers and the Optional wrapper on plain standard containers, without an
 * engine. Random helpers get generators with fixed seeds, so a run repeats the same picks and the
 * statistical check cannot fail by chance on one run and pass on the next.
 */
#include "foundation/extensions/CollectionExt.h"
#include "foundation/extensions/Optional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

using namespace quorvel::Extensions;

namespace {

TEST(CollectionExtTest, ShuffleIsAnUnbiasedPermutation) {
    // Fisher–Yates reaches every ordering equally often; the common off-by-one variants either
    // never leave an element in place or favour some orderings.
    engine::Random generator(7);
    std::map<std::array<int, 4>, int> seen;
    const int runs = 24000;
    for (int i = 0; i < runs; ++i) {
        std::array<int, 4> a{0, 1, 2, 3};
        CollectionExt::Shuffle(a, generator);
        ++seen[a];
    }
    // An ordering that never came up has no entry in the map, so the loop below would not notice
    // it. Four elements have 4! = 24 orderings.
    ASSERT_EQ(seen.size(), 24u);
    // 24000 runs give 1000 expected per ordering, with 200 allowed either way. That is over six
    // standard deviations (about 31), so a fair shuffle fits easily.
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, runs / 24, runs / 24 / 5);

    engine::Random a(3), b(3);
    std::vector<int> x{1, 2, 3, 4, 5, 6}, y = x;
    CollectionExt::Shuffle(x, a);
    CollectionExt::Shuffle(y, b);
    EXPECT_EQ(x, y) << "the same seed gives the same order";
}

TEST(CollectionExtTest, ShiftsEmptyTheFreedSlots) {
    // Shifting left by 3 brings the 4 to the front. A shift of 9 exceeds the length and empties
    // every slot, while 0 changes nothing.
    const struct {
        int by;
        bool left;
        std::vector<int> want;
    } cases[] = {
        {1, true, {2, 3, 4, 0}}, {1, false, {0, 1, 2, 3}}, {3, true, {4, 0, 0, 0}},
        {9, true, {0, 0, 0, 0}}, {9, false, {0, 0, 0, 0}}, {0, true, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> v{1, 2, 3, 4};
        c.left ? CollectionExt::ShiftLeft(v, c.by) : CollectionExt::ShiftRight(v, c.by);
        EXPECT_EQ(v, c.want) << (c.left ? "left " : "right ") << c.by;
    }
}

TEST(CollectionExtTest, RangesFillingAndWalking) {
    std::vector<std::vector<int>> grid{{1, 2, 3}, {4}};
    // Rows may differ in length: column 2 exists in row 0, but row 1 has a single element, so
    // column 1 is out.
    EXPECT_TRUE(CollectionExt::InRange(grid, 0, 2));
    EXPECT_FALSE(CollectionExt::InRange(grid, 1, 1));
    EXPECT_FALSE(CollectionExt::InRange(grid, 2, 0));
    EXPECT_FALSE(CollectionExt::InRange(grid[0], -1));
    // Overwrites the elements in place and keeps the length of each row.
    CollectionExt::FillDefault(grid);
    EXPECT_EQ(grid, (std::vector<std::vector<int>>{{0, 0, 0}, {0}}));

    std::vector<std::string> names{"a"};
    // With a count, it appends that many default elements and leaves the existing ones alone.
    CollectionExt::FillDefault(names, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "", ""}));

    std::string order;
    std::vector<char> letters{'a', 'b', 'c'};
    CollectionExt::ForEachReversed(letters, [&](char c) { order += c; });
    EXPECT_EQ(order, "cba");

    engine::Random generator(1);
    for (int i = 0; i < 50; ++i) {
        int pick = CollectionExt::GetRandom(letters, &generator);
        ASSERT_NE(std::find(letters.begin(), letters.end(), pick), letters.end());
    }
    std::vector<char> none;
    EXPECT_THROW(CollectionExt::GetRandom(none, &generator), std::out_of_range);
}

TEST(CollectionExtTest, OptionalKeepsItsValueWhenOffAndEnumeratesEnabledOnes) {
    Optional<int> off(false, 7);
    // Conversion to int yields the stored value, while the bool cast below reports the switch.
    int value = off;
    EXPECT_EQ(value, 7) << "a disabled optional still converts to its stored value";
    EXPECT_FALSE(static_cast<bool>(off));
    int called = 0;
    off.IfEnabled([&](int) { ++called; });
    Optional<int> on = 3;
    on.IfEnabled([&](int v) { called += v; });
    EXPECT_EQ(called, 3);

    std::vector<Optional<int>> list{{true, 1}, {false, 2}, {false, 3}, {true, 4}, {false, 5}};
    std::vector<int> enabled;
    for (int v : CollectionExt::GetOptionalEnumerator(list))
        enabled.push_back(v);
    EXPECT_EQ(enabled, (std::vector<int>{1, 4}));
}

} // namespace
